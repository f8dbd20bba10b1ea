// quellora-cli outline on many paths: folders read in walk order on any number of threads,
// each entry led by its path, and paths that cannot be read warned about while the rest go on.
#include "cli/CliRunner.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Each line of one file's own outline, led by its path.
std::string Prefixed(const std::string& path, const std::string& outline)
{
    std::istringstream lines(outline);
    std::string out;
    for (std::string line; std::getline(lines, line);) {
        out += path + ':' + line + '\n';
    }
    return out;
}

// A folder of a few units, a form and an include, with a sub-folder that the walk lists first
// and a hidden folder it leaves out. Returns the files in walk order.
std::vector<std::string> WriteProject(const TScratchDir& dir)
{
    std::filesystem::create_directories(dir / "lib");
    std::filesystem::create_directories(dir / ".hidden");
    dir.Write(".hidden/skipped.pas", "unit Skipped;\ninterface\nimplementation\nend.\n");
    dir.Write("notes.txt", "not Pascal\n");
    return {
        dir.Write("lib/Deep.pas", "unit Deep;\ninterface\nconst Depth = 7;\nimplementation\nend.\n"),
        dir.Write("alpha.inc", "procedure TA.Run;\nbegin\nend;\n"),
        dir.Write("alpha.pas", "unit Alpha;\ninterface\ntype\n  TA = class\n    procedure Run;\n  end;\n"
                               "implementation\n{$I alpha.inc}\nend.\n"),
        dir.Write("Beta.pas", "unit Beta;\ninterface\nuses Alpha;\nprocedure B;\nimplementation\n"
                              "procedure B;\nbegin\nend;\nend.\n"),
        dir.Write("Form1.dfm", "object Form1: TForm1\r\n  object OK: TButton\r\n  end\r\nend\r\n"),
    };
}

TEST(OutlineMany, AFolderGivesEachFilesOwnEntriesInWalkOrderOnAnyNumberOfThreads)
{
    const TScratchDir dir;
    const std::vector<std::string> files = WriteProject(dir);
    std::string expected;
    std::string expectedJson;
    for (const std::string& file : files) {
        const TCliResult alone = RunCli({"outline", file});
        ASSERT_EQ(alone.exitCode, 0) << alone.err;
        ASSERT_NE(alone.out, "") << file;
        expected += Prefixed(file, alone.out);
        // The same objects, each led by its file, in one list.
        const std::string json = RunCli({"outline", "--json", file}).out;
        const std::string objects = json.substr(2, json.size() - 5); // without "[\n" and "\n]\n"
        std::string withFile;
        for (std::string::size_type begin = 0; begin < objects.size();) {
            std::string::size_type end = objects.find("},\n{", begin);
            end = end == std::string::npos ? objects.size() : end + 1;
            withFile += (withFile.empty() ? "" : ",\n") + std::string("{\"file\":\"") + file + "\"," +
                        objects.substr(begin + 1, end - begin - 1);
            begin = end + 2;
        }
        expectedJson += (expectedJson.empty() ? "" : ",\n") + withFile;
    }
    for (const char* threads : {"1", "3", "16"}) {
        const TCliResult result = RunCli({"outline", "--threads", threads, dir.Path().string()});
        EXPECT_EQ(result.exitCode, 0) << result.err;
        EXPECT_EQ(result.err, "");
        EXPECT_EQ(result.out, expected) << threads << " threads";
        const TCliResult json = RunCli({"outline", "--json", "--threads", threads, dir.Path().string()});
        EXPECT_EQ(json.out, "[\n" + expectedJson + "\n]\n") << threads << " threads";
    }
    // Files and folders named together keep the order they were named in.
    const TCliResult named = RunCli({"outline", files[3], (dir / "lib").string()});
    EXPECT_EQ(named.out, Prefixed(files[3], RunCli({"outline", files[3]}).out) +
                             Prefixed(files[0], RunCli({"outline", files[0]}).out));
}

TEST(OutlineMany, AnUnreadablePathIsWarnedAboutAndTheOthersAreStillRead)
{
    const TScratchDir dir;
    const std::string unit = dir.Write("u.pas", "unit U;\ninterface\nimplementation\nend.\n");
    const std::string missing = (dir / "missing.pas").string();
    const TCliResult result = RunCli({"outline", missing, unit});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.out, Prefixed(unit, RunCli({"outline", unit}).out));
    EXPECT_EQ(result.err.rfind("warning: " + missing + ": ", 0), 0u) << result.err;
    // An empty folder has no entries, and is no failure.
    std::filesystem::create_directories(dir / "empty");
    const TCliResult empty = RunCli({"outline", "--json", (dir / "empty").string()});
    EXPECT_EQ(empty.exitCode, 0);
    EXPECT_EQ(empty.out, "[]\n");
    EXPECT_EQ(RunCli({"outline", "--threads", "0", unit}).exitCode, 2);
}

} // namespace
