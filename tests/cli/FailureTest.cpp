// quellora-cli under failure: running out of memory or failing to write ends in one "error:" line and exit code 1.
#include "cli/CliRunner.h"

#include <filesystem>
#include <fstream>
#include <string>

namespace {

// Linux may promise any amount of memory in its "always overcommit" mode; then a
// huge file would really be read instead of failing at once.
bool MemoryRequestsCanFail()
{
    std::ifstream mode("/proc/sys/vm/overcommit_memory");
    int value = 0;
    return !(mode >> value) || value != 1;
}

TEST(CliFailure, OutOfMemoryIsAnErrorLineNotAnAbort)
{
    if (!MemoryRequestsCanFail()) {
        GTEST_SKIP() << "the system overcommits memory without limit";
    }
    const TScratchDir dir;
    // A sparse file: it takes no disk space, but holding it needs more memory than any machine has.
    const std::filesystem::path huge = dir / "huge.pas";
    TestFiles::Spit(huge, "");
    std::error_code error;
    std::filesystem::resize_file(huge, std::uintmax_t{8} << 40, error);
    if (error) {
        GTEST_SKIP() << "the file system holds no 8 TiB file: " << error.message();
    }
    const std::vector<std::vector<std::string>> commands = {
        {"lines", huge.string()},
        {"tokens", huge.string()},
        {"stats", huge.string()},
        {"find", "x", huge.string()},
    };
    for (const auto& args : commands) {
        const TCliResult result = RunCli(args);
        EXPECT_EQ(result.exitCode, 1) << args[0];
        EXPECT_EQ(result.err, "error: EOutOfMemory: Zu wenig Arbeitsspeicher\n") << args[0];
        EXPECT_EQ(result.out, "") << args[0];
    }
}

TEST(CliFailure, OutputThatCannotBeWrittenIsAnError)
{
    if (!std::filesystem::exists("/dev/full")) {
        GTEST_SKIP() << "no /dev/full";
    }
    const TScratchDir dir;
    const std::string file = dir.Write("a.pas", "begin\r\nend.\r\n");
    for (const char* command : {"lines", "tokens", "stats"}) {
        const TCliResult result = RunCli({command, file}, "/dev/full");
        EXPECT_EQ(result.exitCode, 1) << command;
        EXPECT_EQ(result.err, "error: EStreamError: Stream-Schreibfehler\n") << command;
    }
}

TEST(CliFailure, PlatformErrorsCarryTheirClassName)
{
    const TScratchDir dir;
    const TCliResult result = RunCli({"lines", (dir / "none.pas").string()});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.err.rfind("error: EFOpenError: Datei ", 0), 0u) << result.err;
}

// The messages are German, so is the system's reason in them, whatever the locale says.
TEST(CliFailure, SystemReasonsAreGermanInAnyLocale)
{
    const TScratchDir dir;
    const std::string socket = TestFiles::MakeSocket(dir / "socket.dfm");
    const struct {
        std::string file;
        const char* reason;
    } cases[] = {
        {(dir / "none.pas").string(), "Datei oder Verzeichnis nicht gefunden"},
        {dir.Path().string(), "Ist ein Verzeichnis"},
        {socket, "Kein passendes Gerät bzw. keine passende Adresse gefunden"},
    };
    for (const char* lang : {"LANG=C", "LANG=C.UTF-8"}) {
        for (const auto& c : cases) {
            const std::string command = c.file == socket ? "form2text" : "lines";
            const TCliResult result = RunCli({command, c.file}, "", {lang, "LC_ALL=", "LC_MESSAGES=", "LANGUAGE="});
            EXPECT_EQ(result.exitCode, 1) << lang << ' ' << c.file;
            EXPECT_NE(result.err.find(std::string("kann nicht geöffnet werden. ") + c.reason + "\n"),
                      std::string::npos)
                << lang << ' ' << result.err;
        }
    }
}

} // namespace
