// Drawing the laid-out form as SVG: the window, then each control as what its class stands for.
#include "forms/FormSvgWriter.h"

#include "forms/FormProperties.h"
#include "platform/Utf8.h"
#include "render/Utf8Text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <set>

namespace {

// Height of one text line in pixels. Vertical centring throughout uses (h - kLineHeight) / 2 +
// kBaseline, so for a control 25 high the baseline lies (25 - 13) / 2 + 11 = 17 below its top.
// Change this and kBaseline together.
constexpr double kLineHeight = 13;
constexpr double kBaseline = 11;  // from the top of a text line
// Caps the line breaks Text splits at, the rows Lines draws and the items RadioGroup draws, so
// that a huge string list cannot swell the picture.
constexpr std::size_t kMaxTextLines = 200;
// Upper bound for the rows and columns Grid takes from the file, and so for the lines it draws in
// each direction.
constexpr std::size_t kMaxGridLines = 200;

struct TNamedColor {
    std::string_view name; // without the "cl" prefix
    std::string_view rgb;
};

// Looked up by FormColor in a linear scan without regard to case. Theme-dependent system colours
// such as BtnFace have fixed values here, so the picture does not vary with the desktop's
// settings.
constexpr TNamedColor kColors[] = {
    {"Black", "#000000"},       {"Maroon", "#800000"},     {"Green", "#008000"},     {"Olive", "#808000"},
    {"Navy", "#000080"},        {"Purple", "#800080"},     {"Teal", "#008080"},      {"Gray", "#808080"},
    {"Grey", "#808080"},        {"Silver", "#c0c0c0"},     {"Red", "#ff0000"},       {"Lime", "#00ff00"},
    {"Yellow", "#ffff00"},      {"Blue", "#0000ff"},       {"Fuchsia", "#ff00ff"},   {"Aqua", "#00ffff"},
    {"White", "#ffffff"},       {"MoneyGreen", "#c0dcc0"}, {"SkyBlue", "#a6caf0"},   {"Cream", "#fffbf0"},
    {"MedGray", "#a0a0a4"},     {"BtnFace", "#f0f0f0"},    {"Window", "#ffffff"},    {"WindowText", "#000000"},
    {"BtnText", "#000000"},     {"Highlight", "#0078d7"},  {"HighlightText", "#ffffff"}, {"InfoBk", "#ffffe1"},
    {"InfoText", "#000000"},    {"GrayText", "#6d6d6d"},   {"Menu", "#f0f0f0"},      {"MenuText", "#000000"},
    {"ActiveCaption", "#99b4d1"}, {"InactiveCaption", "#bfcddb"}, {"CaptionText", "#000000"},
    {"AppWorkSpace", "#ababab"}, {"BtnShadow", "#a0a0a0"}, {"BtnHighlight", "#ffffff"}, {"3DLight", "#e3e3e3"},
    {"3DDkShadow", "#696969"},  {"ScrollBar", "#c8c8c8"},  {"Background", "#000000"}, {"HotLight", "#0066cc"},
    {"Form", "#f0f0f0"},        {"MenuBar", "#f0f0f0"},    {"WindowFrame", "#646464"},
};

// Appends a coordinate with at most two decimals and no trailing zeros: 12.5 is formatted as
// "12.50" and written as "12.5", 100 goes from "100.00" to "100". std::to_chars ignores the
// locale, so the decimal separator is a point, as SVG needs.
void AppendNumber(std::string& out, double value)
{
    // SVG has no notation for NaN or infinity; 0 keeps the attribute well formed.
    if (!std::isfinite(value)) {
        value = 0;
    }
    // Rounding comes before the test for zero below, so that a tiny negative such as -0.001, which
    // rounds to -0, is written as "0" and not "-0".
    const double rounded = std::round(value * 100) / 100;
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, rounded == 0 ? 0.0 : rounded,
                                      std::chars_format::fixed, 2);
    std::string_view text(buffer, static_cast<std::size_t>(result.ptr - buffer));
    // The two decimals are always present here, so the trimming stops at the decimal point at the
    // latest and cannot eat the zeros of "100".
    while (text.ends_with('0')) {
        text.remove_suffix(1);
    }
    if (text.ends_with('.')) {
        text.remove_suffix(1);
    }
    out += text;
}

// Text as XML character data or attribute value. Control characters, which XML cannot hold, become
// blanks and U+FFFE/U+FFFF become U+FFFD; the input is valid UTF-8, as the reader makes it.
void AppendEscaped(std::string& out, std::string_view text)
{
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t start = at;
        // Next moves at past the character just read, so start to at spans its original bytes; the
        // last branch copies those instead of encoding the character again.
        const char32_t cp = Utf8::Next(text, at);
        if (const std::string_view entity = HtmlEntity(cp); !entity.empty()) {
            out += entity;
        } else if (cp < 0x20) {
            out += ' ';
        } else if (cp == 0xFFFE || cp == 0xFFFF) {
            Utf8::Append(out, 0xFFFD);
        } else {
            out.append(text.substr(start, at - start));
        }
    }
}





