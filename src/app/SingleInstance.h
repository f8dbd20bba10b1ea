// One main window per session: the first start owns the program's name on the
// session bus, later starts hand their files to it and end.
#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QStringList>

class TMainForm;

// The desktop file id, which is also the bus name, the metainfo id and the icon name.
inline constexpr char kApplicationId[] = "io.github.quellora.Quellora";
inline constexpr char kApplicationPath[] = "/io/github/quellora/Quellora";

class TSingleInstance : public QObject {
    Q_OBJECT
public:
    explicit TSingleInstance(QDBusConnection bus, QObject* parent = nullptr);

    // Takes the bus name; false when another instance holds it or there is no bus.
    bool Claim();
    // Asks the instance that holds the name to open files (or only to come to the
    // front when there are none); true when it answered.
    bool HandOff(const QStringList& files);
    // After a successful Claim: answers the freedesktop application calls for mainForm.
    void Serve(TMainForm& mainForm);

private:
    QDBusConnection m_bus;
    bool m_claimed = false;
};
