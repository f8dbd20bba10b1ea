// The program's command line: parsing, and --help, --version and a wrong option from the real program.
#include "app/CommandLine.h"

#include <QProcess>

#include <gtest/gtest.h>

namespace {

using TRequest = TCommandLine::TRequest;

struct TParseCase {
    const char* what;
    QStringList arguments;
    TRequest request;
    // Compared only when the request is crOpen; for the other cases the list stays empty and says
    // nothing about the result.
    QStringList files;
};

TEST(CommandLine, Parse)
{
    // Relative names are resolved against /work/dir, so "../c" becomes /work/c, while /x/a.dfm
    // stays as it is. After "--" even "--help" is a name and becomes /work/dir/--help.
    const TParseCase cases[] = {
        {"nothing", {}, TRequest::crOpen, {}},
        {"files in order, made absolute", {"b.pas", "/x/a.dfm", "../c"}, TRequest::crOpen,
         {"/work/dir/b.pas", "/x/a.dfm", "/work/c"}},
        {"help wins wherever it stands", {"a.pas", "--help"}, TRequest::crHelp, {}},
        {"short help", {"-h"}, TRequest::crHelp, {}},
        {"version", {"--version", "a.pas"}, TRequest::crVersion, {}},
        {"short version", {"-v"}, TRequest::crVersion, {}},
        {"unknown option", {"a.pas", "--wrap"}, TRequest::crError, {}},
        {"after -- everything is a file", {"--", "--help", "-x"}, TRequest::crOpen,
         {"/work/dir/--help", "/work/dir/-x"}},
        {"a lone dash is a file", {"-"}, TRequest::crOpen, {"/work/dir/-"}},
    };
    for (const TParseCase& c : cases) {
        // The directory is passed in, so the results do not depend on where the test is run.
        const TCommandLine parsed = ParseCommandLine(c.arguments, "/work/dir");
        EXPECT_EQ(parsed.request, c.request) << c.what;
        if (parsed.request == TRequest::crOpen) {
            EXPECT_EQ(parsed.files, c.files) << c.what;
        }
    }
    EXPECT_EQ(ParseCommandLine({"--wrap"}, "/").error, QString::fromUtf8("quellora: unbekannte Option „--wrap“"));
}

TEST(CommandLine, ToolkitOptionsAreLeftToQt)
{
    // An option that takes a value also removes the argument after it, unless the value is
    // attached with "=". "-display" at the end goes although no value follows. "-reverse" takes
    // none, so "-reverse=1" is kept, as is "--bogus", which the parser can then reject.
    const struct {
        QStringList arguments;
        QStringList kept;
    } cases[] = {
        {{"-platform", "offscreen", "a.pas"}, {"a.pas"}},
        {{"--style", "fusion", "-reverse", "b.pas"}, {"b.pas"}},
        {{"-style=fusion", "--stylesheet=x.qss", "c.pas"}, {"c.pas"}},
        {{"--bogus", "-reverse=1", "-", "--"}, {"--bogus", "-reverse=1", "-", "--"}},
        {{"a.pas", "-display"}, {"a.pas"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(WithoutToolkitOptions(c.arguments), c.kept) << c.arguments.join(' ').toStdString();
    }
}

struct TProgramCase {
    QStringList arguments;
    int exitCode;
    QString out;
    QString err;
};

TEST(CommandLine, ProgramAnswersWithoutOpeningAWindow)
{
    // Answers go to standard output with exit code 0, a wrong option to standard error with 2. In
    // the last case "-style fusion" is taken out first, so only "--bogus" is reported.
    const TProgramCase cases[] = {
        {{"--help"}, 0, UsageText(), ""},
        {{"-v"}, 0, VersionText(), ""},
        {{"a.pas", "--bogus"}, 2, "", QString::fromUtf8("quellora: unbekannte Option „--bogus“\n") + UsageText()},
        {{"-style", "fusion", "--bogus"}, 2, "", QString::fromUtf8("quellora: unbekannte Option „--bogus“\n") + UsageText()},
    };
    // No display of any kind: the answers must not need one.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"}) {
        environment.remove(QString::fromLatin1(name));
    }
    for (const TProgramCase& c : cases) {
        QProcess program;
        program.setProcessEnvironment(environment);
        program.start(QStringLiteral(QUELLORA_APP), c.arguments);
        // Up to a minute, in milliseconds. A program that opened a window instead of answering
        // would not end and would fail here.
        ASSERT_TRUE(program.waitForFinished(60000)) << c.arguments.join(' ').toStdString();
        EXPECT_EQ(program.exitCode(), c.exitCode) << c.arguments.join(' ').toStdString();
        EXPECT_EQ(QString::fromLocal8Bit(program.readAllStandardOutput()), c.out);
        // Qt may warn about the environment before the program speaks.
        const std::string err = program.readAllStandardError().toStdString();
        // Only the end is compared, so an empty expectation accepts whatever was written to
        // standard error.
        EXPECT_TRUE(err.ends_with(c.err.toLocal8Bit().toStdString())) << err;
    }
    EXPECT_TRUE(UsageText().startsWith("Aufruf: quellora [OPTION] [DATEI]..."));
    EXPECT_TRUE(VersionText().startsWith("Quellora "));
}

} // namespace