// Makes the group's id from the object's name, or its class name when it has none. Every byte
// other than an ASCII letter, digit, '_', '-' or '.' becomes '_', so a two-byte UTF-8 letter gives
// two underscores. The result is recorded in used, which must be the same set for the whole
// picture because ids have to be unique in an XML document.
std::string ControlId(const TFormObject& object, std::set<std::string>& used)
{
    const std::string_view source = object.name.empty() ? std::string_view(object.className) : std::string_view(object.name);
    std::string id;
    for (const char c : source) {
        const auto u = static_cast<unsigned char>(c);
        const bool plain = (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '_' ||
                           u == '-' || u == '.';
        id += plain ? c : '_';
    }
    // An id may not start with a digit, '-' or '.', so "1st" becomes "_1st"; an empty source
    // becomes "_".
    if (id.empty() || !((id[0] >= 'a' && id[0] <= 'z') || (id[0] >= 'A' && id[0] <= 'Z') || id[0] == '_')) {
        id = "_" + id;
    }
    std::string unique = id;
    // The insertion is the test: it fails while the candidate is taken. A second "Button1" becomes
    // "Button1-2", a third "Button1-3". Each candidate is built from id rather than from the
    // previous one, so suffixes do not pile up, and one that happens to equal another object's id
    // is skipped too.
    for (int n = 2; !used.insert(unique).second; ++n) {
        unique = id + "-" + std::to_string(n);
    }
    return unique;
}

// Builds one SVG document in m_out. Run sets the order and the nesting of groups, Control picks
// the drawing for a kind, and the small methods append elements. SVG paints in document order, so
// whatever is appended later covers what came before. A writer is good for a single Run, which
// moves the text out.
class TSvgWriter {
public:
    TSvgWriter(const TFormFile& file, const TFormLayout& layout) : m_tree(file.tree), m_layout(layout) {}
    std::string Run();

private:
    // Indexes without a check: the layout must have been made from this same tree, so that
    // c.object is a valid index.
    const TFormObject& Object(const TLaidOutControl& c) const { return m_tree.objects[static_cast<std::size_t>(c.object)]; }

    void Rect(const TFormRect& r, std::string_view style);
    void Line(double x1, double y1, double x2, double y2, std::string_view style);
    void Text(double x, double y, std::string_view text, std::string_view style = {});
    void TextLine(double x, double y, std::string_view text, std::string_view style);
    std::string TextStyle(const TFormObject& object) const;
    std::string Fill(const TFormObject& object, std::string_view fallback) const;

    void Window(const TLaidOutControl& c);
    void Control(std::size_t index);
    void Caption(const TLaidOutControl& c, std::string_view anchor);
    void Lines(const TFormRect& r, const std::vector<std::string_view>& lines, const std::string& style);
    void Check(const TLaidOutControl& c, bool radio, bool checked, double x, double y);
    void Tabs(std::size_t control);
    void Grid(const TLaidOutControl& c);
    void StatusBar(const TLaidOutControl& c);
    void RadioGroup(const TLaidOutControl& c);

    // Both are references, so the form file and the layout must outlive the writer. WriteFormSvg
    // uses it as a temporary within one expression.
    const TFormTree& m_tree;
    const TFormLayout& m_layout;
    std::string m_out;
};

// The style is pasted in as ready-made attributes without escaping. Text from the form file must
// not go into it directly; colours pass through FormColor first, which yields only "#" and
// hexadecimal digits or nothing.
void TSvgWriter::Rect(const TFormRect& r, std::string_view style)
{
    m_out += "<rect x=\"";
    AppendNumber(m_out, r.x);
    m_out += "\" y=\"";
    AppendNumber(m_out, r.y);
    m_out += "\" width=\"";
    // A negative width or height is an error in SVG, and callers that subtract margins can arrive
    // at one; it is drawn as zero.
    AppendNumber(m_out, std::max(0.0, r.w));
    m_out += "\" height=\"";
    AppendNumber(m_out, std::max(0.0, r.h));
    m_out += "\" ";
    m_out += style;
    m_out += "/>\n";
}

void TSvgWriter::Line(double x1, double y1, double x2, double y2, std::string_view style)
{
    m_out += "<line x1=\"";
    AppendNumber(m_out, x1);
    m_out += "\" y1=\"";
    AppendNumber(m_out, y1);
    m_out += "\" x2=\"";
    AppendNumber(m_out, x2);
    m_out += "\" y2=\"";
    AppendNumber(m_out, y2);
    m_out += "\" ";
    m_out += style;
    m_out += "/>\n";
}

// Here y is the baseline of the first line, not its top. Further lines follow 13 pixels apart
// below it, so a centred caption with line breaks centres its first line only. Past kMaxTextLines
// breaks the rest goes out as one line, in which AppendEscaped turns the remaining breaks into
// blanks.
void TSvgWriter::Text(double x, double y, std::string_view text, std::string_view style)
{
    // A caption with line breaks shows them as lines.
    for (std::size_t line = 0; line < kMaxTextLines; ++line) {
        const std::size_t lineBreak = text.find('\n');
        if (lineBreak == std::string_view::npos) {
            break;
        }
        // Takes the '\r' of a Windows line ending off the line as well. The test for lineBreak > 0
        // keeps the index from going below zero when the text starts with '\n'.
        const std::size_t end = lineBreak > 0 && text[lineBreak - 1] == '\r' ? lineBreak - 1 : lineBreak;
        TextLine(x, y, text.substr(0, end), style);
        text.remove_prefix(lineBreak + 1);
        // Advances for an empty line too: TextLine writes nothing for it, but the gap has to
        // remain.
        y += kLineHeight;
    }
    TextLine(x, y, text, style);
}

void TSvgWriter::TextLine(double x, double y, std::string_view text, std::string_view style)
{
    if (text.empty()) {
        return;
    }
    m_out += "<text x=\"";
    AppendNumber(m_out, x);
    m_out += "\" y=\"";
    AppendNumber(m_out, y);
    m_out += '"';
    if (!style.empty()) {
        m_out += ' ';
        m_out += style;
    }
    m_out += '>';
    AppendEscaped(m_out, text);
    m_out += "</text>\n";
}

// Turns the Font properties into SVG attributes, separated by single blanks and with none at
// either end. Whatever is missing or unreadable is left out, so the text inherits the defaults set
// on the svg element in Run: black, 11 pixels, normal weight. Callers test for an empty result
// before joining it to other attributes.
std::string TSvgWriter::TextStyle(const TFormObject& object) const
{
    std::string style;
    if (const TFormValue* color = object.Find("Font.Color")) {
        const std::string rgb = FormColor(*color);
        if (!rgb.empty()) {
            style += "fill=\"" + rgb + "\" ";
        }
    }
    const TFormValue* fontStyle = object.Find("Font.Style");
    if (fontStyle != nullptr) {
        // A value that is no set has no elements, so the loop simply does nothing. Styles other
        // than these three are ignored.
        for (const TFormValue& element : fontStyle->elements) {
            if (SameText(element.text, "fsBold")) {
                style += "font-weight=\"bold\" ";
            } else if (SameText(element.text, "fsItalic")) {
                style += "font-style=\"italic\" ";
            } else if (SameText(element.text, "fsUnderline")) {
                style += "text-decoration=\"underline\" ";
            }
        }
    }
    // Font.Height is in pixels and wins over Font.Size, which is in points and is converted at 96
    // dpi: 9 points give 9 * 96 / 72 = 12 pixels. Only the magnitude counts, so a height of -11
    // and one of 11 both give 11.
    double size = 0;
    if (const TFormValue* height = NumericProperty(object, "Font.Height")) {
        size = std::abs(height->number);
    } else if (const TFormValue* points = NumericProperty(object, "Font.Size")) {
        size = std::abs(points->number) * 96 / 72;
    }
    // Zero stands for no size found. The range also drops absurd sizes and infinities, and NaN as
    // well, since both comparisons are false for it.
    if (size >= 4 && size <= 200) {
        style += "font-size=\"";
        AppendNumber(style, size);
        style += "\" ";
    }
    if (!style.empty()) {
        // Each attribute above was added with a trailing blank; this removes the last one.
        style.pop_back();
    }
    return style;
}

// The control's own colour, from Color or else from Fill.Color, or the fallback when FormColor
// cannot read it. A Color that is present but unreadable leads straight to the fallback;
// Fill.Color is then not consulted.
std::string TSvgWriter::Fill(const TFormObject& object, std::string_view fallback) const
{
    const TFormValue* color = object.Find("Color");
    color = color != nullptr ? color : object.Find("Fill.Color");
    std::string rgb = color != nullptr ? FormColor(*color) : std::string();
    return rgb.empty() ? std::string(fallback) : rgb;
}

// Writes the caption centred vertically in the control, either centred horizontally or, for any
// other anchor, 3 pixels from the left edge.
void TSvgWriter::Caption(const TLaidOutControl& c, std::string_view anchor)
{
    const std::string text = StripAccelerator(c.caption);
    const std::string style = TextStyle(Object(c));
    const double y = c.bounds.y + (c.bounds.h - kLineHeight) / 2 + kBaseline;
    if (anchor == "middle") {
        Text(c.bounds.x + c.bounds.w / 2, y, text, "text-anchor=\"middle\"" + (style.empty() ? "" : " " + style));
    } else {
        Text(c.bounds.x + 3, y, text, style);
    }
}

// Draws only the rows that fit, since nothing clips the text to the control. With a height of 89,
// (89 - 2) / 13 = 6.69, so six rows are drawn.
void TSvgWriter::Lines(const TFormRect& r, const std::vector<std::string_view>& lines, const std::string& style)
{
    // The inner max matters: converting a negative double to an unsigned type is undefined, and a
    // control less than 2 pixels high would produce one.
    const std::size_t fit = std::min(kMaxTextLines, static_cast<std::size_t>(std::max(0.0, (r.h - 2) / kLineHeight)));
    for (std::size_t i = 0; i < lines.size() && i < fit; ++i) {
        Text(r.x + 3, r.y + 2 + static_cast<double>(i) * kLineHeight + kBaseline, lines[i], style);
    }
}

// Draws a 13 by 13 mark whose top left corner is (x, y): a circle for a radio button, else a box.
// The caller places the text beside it.
void TSvgWriter::Check(const TLaidOutControl& c, bool radio, bool checked, double x, double y)
{
    if (radio) {
        m_out += "<circle cx=\"";
        AppendNumber(m_out, x + 6.5);
        m_out += "\" cy=\"";
        AppendNumber(m_out, y + 6.5);
        m_out += "\" r=\"6\" fill=\"#ffffff\" stroke=\"#333333\"/>\n";
        if (checked) {
            m_out += "<circle cx=\"";
            AppendNumber(m_out, x + 6.5);
            m_out += "\" cy=\"";
            AppendNumber(m_out, y + 6.5);
            m_out += "\" r=\"3\" fill=\"#333333\"/>\n";
        }
        return;
    }
    Rect({x, y, 13, 13}, "fill=\"#ffffff\" stroke=\"#333333\"");
    if (checked) {
        m_out += "<polyline points=\"";
        AppendNumber(m_out, x + 3);
        m_out += ',';
        AppendNumber(m_out, y + 6.5);
        m_out += ' ';
        AppendNumber(m_out, x + 5.5);
        m_out += ',';
        AppendNumber(m_out, y + 9.5);
        m_out += ' ';
        AppendNumber(m_out, x + 10);
        m_out += ',';
        AppendNumber(m_out, y + 3.5);
        m_out += "\" fill=\"none\" stroke=\"#333333\" stroke-width=\"2\"/>\n";
    }
    (void)c;
}

// The layout keeps the tabs of all page controls in one list, and each names its owner by index in
// controls. That is why this takes the index and not the control itself.
void TSvgWriter::Tabs(std::size_t control)
{
    for (const TFormTab& tab : m_layout.tabs) {
        if (tab.control != static_cast<int>(control)) {
            continue;
        }
        Rect(tab.rect, tab.active ? "fill=\"#ffffff\" stroke=\"#adadad\"" : "fill=\"#f0f0f0\" stroke=\"#d9d9d9\"");
        Text(tab.rect.x + 8, tab.rect.y + (tab.rect.h - kLineHeight) / 2 + kBaseline, StripAccelerator(tab.caption));
    }
}

// Draws the shaded fixed cells and then the grid lines over them; Control has already painted the
// background. Cells are not drawn beyond the control's edges, and the grid ends early when its
// rows or columns do not fill it.
void TSvgWriter::Grid(const TLaidOutControl& c)
{
    const TFormObject& object = Object(c);
    // At least one pixel, so that a zero or negative size in the file cannot put all the lines in
    // one place or send them backwards.
    const double colWidth = std::max(1.0, NumberProperty(object, "DefaultColWidth", 64));
    const double rowHeight = std::max(1.0, NumberProperty(object, "DefaultRowHeight", 24));
    const double cols = std::clamp(NumberProperty(object, "ColCount", 5), 0.0, static_cast<double>(kMaxGridLines));
    const double rows = std::clamp(NumberProperty(object, "RowCount", 5), 0.0, static_cast<double>(kMaxGridLines));
    // Clamped to cols, which must already be computed and not negative: std::clamp requires its
    // lower bound not to exceed the upper one.
    const double fixedCols = std::clamp(NumberProperty(object, "FixedCols", 1), 0.0, cols);
    const double fixedRows = std::clamp(NumberProperty(object, "FixedRows", 1), 0.0, rows);
    const TFormRect& r = c.bounds;
    // The nearer of the control's edge and the end of the last column. Five columns of 64 need
    // 320, so in a grid 200 wide this is the control's edge, and the loop below draws lines at 64,
    // 128 and 192 only.
    const double right = std::min(r.Right(), r.x + cols * colWidth);
    const double bottom = std::min(r.Bottom(), r.y + rows * rowHeight);
    if (fixedRows > 0) {
        Rect({r.x, r.y, right - r.x, std::min(bottom - r.y, fixedRows * rowHeight)}, "fill=\"#f0f0f0\" stroke=\"none\"");
    }
    if (fixedCols > 0) {
        Rect({r.x, r.y, std::min(right - r.x, fixedCols * colWidth), bottom - r.y}, "fill=\"#f0f0f0\" stroke=\"none\"");
    }
    for (double i = 1; i <= cols && r.x + i * colWidth <= right; ++i) {
        Line(r.x + i * colWidth, r.y, r.x + i * colWidth, bottom, "stroke=\"#c0c0c0\"");
    }
    for (double i = 1; i <= rows && r.y + i * rowHeight <= bottom; ++i) {
        Line(r.x, r.y + i * rowHeight, right, r.y + i * rowHeight, "stroke=\"#c0c0c0\"");
    }
}

// Draws either one simple text or the texts of the panels side by side. The simple form is used
// when SimplePanel is set, and also when there is no Panels collection to walk.
void TSvgWriter::StatusBar(const TLaidOutControl& c)
{
    const TFormObject& object = Object(c);
    const TFormRect& r = c.bounds;
    const double baseline = r.y + (r.h - kLineHeight) / 2 + kBaseline;
    const TFormValue* panels = object.Find("Panels");
    if (FlagProperty(object, "SimplePanel", false) || panels == nullptr || panels->kind != TFormValueKind::vkCollection) {
        const TFormValue* simple = object.Find("SimpleText");
        Text(r.x + 4, baseline, simple != nullptr ? std::string_view(simple->text) : std::string_view());
        return;
    }
    double x = r.x;
    for (const TFormItem& item : panels->items) {
        // The width of a panel whose Width is not in the file.
        double width = 50;
        std::string_view text;
        for (const TFormProperty& property : item.properties) {
            // The finite test has to come before the clamp: std::clamp passes NaN through, and x
            // would stay NaN for all the panels that follow.
            if (SameText(property.name, "Width") && std::isfinite(property.value.number)) {
                width = std::clamp(property.value.number, 0.0, kMaxFormExtent);
            } else if (SameText(property.name, "Text") && property.value.kind == TFormValueKind::vkString) {
                text = property.value.text;
            }
        }
        // Panels that start beyond the right edge are not drawn. Panels of 100 and 50 in a bar 300
        // wide at x = 0 put their texts at 4 and 104 and their dividers at 100 and 150.
        if (x >= r.Right()) {
            break;
        }
        Text(x + 4, baseline, text);
        x += width;
        if (x < r.Right()) {
            Line(x, r.y + 2, x, r.Bottom() - 2, "stroke=\"#c0c0c0\"");
        }
    }
}

void TSvgWriter::RadioGroup(const TLaidOutControl& c)
{
    const TFormObject& object = Object(c);
    const std::vector<std::string_view> items = StringsProperty(object, "Items");
    if (items.empty()) {
        return;
    }
    // Clamped to at least 1 because it divides both the item count and the width below.
    const double columns = std::clamp(NumberProperty(object, "Columns", 1), 1.0, 16.0);
    const double index = NumberProperty(object, "ItemIndex", -1);
    // Items fill the columns from top to bottom. Five items in two columns give ceil(2.5) = 3 per
    // column, so items 0 to 2 stand in the first and 3 and 4 in the second. With items not empty
    // this is at least 1, which the division and remainder in the loop depend on.
    const auto perColumn = static_cast<std::size_t>(std::ceil(static_cast<double>(items.size()) / columns));
    // Leaves 8 pixels free at each side, 18 above for the caption and 6 below.
    const TFormRect area = {c.bounds.x + 8, c.bounds.y + 18, c.bounds.w - 16, c.bounds.h - 24};
    // Rows share the height evenly but never get closer than 15 pixels, so in a group that is too
    // low the last items run over its bottom edge instead of over each other.
    const double rowHeight = std::max(kLineHeight + 2, area.h / static_cast<double>(std::max<std::size_t>(perColumn, 1)));
    const double columnWidth = area.w / columns;
    const bool radio = !SameText(object.className, "TCheckGroup");
    for (std::size_t i = 0; i < items.size() && i < kMaxTextLines; ++i) {
        const double x = area.x + static_cast<double>(i / perColumn) * columnWidth;
        const double y = area.y + static_cast<double>(i % perColumn) * rowHeight + (rowHeight - 13) / 2;
        // ItemIndex is compared as a number, so the default of -1, or any index out of range,
        // simply matches no item.
        Check(c, radio, static_cast<double>(i) == index, x, y);
        Text(x + 18, y + kBaseline, StripAccelerator(items[i]));
    }
}

// Draws the root. Without a window it is a plain filled area; otherwise frame, title, buttons and
// menu bar come first and the client area last. The form's colour fills only the client area,
// while the title and menu stay white.
void TSvgWriter::Window(const TLaidOutControl& c)
{
    const TFormObject& object = Object(c);
    if (!m_layout.window) {
        Rect(c.bounds, "fill=\"" + Fill(object, "#f0f0f0") + "\" stroke=\"#a0a0a0\"");
        return;
    }
    Rect(c.bounds, "fill=\"#ffffff\" stroke=\"#4a4a4a\"");
    const TFormRect& title = m_layout.titleBar;
    Text(title.x + 8, title.y + (title.h - kLineHeight) / 2 + kBaseline, m_layout.title, "font-size=\"12\"");
    // Three buttons, each 30 pixels wide, at the right end of the title bar. With a bar from 0 to
    // 400 they start at 310 and their 10-pixel glyphs at 320, 350 and 380. A bar too narrow for
    // all three gets none.
    const double buttons = title.Right() - 3 * 30;
    if (buttons > title.x) {
        m_out += "<path d=\"M";
        for (int i = 0; i < 3; ++i) {
            const double x = buttons + i * 30 + 10;
            const double y = title.y + title.h / 2;
            if (i > 0) {
                m_out += " M";
            }
            AppendNumber(m_out, x);
            m_out += ',';
            // The first glyph is a horizontal stroke at mid-height. The other two are 10 pixels
            // high, so they start 5 higher to be centred on the same line.
            AppendNumber(m_out, i == 0 ? y : y - 5);
            m_out += ' ';
            m_out += i == 1 ? "h10 v10 h-10 z" : i == 0 ? "h10" : "l10,10 m0,-10 l-10,10";
        }
        m_out += "\" fill=\"none\" stroke=\"#333333\"/>\n";
    }
    if (m_layout.menuBar.h > 0) {
        Rect(m_layout.menuBar, "fill=\"#ffffff\" stroke=\"none\"");
        for (const TFormMenuItem& item : m_layout.menu) {
            Text(item.rect.x + 7, item.rect.y + (item.rect.h - kLineHeight) / 2 + kBaseline, item.caption);
        }
    }
    Rect(m_layout.clientArea, "fill=\"" + Fill(object, "#f0f0f0") + "\" stroke=\"none\"");
}

// Draws one control without its children, into the group that Run has just opened. Apart from the
// separator, each kind puts a rectangle with its full bounds in the group, unpainted where the
// kind has no surface of its own.
void TSvgWriter::Control(std::size_t index)
{
    const TLaidOutControl& c = m_layout.controls[index];
    const TFormObject& object = Object(c);
    const TFormRect& r = c.bounds;
    const std::string style = TextStyle(object);
    const std::string text = StripAccelerator(c.caption);
    // The baseline for one line of text centred in the control's height, computed only by the
    // kinds that need it.
    const auto captionY = [&] { return r.y + (r.h - kLineHeight) / 2 + kBaseline; };
    switch (c.kind) {
    case TControlKind::ckForm:
        Window(c);
        break;
    case TControlKind::ckButton:
        Rect(r, "fill=\"" + Fill(object, "#e1e1e1") + "\" stroke=\"#adadad\" rx=\"2\"");
        Caption(c, "middle");
        break;
    case TControlKind::ckLabel: {
        // A background is painted only when the file says Transparent = False and also gives a
        // Color; a label that says nothing about it lets its parent show through.
        const bool transparent = FlagProperty(object, "Transparent", true) || object.Find("Color") == nullptr;
        Rect(r, transparent ? std::string("fill=\"none\" stroke=\"none\"") : "fill=\"" + Fill(object, "none") + "\" stroke=\"none\"");
        const std::string_view alignment = IdentProperty(object, "Alignment");
        if (SameText(alignment, "taCenter")) {
            Text(r.x + r.w / 2, r.y + kBaseline, text, "text-anchor=\"middle\"" + (style.empty() ? "" : " " + style));
        } else if (SameText(alignment, "taRightJustify")) {
            Text(r.Right(), r.y + kBaseline, text, "text-anchor=\"end\"" + (style.empty() ? "" : " " + style));
        } else {
            Text(r.x, r.y + kBaseline, text, style);
        }
        break;
    }
    case TControlKind::ckEdit: {
        Rect(r, "fill=\"" + Fill(object, "#ffffff") + "\" stroke=\"#7a7a7a\"");
        // Read from the object rather than from the laid-out caption, because an ampersand in an
        // edit's text is a plain character and must not be stripped.
        const TFormValue* value = object.Find("Text");
        Text(r.x + 3, captionY(), value != nullptr ? std::string_view(value->text) : std::string_view(), style);
        break;
    }
    case TControlKind::ckMemo:
        Rect(r, "fill=\"" + Fill(object, "#ffffff") + "\" stroke=\"#7a7a7a\"");
        Lines(r, StringsProperty(object, "Lines"), style);
        break;
    case TControlKind::ckCheckBox:
    case TControlKind::ckRadioButton: {
        Rect(r, "fill=\"none\" stroke=\"none\"");
        // The state has several spellings: Checked, FireMonkey's IsChecked, and State with
        // cbChecked. Any other State, a grayed one included, is drawn as unchecked.
        const bool checked = FlagProperty(object, "Checked", false) || FlagProperty(object, "IsChecked", false) ||
                             SameText(IdentProperty(object, "State"), "cbChecked");
        Check(c, c.kind == TControlKind::ckRadioButton, checked, r.x, r.y + (r.h - 13) / 2);
        Text(r.x + 17, captionY(), text, style);
        break;
    }
    case TControlKind::ckComboBox: {
        Rect(r, "fill=\"" + Fill(object, "#ffffff") + "\" stroke=\"#7a7a7a\"");
        const std::vector<std::string_view> items = StringsProperty(object, "Items");
        const double index = NumberProperty(object, "ItemIndex", -1);
        const TFormValue* value = object.Find("Text");
        std::string_view shown = value != nullptr ? std::string_view(value->text) : std::string_view();
        // The selected item takes precedence over Text. The range is checked on the double before
        // the cast, so -1 or an index past the end keeps the Text value.
        if (index >= 0 && index < static_cast<double>(items.size())) {
            shown = items[static_cast<std::size_t>(index)];
        }
        Text(r.x + 3, captionY(), shown, style);
        // Drawn after the text so that the arrow button covers the end of a long one. A box no
        // wider than the button goes without it.
        if (r.w > 17) {
            Rect({r.Right() - 17, r.y, 17, r.h}, "fill=\"#f0f0f0\" stroke=\"#7a7a7a\"");
            const double cx = r.Right() - 8.5;
            const double cy = r.y + r.h / 2;
            m_out += "<path d=\"M";
            AppendNumber(m_out, cx - 4);
            m_out += ',';
            AppendNumber(m_out, cy - 2);
            m_out += " l4,4 l4,-4\" fill=\"none\" stroke=\"#333333\"/>\n";
        }
        break;
    }
    case TControlKind::ckListBox:
        Rect(r, "fill=\"" + Fill(object, "#ffffff") + "\" stroke=\"#7a7a7a\"");
        Lines(r, StringsProperty(object, "Items"), style);
        break;
    case TControlKind::ckGroupBox:
    case TControlKind::ckRadioGroup:
        Rect(r, "fill=\"none\" stroke=\"none\"");
        // The frame starts 6 pixels down, about half a caption line, so that its top edge runs
        // through the middle of the caption as group boxes show it.
        Rect({r.x, r.y + 6, r.w, std::max(0.0, r.h - 6)}, "fill=\"none\" stroke=\"#dcdcdc\"");
        if (!text.empty()) {
            // A patch in the background colour interrupts the frame behind the caption. It is 6
            // pixels wider than the estimated text, which starts 3 pixels inside it. It must come
            // after the frame and before the text.
            Rect({r.x + 6, r.y, TextWidth(text) + 6, kLineHeight}, "fill=\"" + Fill(object, "#f0f0f0") + "\" stroke=\"none\"");
            Text(r.x + 9, r.y + kBaseline - 1, text, style);
        }
        if (c.kind == TControlKind::ckRadioGroup) {
            RadioGroup(c);
        }
        break;
    case TControlKind::ckPanel: {
        // FireMonkey's TLayout only arranges its children, so it gets neither border nor fill
        // unless the file gives it a colour.
        const bool flat = SameText(IdentProperty(object, "BevelOuter"), "bvNone") || SameText(object.className, "TLayout");
        Rect(r, "fill=\"" + Fill(object, SameText(object.className, "TLayout") ? "none" : "#f0f0f0") + "\" stroke=\"" +
                    (flat ? "none" : "#a0a0a0") + "\"");
        if (FlagProperty(object, "ShowCaption", true)) {
            Caption(c, "middle");
        }
        break;
    }
    case TControlKind::ckPageControl:
    case TControlKind::ckTabControl:
        Rect(r, "fill=\"none\" stroke=\"none\"");
        // The top 22 pixels are left to the tabs, whose rectangles come from the layout. The pages
        // are controls of their own, and Run draws them afterwards, on top of this body.
        Rect({r.x, r.y + 22, r.w, std::max(0.0, r.h - 22)}, "fill=\"#ffffff\" stroke=\"#adadad\"");
        Tabs(index);
        break;
    case TControlKind::ckTabSheet:
        Rect(r, "fill=\"" + Fill(object, "#ffffff") + "\" stroke=\"none\"");
        break;
    case TControlKind::ckStatusBar:
        Rect(r, "fill=\"#f0f0f0\" stroke=\"#d7d7d7\"");
        StatusBar(c);
        break;
    case TControlKind::ckToolBar:
        Rect(r, "fill=\"" + Fill(object, "#f0f0f0") + "\" stroke=\"#d7d7d7\"");
        break;
    case TControlKind::ckGrid:
        Rect(r, "fill=\"" + Fill(object, "#ffffff") + "\" stroke=\"#7a7a7a\"");
        Grid(c);
        break;
    case TControlKind::ckImage:
        Rect(r, "fill=\"#fafafa\" stroke=\"#b0b0b0\" stroke-dasharray=\"3 2\"");
        Line(r.x, r.y, r.Right(), r.Bottom(), "stroke=\"#d0d0d0\"");
        Line(r.x, r.Bottom(), r.Right(), r.y, "stroke=\"#d0d0d0\"");
        break;
    case TControlKind::ckShape: {
        Rect(r, "fill=\"none\" stroke=\"none\"");
        const TFormValue* brush = object.Find("Brush.Color");
        // Brush.Color comes first, then what Fill finds, then white. The outline is black in
        // either shape.
        std::string fill = brush != nullptr ? FormColor(*brush) : std::string();
        fill = fill.empty() ? Fill(object, "#ffffff") : fill;
        const std::string_view shape = IdentProperty(object, "Shape");
        const bool round = SameText(shape, "stCircle") || SameText(shape, "stEllipse") ||
                           SameText(object.className, "TCircle") || SameText(object.className, "TEllipse");
        if (round) {
            m_out += "<ellipse cx=\"";
            AppendNumber(m_out, r.x + r.w / 2);
            m_out += "\" cy=\"";
            AppendNumber(m_out, r.y + r.h / 2);
            m_out += "\" rx=\"";
            AppendNumber(m_out, r.w / 2);
            m_out += "\" ry=\"";
            AppendNumber(m_out, r.h / 2);
            m_out += "\" fill=\"" + fill + "\" stroke=\"#000000\"/>\n";
        } else {
            Rect(r, "fill=\"" + fill + "\" stroke=\"#000000\"");
        }
        break;
    }
    case TControlKind::ckSplitter:
        Rect(r, "fill=\"#e6e6e6\" stroke=\"none\"");
        break;
    case TControlKind::ckScrollBox:
        Rect(r, "fill=\"" + Fill(object, "#f0f0f0") + "\" stroke=\"#828790\"");
        break;
    case TControlKind::ckProgressBar: {
        Rect(r, "fill=\"#e6e6e6\" stroke=\"#bcbcbc\"");
        const double max = NumberProperty(object, "Max", 100);
        const double position = NumberProperty(object, "Position", 0);
        // Guards the division as well: with Max or Position at zero or below, no bar is drawn.
        // Position 50 of 100 in a bar 152 wide fills (152 - 2) * 0.5 = 75 pixels; a position
        // beyond Max fills the inside and no more.
        if (max > 0 && position > 0) {
            Rect({r.x + 1, r.y + 1, std::max(0.0, (r.w - 2) * std::min(1.0, position / max)), std::max(0.0, r.h - 2)},
                 "fill=\"#06b025\" stroke=\"none\"");
        }
        break;
    }
    case TControlKind::ckTrackBar:
        Rect(r, "fill=\"none\" stroke=\"none\"");
        Line(r.x + 8, r.y + r.h / 2, r.Right() - 8, r.y + r.h / 2, "stroke=\"#a0a0a0\" stroke-width=\"3\"");
        break;
    case TControlKind::ckScrollBar:
        Rect(r, "fill=\"#f0f0f0\" stroke=\"#d0d0d0\"");
        break;
    case TControlKind::ckListView:
    case TControlKind::ckTreeView:
        Rect(r, "fill=\"" + Fill(object, "#ffffff") + "\" stroke=\"#828790\"");
        break;
    case TControlKind::ckBevel:
        Rect(r, "fill=\"none\" stroke=\"#a0a0a0\"");
        break;
    case TControlKind::ckSeparator:
        // The file's kind does not tell the direction, so the longer side does: a separator at
        // least as high as it is wide is vertical.
        if (r.w <= r.h) {
            Line(r.x + r.w / 2, r.y + 2, r.x + r.w / 2, r.Bottom() - 2, "stroke=\"#a0a0a0\"");
        } else {
            Line(r.x + 2, r.y + r.h / 2, r.Right() - 2, r.y + r.h / 2, "stroke=\"#a0a0a0\"");
        }
        break;
    case TControlKind::ckNonVisual: {
        Rect(r, "fill=\"#ffffff\" stroke=\"#7a7a7a\"");
        const std::string_view className = object.className;
        // Drops the leading T of the class name, so TTimer is shown as "Tim". A name that is just
        // "T" keeps it, or nothing would be left to show.
        const std::string_view afterT = className.substr(className.size() > 1 && (className[0] == 'T') ? 1 : 0);
        // Three characters, not bytes: a cut inside a UTF-8 sequence is no XML.
        std::size_t end = 0;
        for (int count = 0; count < 3 && end < afterT.size(); ++count) {
            Utf8::Next(afterT, end);
        }
        const std::string_view shortName = afterT.substr(0, end);
        Text(r.x + r.w / 2, r.y + r.h / 2 + 4, shortName, "text-anchor=\"middle\" font-size=\"9\" fill=\"#555555\"");
        // The name goes below the icon, outside its bounds. Run makes the picture taller than the
        // form so that the label of an icon at the bottom edge still fits.
        Text(r.x + r.w / 2, r.Bottom() + 11, object.name, "text-anchor=\"middle\" font-size=\"9\"");
        break;
    }
    case TControlKind::ckOther:
        Rect(r, "fill=\"#fafafa\" stroke=\"#909090\" stroke-dasharray=\"4 2\"");
        Text(r.x + 3, r.y + kBaseline, object.name + (object.name.empty() ? "" : ": ") + object.className,
             "font-size=\"10\" fill=\"#555555\"");
        break;
    }
}

// Writes the whole document: the svg element with the text defaults, one nested group per control,
// and the closing tags. It counts on the layout listing parents before children and on the depths
// it recorded.
std::string TSvgWriter::Run()
{
    // The root's rectangle is the size of the page. Without any controls the picture is 1 by 14
    // pixels and holds no groups, but is still a complete document.
    const TFormRect page = m_layout.controls.empty() ? TFormRect{0, 0, 0, 0} : m_layout.controls.front().bounds;
    // Icon labels hang below their icons; leave room for them at the bottom.
    const double width = std::max(1.0, page.w);
    const double height = std::max(1.0, page.h + 14);
    m_out += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"";
    AppendNumber(m_out, width);
    m_out += "\" height=\"";
    AppendNumber(m_out, height);
    m_out += "\" viewBox=\"0 0 ";
    AppendNumber(m_out, width);
    m_out += ' ';
    AppendNumber(m_out, height);
    m_out += "\" font-family=\"Segoe UI, Tahoma, DejaVu Sans, sans-serif\" font-size=\"11\" fill=\"#000000\">\n";
    std::set<std::string> used;
    std::vector<int> open; // depths of the groups still open
    // Non-visual icons come last so that they lie on top, as a designer shows them.
    std::vector<std::size_t> order;
    order.reserve(m_layout.controls.size());
    for (std::size_t i = 0; i < m_layout.controls.size(); ++i) {
        if (m_layout.controls[i].kind != TControlKind::ckNonVisual) {
            order.push_back(i);
        }
    }
    for (std::size_t i = 0; i < m_layout.controls.size(); ++i) {
        if (m_layout.controls[i].kind == TControlKind::ckNonVisual) {
            order.push_back(i);
        }
    }
    for (const std::size_t i : order) {
        const TLaidOutControl& c = m_layout.controls[i];
        // Icons count as children of the root whatever their parent is. By the time they are drawn
        // their parents' groups are closed, and an icon owned by something on an inactive page
        // must not be hidden with that page.
        const int depth = c.kind == TControlKind::ckNonVisual ? 1 : c.depth;
        // Closes the groups that cannot contain this control: its siblings and anything deeper.
        // With depths 0, 1, 2, 1 the fourth control closes the third and the second, and opens
        // inside the root's group.
        while (!open.empty() && open.back() >= depth) {
            m_out += "</g>\n";
            open.pop_back();
        }
        const TFormObject& object = Object(c);
        m_out += "<g id=\"";
        // Written without escaping, since ControlId leaves only ASCII letters, digits, '_', '-'
        // and '.'. The class name comes from the file as it is and has to be escaped.
        m_out += ControlId(object, used);
        m_out += "\" data-class=\"";
        AppendEscaped(m_out, object.className);
        m_out += "\" data-kind=\"";
        m_out += ControlKindName(c.kind);
        m_out += '"';
        // Controls with Visible = False are drawn faded and dashed instead of being left out, so
        // that they can still be seen in the design. Group opacity multiplies, so one inside
        // another comes out fainter still.
        if (!c.visible) {
            m_out += " data-visible=\"false\" opacity=\"0.5\" stroke-dasharray=\"4 2\"";
        }
        // Hides an inactive page by its group, which takes everything in it along. Only the
        // outermost hidden page is marked; a page whose parent is already not shown is covered by
        // that ancestor's group, so showing the outer group again does not need the inner ones
        // changed for that reason.
        const bool pageHidden = c.kind == TControlKind::ckTabSheet && !c.shown &&
                                (c.parent < 0 || m_layout.controls[static_cast<std::size_t>(c.parent)].shown);
        if (pageHidden) {
            m_out += " display=\"none\"";
        }
        m_out += ">\n";
        open.push_back(depth);
        Control(i);
    }
    while (!open.empty()) {
        m_out += "</g>\n";
        open.pop_back();
    }
    m_out += "</svg>\n";
    // A member is not moved implicitly on return, so without std::move the whole text would be
    // copied. It leaves m_out without its content, hence one Run per writer.
    return std::move(m_out);
}

} // namespace

