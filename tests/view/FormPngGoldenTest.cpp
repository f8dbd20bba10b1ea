// The preview's pictures of the small test forms, compared pixel by pixel with stored PNGs.
#include "view/FormPreview.h"

#include <QDir>
#include <QImage>
#include <QWidget>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace {

namespace fs = std::filesystem;

// Draws each form in kForms with a fresh preview and compares it with the picture of the same name
// in kGoldens. In update mode the new picture is saved first and then goes through the same
// comparison, so the stored file is also read back.
const fs::path kForms = fs::path(QUELLORA_FIXTURES) / "forms-svg";
const fs::path kGoldens = fs::path(QUELLORA_FIXTURES) / "forms-png";

// The fixed window size and pixel format keep pictures comparable between runs.
QImage Picture(const fs::path& form)
{
    TFormPreview preview;
    preview.resize(1200, 900);
    preview.LoadForm(form.string());
    return preview.Canvas()->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// Both pictures must have the same size; the caller asserts that first.
int DifferingPixels(const QImage& a, const QImage& b)
{
    int count = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            count += a.pixel(x, y) != b.pixel(x, y) ? 1 : 0;
        }
    }
    return count;
}

// QUELLORA_UPDATE_GOLDENS=1 stores the pictures as they are now; look at them before committing.
TEST(FormPngGolden, PreviewMatchesStoredPictures)
{
    // Any value turns this on, even "0".
    const bool update = std::getenv("QUELLORA_UPDATE_GOLDENS") != nullptr;
    int checked = 0;
    for (const auto& entry : fs::directory_iterator(kForms)) {
        const fs::path form = entry.path();
        if (form.extension() == ".svg") {
            continue;
        }
        SCOPED_TRACE(form.filename().string());
        const QImage picture = Picture(form);
        ASSERT_FALSE(picture.isNull());
        // The form's extension stays: X.dfm is compared with X.dfm.png.
        const QString golden = QString::fromStdString((kGoldens / form.filename()).string() + ".png");
        if (update) {
            ASSERT_TRUE(picture.save(golden));
        }
        const QImage expected = QImage(golden).convertToFormat(QImage::Format_RGB32);
        ASSERT_FALSE(expected.isNull()) << "no stored picture";
        ASSERT_EQ(picture.size(), expected.size());
        const int differing = DifferingPixels(picture, expected);
        // A difference doesn't end the loop, so the other forms are still compared.
        if (differing != 0) {
            const QString actual = QDir::temp().filePath(form.filename().c_str() + QStringLiteral(".actual.png"));
            picture.save(actual);
            ADD_FAILURE() << differing << " pixels differ; the picture drawn now is in " << actual.toStdString();
        }
        ++checked;
    }
    // Keeps an empty folder from passing; adding a form means raising this number.
    EXPECT_EQ(checked, 5);
}

} // namespace
