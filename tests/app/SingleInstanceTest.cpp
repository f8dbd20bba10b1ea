// One main window per session: a second start hands its files to the first over a private session bus.
#include "app/ApplicationAdaptor.h"
#include "app/Main.h"
#include "app/SingleInstance.h"
#include "documents/LineList.h"
#include "shell/ChildWin.h"
#include "view/TextView.h"

#include "shell/NativePath.h"
#include "shell/TMdiTabs_class.h"

#include <QDBusConnection>
#include <QMdiSubWindow>
#include <QProcess>
#include <QTest>

#include <gtest/gtest.h>

#include "TestFiles.h"

#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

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
    // A connection name is bound to the first bus it reached; a later bus needs a name of its own.
    QDBusConnection Connect(const QString& name) const
    {
        static int s_count = 0;
        return QDBusConnection::connectToBus(m_address, name + QString::number(++s_count));
    }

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

// Starts the program in folder with arguments as bytes, which QProcess cannot pass, on the given bus.
pid_t StartProgram(const std::string& folder, const std::vector<std::string>& arguments, const QString& bus)
{
    std::vector<std::string> environment;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string_view text(*entry);
        if (!text.starts_with("DBUS_SESSION_BUS_ADDRESS=") && !text.starts_with("QT_QPA_PLATFORM=")) {
            environment.emplace_back(text);
        }
    }
    environment.push_back("DBUS_SESSION_BUS_ADDRESS=" + bus.toStdString());
    environment.emplace_back("QT_QPA_PLATFORM=offscreen");
    std::string program = QUELLORA_APP;
    std::vector<char*> argv{program.data()};
    std::vector<std::string> copies = arguments;
    for (std::string& argument : copies) {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (std::string& entry : environment) {
        envp.push_back(entry.data());
    }
    envp.push_back(nullptr);
    const pid_t child = ::fork();
    if (child == 0) {
        if (::chdir(folder.c_str()) == 0) {
            ::execve(argv[0], argv.data(), envp.data());
        }
        ::_exit(127);
    }
    return child;
}

// A running window that serves its bus name, and a second start of the program on that bus.
class SecondStart : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(bus.Address().isEmpty()) << "dbus-daemon did not start";
        ASSERT_TRUE(first.Claim());
        first.Serve(form);
        form.show();
    }

    // Runs the program in the scratch folder and waits, running this event loop (the first
    // answers from it), until it ended well and the window holds windowCount documents.
    void Run(const std::vector<std::string>& arguments, int windowCount)
    {
        const pid_t second = StartProgram(dir.Path().string(), arguments, bus.Address());
        ASSERT_GT(second, 0);
        int status = 0;
        EXPECT_TRUE(QTest::qWaitFor([&] { return ::waitpid(second, &status, WNOHANG) == second; }, 60000));
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
        EXPECT_TRUE(QTest::qWaitFor([&] { return form.MdiChildCount() == windowCount; }, 10000));
    }

    const TPrivateBus bus;
    TSingleInstance first{bus.Connect("first")};
    TMainForm form;
    const TTempDir dir;
};

TEST_F(SecondStart, HandsItsFilesToTheRunningWindow)
{
    const std::string one = dir.Write("one.pas", "begin end.");
    dir.Write("two.dfm", "object A: TA\nend\n");
    // Relative names: the second start makes them absolute for the first.
    Run({"one.pas", "two.dfm", "missing.pas"}, 3);
    EXPECT_EQ(TabNames(form), (QStringList{"one.pas", "two.dfm", "missing.pas"}));
    EXPECT_EQ(form.MdiTabs()->Tab(0)->Hint(), QString::fromStdString(one));
}

TEST_F(SecondStart, HandsOnNamesThatAreNoUtf8)
{
    const std::string relative = dir.Write("M\xFCller.pas", "unit M;");
    const std::string absolute = dir.Write("\xC4rger.dfm", "object A: TA\nend\n");
    Run({"M\xFCller.pas", absolute}, 2);
    EXPECT_EQ(TabNames(form), (QStringList{QString::fromUtf16(u"M\uFFFDller.pas"), QString::fromUtf16(u"\uFFFDrger.dfm")}));
    const QList<QMdiSubWindow*> windows = form.MdiChildren();
    ASSERT_EQ(windows.size(), 2);
    EXPECT_EQ(NativePath::Encode(qobject_cast<TMDIChild*>(windows[0])->File().Text()), relative);
    const TLineList& unitLines = qobject_cast<TMDIChild*>(windows[0])->Editor()->Lines();
    const TLineList& formLines = qobject_cast<TMDIChild*>(windows[1])->Editor()->Lines();
    ASSERT_GT(unitLines.Count(), 0);
    ASSERT_GT(formLines.Count(), 0);
    EXPECT_EQ(unitLines.Line(0), "unit M;");
    EXPECT_EQ(formLines.Line(0), "object A: TA");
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
    // A byte that is no UTF-8 stays the byte it was.
    EXPECT_EQ(NativePath::Encode(TApplicationAdaptor::LocalPaths({"file:///tmp/%E4.pas"}).value(0)), "/tmp/\xE4.pas");
}

} // namespace
