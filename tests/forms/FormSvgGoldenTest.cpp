// The pictures of small forms written for the tests, compared with their stored SVG as text.
#include "FormPictureCheck.h"
#include "TestFiles.h"

#include "forms/FormFile.h"
#include "forms/FormSvgWriter.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace {

const std::filesystem::path kGoldens = std::filesystem::path(QUELLORA_FIXTURES) / "forms-svg";

// QUELLORA_UPDATE_GOLDENS=1 writes the pictures as they are now; look at them before committing.
TEST(FormSvgGolden, MatchesStoredPictures)
{
    const bool update = std::getenv("QUELLORA_UPDATE_GOLDENS") != nullptr;
    int checked = 0;
    for (const auto& entry : std::filesystem::directory_iterator(kGoldens)) {
        const std::filesystem::path form = entry.path();
        if (form.extension() == ".svg") {
            continue;
        }
        SCOPED_TRACE(form.filename().string());
        const TFormFile file = LoadFormFile(form.string());
        EXPECT_TRUE(file.tree.messages.empty());
        const TFormLayout layout = LayOutForm(file);
        const std::string svg = WriteFormSvg(file, layout);
        EXPECT_EQ(XmlProblem(svg), "");
        EXPECT_EQ(StrayControl(layout), -1);
        std::filesystem::path expected = form;
        expected += ".svg";
        if (update) {
            TestFiles::Spit(expected, svg);
        }
        EXPECT_EQ(svg, TestFiles::Slurp(expected));
        // The same input gives the same bytes.
        EXPECT_EQ(WriteFormSvg(file, LayOutForm(file)), svg);
        ++checked;
    }
    EXPECT_EQ(checked, 5);
}

} // namespace
