// A unit read together with its include files: where the included symbols go, pairing across
// files, and include chains that are missing, unreadable or loop.
#include "OutlineInvariants.h"
#include "TestFiles.h"

#include "code/OutlineWithIncludes.h"
#include "documents/DocumentLoader.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Writes small Pascal files into a temporary directory, reads one of them together with its
// includes, and checks where the included symbols land. Read does the work for each test: it loads
// the main file, lets ReadOutlineWithIncludes follow the directives, then loads the included files
// again so that OutlineProblem can compare the outline with their texts. A symbol's file number
// indexes outline.files, with 0 for the main file, and Shape uses it to mark included symbols. The
// tests cover pairing across files, includes that can't be followed, and a file without includes.
class OutlineWithIncludesTest : public testing::Test {
protected:
    // Reads the file with its includes and checks the outline's shape against every file's text.
    TUnitOutline Read(const std::string& name)
    {
        TLineList lines;
        const std::string path = (m_dir.Path() / name).string();
        LoadPlainFileLines(path, lines);
        // The callback receives the include's name and the file it is written in, so a nested
        // include is looked up beside the file that names it.
        TUnitOutline outline = ReadOutlineWithIncludes(
            path, lines,
            [](std::string_view include, std::string_view from) { return ResolveBesideFile(include, from, false); });
        // The line lists are held by pointer because files keeps their addresses: growing this
        // vector moves the pointers but not the lists themselves.
        std::vector<std::unique_ptr<TLineList>> texts;
        // Order matters here, as the position in this vector must equal the symbols' file number.
        // The main file therefore goes in first and the loop starts at 1. When outline.files is
        // empty, the loop doesn't run and the main file stands alone.
        std::vector<const TLineList*> files{&lines};
        for (std::size_t f = 1; f < outline.files.size(); ++f) {
            texts.push_back(std::make_unique<TLineList>());
            LoadPlainFileLines(outline.files[f], *texts.back());
            files.push_back(texts.back().get());
        }
        EXPECT_EQ(OutlineProblem(files, outline), "");
        return outline;
    }

    // "DEPTH KIND NAME @FILE" per symbol that is no local, FILE the included file's name.
    static std::vector<std::string> Shape(const TUnitOutline& outline)
    {
        std::vector<std::string> shape;
        for (const TCodeSymbol& s : outline.symbols) {
            if (s.isLocal) {
                continue;
            }
            std::string line = std::to_string(s.depth) + ' ' + std::string(CodeSymbolKindName(s.kind)) + ' ' + s.name;
            if (s.file != 0) {
                const std::string& path = outline.files[static_cast<std::size_t>(s.file)];
                // Cuts the directory off, since it differs from run to run. Without a slash rfind
                // gives npos, and npos + 1 wraps to 0, which keeps the whole path.
                line += " @" + path.substr(path.rfind('/') + 1);
            }
            shape.push_back(line);
        }
        return shape;
    }

    // The body flag separates a declaration from a body of the same name, as with the two P in
    // plain.pas. Gives the first match or null.
    static const TCodeSymbol* Find(const TUnitOutline& outline, std::string_view name, bool body)
    {
        for (const TCodeSymbol& s : outline.symbols) {
            if (s.name == name && s.isBody == body) {
                return &s;
            }
        }
        return nullptr;
    }

    // gtest builds a new fixture object for each test, so a test sees just the files it wrote
    // itself.
    TTempDir m_dir;
};