// Converts a colour value to "#rrggbb". An empty string means no usable colour, whether the value
// is of another kind, malformed or an unknown name, and callers then put in their own default.
std::string FormColor(const TFormValue& value)
{
    std::string_view text = value.text;
    if (value.kind == TFormValueKind::vkInteger) {
        if (value.integer < 0 || value.integer > 0xFFFFFF) {
            return {}; // system colours by number and clNone/clDefault
        }
        // The integer holds red in its lowest byte and blue in its highest, the reverse of SVG.
        // 0x804020 therefore becomes "#204080", and 255 is pure red, "#ff0000".
        const auto bgr = static_cast<std::uint32_t>(value.integer);
        char buffer[8];
        static constexpr char kHex[] = "0123456789abcdef";
        const std::uint32_t rgb = ((bgr & 0xFF) << 16) | (bgr & 0xFF00) | ((bgr >> 16) & 0xFF);
        buffer[0] = '#';
        for (int i = 0; i < 6; ++i) {
            // Takes the digits from the top down: the shift runs from 20 for the first to 0 for
            // the sixth.
            buffer[1 + i] = kHex[(rgb >> (20 - 4 * i)) & 0xF];
        }
        // The buffer has no terminating zero, so the length must be given.
        return std::string(buffer, 7);
    }
    if (value.kind != TFormValueKind::vkIdent) {
        return {};
    }
    // FireMonkey writes ARGB as "xAARRGGBB".
    if (text.size() == 9 && (text[0] == 'x' || text[0] == 'X')) {
        std::string rgb = "#";
        // Skips the "x" and the two alpha digits; transparency is dropped, so "xFF1E90FF" gives
        // "#1e90ff". A non-hexadecimal character in the remaining six rejects the whole value.
        for (const char c : text.substr(3)) {
            const bool hex = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
            if (!hex) {
                return {};
            }
            rgb += static_cast<char>(c >= 'A' && c <= 'F' ? c + ('a' - 'A') : c);
        }
        return rgb;
    }
    if (text.size() > 3 && SameText(text.substr(0, 3), "cla")) {
        text.remove_prefix(3);
    } else if (text.size() > 2 && SameText(text.substr(0, 2), "cl")) {
        text.remove_prefix(2);
    } else {
        return {};
    }
    for (const TNamedColor& color : kColors) {
        if (SameText(color.name, text)) {
            return std::string(color.rgb);
        }
    }
    return {};
}

// The layout must come from LayOutForm on this same file, since its controls refer to the file's
// objects by index. Neither argument is needed once the call has returned.
std::string WriteFormSvg(const TFormFile& file, const TFormLayout& layout)
{
    return TSvgWriter(file, layout).Run();
}
