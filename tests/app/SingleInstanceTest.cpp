// One main window per session: a second start hands its files to the first over a private session bus.
#include "app/ApplicationAdaptor.h"
#include "app/Main.h"
#include "app/SingleInstance.h"

#include "shell/TMdiTabs_class.h"

#include <QDBusConnection>
#include <QProcess>
#include <QTest>

#include <gtest/gtest.h>

#include "TestFiles.h"

namespace {

// A session bus of the test's own, gone with it.
class TPrivateBus {
public:
    TPrivateBus()
    {
        m_daemon.start(QStringLiteral("dbus-daemon"), {"--session", "--nofork", "--print-address=1"});
        if (m_daemon.waitForStarted(10000) && m_daemon.waitForReadyRead(10000)) {
            m_address = QString::fromUtf8(m_daemon.readLine()).trimmed();
        }
    }
    ~TPrivateBus()
    {
        m_daemon.kill();
        m_daemon.waitForFinished(5000);
    }
    const QString& Address() const { return m_address; }
    QDBusConnection Connect(const QString& name) const { return QDBusConnection::connectToBus(m_address, name); }

private:
    QProcess m_daemon;
    QString m_address;
};

QStringList TabNames(const TMainForm& form)
{
    QStringList names;
    for (int i = 0; i < form.MdiTabs()->count(); ++i) {
        names << form.MdiTabs()->tabText(i);
    }
    return names;
}

TEST(SingleInstance, ASecondStartHandsItsFilesToTheRunningWindow)
{
    const TPrivateBus bus;
    ASSERT_FALSE(bus.Address().isEmpty()) << "dbus-daemon did not start";
    TSingleInstance first(bus.Connect("first"));
    ASSERT_TRUE(first.Claim());
    TMainForm form;
    first.Serve(form);
    form.show();

    const TTempDir dir;
    const std::string one = dir.Write("one.pas", "begin end.");
    const std::string two = dir.Write("two.dfm", "object A: TA\nend\n");
    QProcess second;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("DBUS_SESSION_BUS_ADDRESS", bus.Address());
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    second.setProcessEnvironment(environment);
    second.setWorkingDirectory(QString::fromStdString(dir.Path().string()));
    // Relative names: the second start makes them absolute for the first.
    second.start(QStringLiteral(QUELLORA_APP), {"one.pas", "two.dfm", "missing.pas"});
    // The first answers from this event loop, so wait by running it.
    EXPECT_TRUE(QTest::qWaitFor([&] { return second.state() == QProcess::NotRunning; }, 60000));
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0) << second.readAllStandardError().toStdString();
    EXPECT_TRUE(QTest::qWaitFor([&] { return form.MdiChildCount() == 3; }, 10000));
    EXPECT_EQ(TabNames(form), (QStringList{"one.pas", "two.dfm", "missing.pas"}));
    EXPECT_EQ(form.MdiTabs()->Tab(0)->Hint(), QString::fromStdString(one));
}

TEST(SingleInstance, OnlyOneClaimsTheNameAndWithoutABusNoneDoes)
{
    const TPrivateBus bus;
    ASSERT_FALSE(bus.Address().isEmpty());
    TSingleInstance first(bus.Connect("claim-first"));
    TSingleInstance second(bus.Connect("claim-second"));
    EXPECT_TRUE(first.Claim());
    EXPECT_FALSE(second.Claim());

    TSingleInstance none(QDBusConnection::connectToBus(QStringLiteral("unix:path=/nonexistent/bus"), "none"));
    EXPECT_FALSE(none.Claim());
    EXPECT_FALSE(none.HandOff({"/tmp/a.pas"}));
}

TEST(SingleInstance, UrisBecomeLocalPaths)
{
    EXPECT_EQ(TApplicationAdaptor::LocalPaths({"file:///tmp/a%20b.pas", "https://example.invalid/c.pas", "/tmp/d.dfm",
                                               ""}),
              (QStringList{"/tmp/a b.pas", "/tmp/d.dfm"}));
}

} // namespace
