// Every form file of the installed Free Pascal sources (and of QUELLORA_FORMS_DIR) reads, lays out and
// draws; no control strays from its parent.
#include "FormPictureCheck.h"

#include "forms/FormFile.h"
#include "forms/FormSvgWriter.h"
#include "platform/Win1252.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace {

// Walks each root recursively and takes every file with one of the four extensions through
// loading, layout, the stray check and the SVG writer, whose output must parse as XML. The checks
// are non-fatal, so one bad form does not end the walk, and the trace names its path.
TEST(FormRealFiles, RenderInsideTheirParents)
{
    std::vector<std::filesystem::path> roots = {"/usr/share/fpcsrc"};
    if (const char* extra = std::getenv("QUELLORA_FORMS_DIR")) {
        roots.emplace_back(extra);
    }
    int seen = 0;
    for (const std::filesystem::path& root : roots) {
        std::error_code error;
        std::filesystem::recursive_directory_iterator it(root, error);
        // With the error_code overloads a missing root sets error instead of throwing, so the loop
        // is passed over and the next root follows.
        for (; !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
            const std::string extension = Win1252::LowerCase(it->path().extension().string());
            if (extension != ".lfm" && extension != ".dfm" && extension != ".xfm" && extension != ".fmx") {
                continue;
            }
            SCOPED_TRACE(it->path().string());
            const TFormFile file = LoadFormFile(it->path().string());
            const TFormLayout layout = LayOutForm(file);
            const int stray = StrayControl(layout);
            EXPECT_EQ(stray, -1);
            EXPECT_EQ(XmlProblem(WriteFormSvg(file, layout)), "");
            ++seen;
        }
    }
    if (seen == 0) {
        GTEST_SKIP() << "no form files installed";
    }
}

} // namespace
