// The org.freedesktop.Application interface on the session bus, for file managers, launchers and later starts.
#pragma once

#include <QDBusAbstractAdaptor>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

class TMainForm;

// Calls return at once; the work runs from the event loop, where an open error
// is reported as for the open dialog.
class TApplicationAdaptor : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Application")
public:
    TApplicationAdaptor(QObject* registered, TMainForm& mainForm);

    // The local paths of file URIs (and of plain paths), in order.
    static QStringList LocalPaths(const QStringList& uris);

public slots:
    void Activate(const QVariantMap& platformData);
    void Open(const QStringList& uris, const QVariantMap& platformData);
    // The program exports no actions; a call does nothing.
    void ActivateAction(const QString& name, const QVariantList& parameter, const QVariantMap& platformData);

private:
    void BringToFront();

    TMainForm& m_mainForm;
};