TEST_F(OutlineWithIncludesTest, BodiesInAnIncludePairWithTheirClassInTheUnit)
{
    m_dir.Write("shapes.pas", "unit Shapes;\ninterface\n{$I shapesh.inc}\ntype\n  TCircle = class\n"
                              "    procedure Draw;\n    function Area(R: Double): Double;\n  end;\n"
                              "implementation\n{$I circle.inc}\nend.\n");
    // TSquare is declared in one include and implemented in the other, so its Draw has to be
    // paired without touching the main file's text. Both classes have a Draw, which makes the
    // class name part of the match.
    m_dir.Write("shapesh.inc", "type\n  TSquare = class\n    procedure Draw;\n  end;\n");
    m_dir.Write("circle.inc", "procedure TCircle.Draw;\nbegin\nend;\n\n"
                              "function TCircle.Area(R: Double): Double;\nbegin\n  Result := R;\nend;\n\n"
                              "procedure TSquare.Draw;\nbegin\nend;\n");
    const TUnitOutline outline = Read("shapes.pas");
    // Included symbols go directly below their include entry and one level deeper, and the main
    // file's own depth resumes after them: TSquare is at 3 under shapesh.inc, TCircle at 2 again.
    EXPECT_EQ(Shape(outline), (std::vector<std::string>{
                                  "0 unit Shapes",
                                  "1 interface interface",
                                  "2 include shapesh.inc",
                                  "3 class TSquare @shapesh.inc",
                                  "4 procedure Draw @shapesh.inc",
                                  "2 class TCircle",
                                  "3 procedure Draw",
                                  "3 function Area",
                                  "1 implementation implementation",
                                  "2 include circle.inc",
                                  "3 procedure TCircle.Draw @circle.inc",
                                  "3 function TCircle.Area @circle.inc",
                                  "3 procedure TSquare.Draw @circle.inc",
                              }));
    // The main file and two includes.
    ASSERT_EQ(outline.files.size(), 3u);
    for (const char* method : {"TCircle.Draw", "TCircle.Area", "TSquare.Draw"}) {
        const TCodeSymbol* body = Find(outline, method, true);
        ASSERT_NE(body, nullptr) << method;
        ASSERT_GE(body->paired, 0) << method;
        const TCodeSymbol& declaration = outline.symbols[static_cast<std::size_t>(body->paired)];
        // The distance from the start of the symbols is the body's own index, so this checks that
        // the link leads back to where it came from.
        EXPECT_EQ(declaration.paired, body - outline.symbols.data()) << method;
        // The declaration carries the bare method name: "TCircle.Draw" is cut after its dot and
        // leaves "Draw".
        EXPECT_EQ(declaration.name, std::string_view(method).substr(std::string_view(method).find('.') + 1));
        EXPECT_NE(declaration.file, body->file) << method;
    }
    // A lookup by position stays in the unit's own text.
    EXPECT_EQ(outline.symbols[static_cast<std::size_t>(outline.SymbolAt({5, 8}))].name, "Draw");
}

TEST_F(OutlineWithIncludesTest, MissingUnreadableAndLoopingIncludesEndAsPlainEntries)
{
    m_dir.Write("loop.pas", "program Loop;\n{$I missing.inc}\n{$I self.inc}\n{$I ping.inc}\n{$I folder}\nbegin\nend.\n");
    m_dir.Write("self.inc", "const A = 1;\n{$I self.inc}\n");
    m_dir.Write("ping.inc", "const B = 2;\n{$I pong.inc}\n");
    m_dir.Write("pong.inc", "const C = 3;\n{$I ping.inc}\n");
    // A directory under an include's name: the path exists, but there is no text to load from it.
    std::filesystem::create_directory(m_dir.Path() / "folder.inc");
    const TUnitOutline outline = Read("loop.pas");
    // An include that leads back to a file still being read is listed without children. So
    // self.inc appears once more below itself, and the chain ping, pong, ping stops at the third
    // step, at depth 3. The closing "1 begin begin" shows that reading then goes on in the program
    // at its old depth.
    EXPECT_EQ(Shape(outline), (std::vector<std::string>{
                                  "0 program Loop",
                                  "1 include missing.inc",
                                  "1 include self.inc",
                                  "2 const-section const @self.inc",
                                  "3 const A @self.inc",
                                  "2 include self.inc @self.inc",
                                  "1 include ping.inc",
                                  "2 const-section const @ping.inc",
                                  "3 const B @ping.inc",
                                  "2 include pong.inc @ping.inc",
                                  "3 const-section const @pong.inc",
                                  "4 const C @pong.inc",
                                  "3 include ping.inc @pong.inc",
                                  "1 include folder",
                                  "1 begin begin",
                              }));
}

TEST_F(OutlineWithIncludesTest, AFileWithoutIncludesReadsAsAlone)
{
    m_dir.Write("plain.pas", "unit Plain;\ninterface\nprocedure P;\nimplementation\nprocedure P;\nbegin\nend;\nend.\n");
    const TUnitOutline outline = Read("plain.pas");
    // Not even the main file is entered when there are no includes, so code that indexes files
    // must first check for a file number other than 0.
    EXPECT_TRUE(outline.files.empty());
    ASSERT_NE(Find(outline, "P", true), nullptr);
    EXPECT_GE(Find(outline, "P", true)->paired, 0);
}

} // namespace
