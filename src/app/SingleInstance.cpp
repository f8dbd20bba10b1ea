// One main window per session over the session bus.
#include "app/SingleInstance.h"

#include "app/ApplicationAdaptor.h"
#include "shell/NativePath.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QVariantMap>

namespace {

// Settles which process owns the application's name on the bus and lets the others pass their
// files to it. Claim registers the name and keeps the outcome, which Serve checks before it
// exports an object, so Claim has to come first. A process without the name calls HandOff, which
// sends Open or Activate to the owner and waits for the reply.
constexpr char kInterface[] = "org.freedesktop.Application";
constexpr int kCallTimeoutMs = 10000;

// The start-up token the launcher gave this process, so the running window may take the focus.
QVariantMap PlatformData()
{
    QVariantMap data;
    for (const char* name : {"XDG_ACTIVATION_TOKEN", "DESKTOP_STARTUP_ID"}) {
        // An unset variable and an empty one both give an empty array, so neither adds an entry
        // and the map may stay empty.
        const QByteArray token = qgetenv(name);
        if (!token.isEmpty()) {
            data.insert(name[0] == 'X' ? QStringLiteral("activation-token") : QStringLiteral("desktop-startup-id"),
                        QString::fromUtf8(token));
        }
    }
    return data;
}

} // namespace

TSingleInstance::TSingleInstance(QDBusConnection bus, QObject* parent) : QObject(parent), m_bus(std::move(bus)) {}

bool TSingleInstance::Claim()
{
    m_claimed = m_bus.isConnected() && m_bus.registerService(QString::fromLatin1(kApplicationId));
    return m_claimed;
}

bool TSingleInstance::HandOff(const QStringList& files)
{
    if (!m_bus.isConnected()) {
        return false;
    }
    const bool open = !files.isEmpty();
    QDBusMessage call = QDBusMessage::createMethodCall(QString::fromLatin1(kApplicationId),
                                                       QString::fromLatin1(kApplicationPath),
                                                       QString::fromLatin1(kInterface),
                                                       open ? QStringLiteral("Open") : QStringLiteral("Activate"));
    if (open) {
        QStringList uris;
        for (const QString& file : files) {
            uris.append(NativePath::ToFileUri(file));
        }
        call << uris;
    }
    // The order of arguments is fixed by the interface: Open takes the URIs and then this map,
    // Activate the map alone.
    call << PlatformData();
    // Blocks for up to 10 seconds; a timeout or an error reply has another message type and gives
    // false.
    return m_bus.call(call, QDBus::Block, kCallTimeoutMs).type() == QDBusMessage::ReplyMessage;
}

void TSingleInstance::Serve(TMainForm& mainForm)
{
    if (!m_claimed) {
        return;
    }
    auto* registered = new QObject(this);
    // ExportAdaptors publishes the adaptors attached to the registered object, so the adaptor is
    // attached to it first.
    new TApplicationAdaptor(registered, mainForm);
    m_bus.registerObject(QString::fromLatin1(kApplicationPath), registered, QDBusConnection::ExportAdaptors);
}
