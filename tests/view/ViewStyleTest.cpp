// The view's style: cell metrics follow the font, the extra spacing and the faces a highlighter uses.
#include "view/ViewStyle.h"

#include "highlight/TestHighlighter.h"

#include <QFontMetrics>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <initializer_list>

namespace {

struct TCell {
    int width = 0;
    int height = 0;
};

// The cell a font gives when measured in the given bold/italic faces.
TCell CellOf(const QFont& font, std::initializer_list<TFontStyles> faces, int extraSpacing)
{
    TCell cell;
    // Width and height are each the largest over the faces and may come from different ones.
    // Heights of 15 and 16 with a spacing of 3 give a cell 19 high, since the spacing is added
    // once, after the loop.
    for (const TFontStyles face : faces) {
        QFont styled(font);
        styled.setBold(face.Contains(TFontStyle::fsBold));
        styled.setItalic(face.Contains(TFontStyle::fsItalic));
        const QFontMetrics metrics(styled);
        cell.width = std::max(cell.width, metrics.horizontalAdvance(QLatin1Char('M')));
        cell.height = std::max(cell.height, metrics.height());
    }
    cell.height += extraSpacing;
    return cell;
}

TEST(ViewStyle, MetricsFollowEverySettingTheyDependOn)
{
    TViewStyle style;
    const TFontStyles plain;
    const TFontStyles italic{TFontStyle::fsItalic};
    QFont big = style.Font();
    big.setPointSize(24);
    TTestHighlighter highlighter; // plain attributes and an italic comment

    // The faces member refers to an array that the braces in the table below create and that lives
    // as long as the table; giving this type a constructor would end that array early.
    struct TStep {
        const char* what;
        std::function<void()> change;
        QFont font;
        std::initializer_list<TFontStyles> faces;
        int extra;
    };
    const QFont normal = style.Font();
    // One style goes through all the steps, so each row also expects what earlier ones left: the
    // spacing of 3 stays from the second row on, the big font from the fourth.
    const TStep steps[] = {
        {"as built", [] {}, normal, {plain}, 0},
        {"extra spacing", [&] { style.SetExtraLineSpacing(3); }, normal, {plain}, 3},
        {"a highlighter's faces", [&] { style.MeasureFor(&highlighter); }, normal, {plain, italic}, 3},
        {"a bigger font keeps the faces", [&] { style.SetFont(big); }, big, {plain, italic}, 3},
        {"no highlighter: the font's own face", [&] { style.MeasureFor(nullptr); }, big, {plain}, 3},
    };
    for (const TStep& step : steps) {
        step.change();
        const TCell expected = CellOf(step.font, step.faces, step.extra);
        EXPECT_EQ(style.CharWidth(), expected.width) << step.what;
        EXPECT_EQ(style.LineHeight(), expected.height) << step.what;
    }
}

} // namespace
