// The org.freedesktop.Application interface of the running program.
#include "app/ApplicationAdaptor.h"

#include "app/Application.h"
#include "app/Main.h"
#include "shell/NativePath.h"

#include <QPointer>
#include <QTimer>
#include <QUrl>

// Turns D-Bus calls into work on the main window. Each call that does something only queues a zero
// timer and returns, so the caller is not kept waiting while documents open. URIs are resolved to
// paths before the work is queued.
TApplicationAdaptor::TApplicationAdaptor(QObject* registered, TMainForm& mainForm)
    : QDBusAbstractAdaptor(registered), m_mainForm(mainForm)
{
}

QStringList TApplicationAdaptor::LocalPaths(const QStringList& uris)
{
    QStringList paths;
    for (const QString& uri : uris) {
        const QUrl url(uri);
        if (url.isLocalFile()) {
            // URLs that are neither local nor without a scheme are dropped silently, so the result
            // can be shorter than the input.
            paths.append(NativePath::FromFileUrl(url));
        } else if (url.scheme().isEmpty() && !uri.isEmpty()) {
            // The string is taken as it came, not from the parsed URL, so a percent sign in a
            // plain path stays as it is.
            paths.append(uri);
        }
    }
    return paths;
}

void TApplicationAdaptor::BringToFront()
{
    // Only a minimized window is restored; calling this on a maximized one would shrink it.
    if (m_mainForm.isMinimized()) {
        m_mainForm.showNormal();
    }
    m_mainForm.show();
    m_mainForm.raise();
    m_mainForm.activateWindow();
}

void TApplicationAdaptor::Activate(const QVariantMap& /*platformData*/)
{
    QTimer::singleShot(0, &m_mainForm, [this] { BringToFront(); });
}

void TApplicationAdaptor::Open(const QStringList& uris, const QVariantMap& /*platformData*/)
{
    const QStringList paths = LocalPaths(uris);
    // The paths are captured by value because the call's arguments are gone when the timer fires.
    // With the form as context, the timer is dropped if the form is destroyed first.
    QTimer::singleShot(0, &m_mainForm, Guarded([this, paths] {
                           BringToFront();
                           m_mainForm.ShowDocuments(paths);
                       }));
}

void TApplicationAdaptor::ActivateAction(const QString& /*name*/, const QVariantList& /*parameter*/,
                                         const QVariantMap& /*platformData*/)
{
}
