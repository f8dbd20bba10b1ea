// Painting a laid-out form with QStyle: title bar, menu bar, and every control clipped to its rectangle.
#include "view/FormPainter.h"

#include "forms/FormImageData.h"
#include "forms/FormProperties.h"
#include "forms/FormSvgWriter.h"
#include "view/FormImage.h"

#include <QApplication>
#include <QIcon>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QStyle>
#include <QStyleOption>
#include <qdrawutil.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// The row pitch for memo and list lines, and with 4 added the least height of a radio group row.
// It does not follow the control's font.
constexpr int kLineHeight = 13;
// Bounds the work on one control: text lines and radio items past this count are left out.
constexpr std::size_t kMaxTextLines = 200;
// Caps rows and columns alike, so a huge ColCount or RowCount from the file cannot make the
// drawing loops long. It is a double because the counts are read as doubles.
constexpr double kMaxGridLines = 200;
// The strip above a tab control's page frame. The tabs' own rectangles come from the layout, so
// this height has to agree with them, or tabs and frame would part or overlap.
constexpr int kTabHeight = 22;
// An image that is there but cannot be drawn is crossed out in this colour; an empty one dashed.
constexpr QRgb kBrokenImage = 0xffc80000;
// Side of the square that stands in for a glyph that did not decode; such a glyph has no size of
// its own.
constexpr int kBrokenGlyphSize = 16;

// A negative width or height becomes 0, which gives an empty rectangle instead of an inverted one;
// Run then drops the control by its empty clip.
QRectF ToQt(const TFormRect& r) { return {r.x, r.y, std::max(0.0, r.w), std::max(0.0, r.h)}; }

// Styles draw on whole pixels; the layout's fractions (FireMonkey) are rounded here.
QRect Whole(const TFormRect& r) { return ToQt(r).toRect(); }

// The length is passed along because a string_view need not end in a zero byte.
QString Utf8Text(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

// An invalid QColor stands for "not set": it comes back for a missing property and for a value
// FormColor gives no text for. Callers test isValid and choose their own fallback.
QColor ColorOf(const TFormValue* value)
{
    if (value == nullptr) {
        return {};
    }
    const std::string rgb = FormColor(*value);
    return rgb.empty() ? QColor() : QColor(QString::fromLatin1(rgb.c_str()));
}

// Lives for one paint. It keeps references to the painter, style, tree, layout and options, so all
// of them must outlive it. Run is the entry point: it walks the controls and calls Control for
// each one to be drawn, and Control hands the larger kinds to the methods below. Those change pen,
// brush and font freely, since Run saves and restores the painter around each control.
class TPainter {
public:
    TPainter(QPainter& painter, QStyle& style, const TFormTree& tree, const TFormLayout& layout,
             const TFormPaintOptions& options)
        : m_p(painter), m_style(style), m_tree(tree), m_layout(layout), m_options(options),
          m_palette(QApplication::palette())
    {
        // A pixel size, not a point size, keeps text in step with the form's pixel coordinates
        // whatever the screen's resolution.
        m_baseFont = QApplication::font();
        m_baseFont.setPixelSize(kFormFontPixels);
    }

    void Run();

private:
    // There is no range check: c.object must be a valid index into the tree's objects.
    const TFormObject& Object(const TLaidOutControl& c) const { return m_tree.objects[static_cast<std::size_t>(c.object)]; }

    QFont FontOf(const TFormObject& object) const;
    QColor TextColor(const TFormObject& object) const;
    QColor Fill(const TFormObject& object) const;
    // The application's palette with the control's colours where the file sets them.
    QPalette PaletteOf(const TFormObject& object) const;
    // Fills the fields that all style options share. It assigns state and palette outright, so
    // call it first and add further state flags with |= afterwards.
    template <typename TOption> void Prepare(TOption& option, const QRect& rect, const TFormObject& object) const;

    void Window(const TLaidOutControl& c);
    void Control(std::size_t index);
    void Text(const QRectF& r, const QString& text, int flags, const TFormObject& object);
    // Draws rows from the top of r; selected is the index of the highlighted row, or -1 for none.
    void Lines(const QRect& r, const std::vector<std::string_view>& lines, const TFormObject& object, int selected);
    void EditFrame(const QRect& r, const TFormObject& object);
    void Check(const QRect& r, bool radio, bool checked, const QString& text, const TFormObject& object);
    // Takes the control's index, not the control, because the layout's tabs name their owner by
    // index.
    void Tabs(std::size_t control);
    void Grid(const TLaidOutControl& c);
    void StatusBar(const TLaidOutControl& c);
    void RadioGroup(const TLaidOutControl& c);
    void Shape(const TLaidOutControl& c);
    void Icon(const TLaidOutControl& c);
    void Image(const TLaidOutControl& c);
    // The first cell of a button's glyph, null when it has none; a broken glyph is a crossed box.
    QImage Glyph(const TFormObject& object) const;
    void Labelled(const TLaidOutControl& c);
    void SelectionFrame();

    QPainter& m_p;
    QStyle& m_style;
    const TFormTree& m_tree;
    const TFormLayout& m_layout;
    const TFormPaintOptions& m_options;
    QPalette m_palette;
    QFont m_baseFont;
};

// Starts from the base font and overrides just what the object sets, so a missing or unusable
// property leaves the default in place.
QFont TPainter::FontOf(const TFormObject& object) const
{
    QFont font = m_baseFont;
    if (const TFormValue* name = object.Find("Font.Name"); name != nullptr && name->kind == TFormValueKind::vkString) {
        font.setFamily(Utf8Text(name->text)); // a font that is not installed falls back to a like one
    }
    // Zero means that no size was found; it fails the range test below and the base font's size
    // stays.
    double pixels = 0;
    // Font.Height wins over Font.Size when both are there. The VCL writes character heights as
    // negative numbers, so -11 means 11 pixels here.
    if (const TFormValue* height = NumericProperty(object, "Font.Height")) {
        pixels = std::abs(height->number);
    } else if (const TFormValue* points = NumericProperty(object, "Font.Size")) {
        // Points are turned into pixels at 96 to the inch, so 8 points give 10.67, which is
        // rounded to 11 below.
        pixels = std::abs(points->number) * 96 / 72;
    }
    // The test comes before the rounding, so NaN, infinity and absurd sizes never reach lround or
    // the cast.
    if (pixels >= 4 && pixels <= 200) {
        font.setPixelSize(static_cast<int>(std::lround(pixels)));
    }
    // The style is a set of names: each known one switches on its own trait, and unknown ones are
    // passed over.
    if (const TFormValue* style = object.Find("Font.Style")) {
        for (const TFormValue& element : style->elements) {
            if (SameText(element.text, "fsBold")) {
                font.setBold(true);
            } else if (SameText(element.text, "fsItalic")) {
                font.setItalic(true);
            } else if (SameText(element.text, "fsUnderline")) {
                font.setUnderline(true);
            } else if (SameText(element.text, "fsStrikeOut")) {
                font.setStrikeOut(true);
            }
        }
    }
    return font;
}

// Falls back to the palette's window text when Font.Color is missing or gives no colour.
QColor TPainter::TextColor(const TFormObject& object) const
{
    const QColor color = ColorOf(object.Find("Font.Color"));
    return color.isValid() ? color : m_palette.color(QPalette::WindowText);
}

// Color is looked up first and Fill.Color, FireMonkey's name for it, second. A Color that is
// present but yields no colour still ends the search, and the result is then invalid.
QColor TPainter::Fill(const TFormObject& object) const
{
    const TFormValue* color = object.Find("Color");
    return ColorOf(color != nullptr ? color : object.Find("Fill.Color"));
}

// One fill goes to three roles because styles read Button, Base or Window depending on the element
// they draw. Setting a role without naming a group changes it in every colour group, the disabled
// one included.
QPalette TPainter::PaletteOf(const TFormObject& object) const
{
    QPalette palette = m_palette;
    if (const QColor fill = Fill(object); fill.isValid()) {
        palette.setColor(QPalette::Button, fill);
        palette.setColor(QPalette::Base, fill);
        palette.setColor(QPalette::Window, fill);
    }
    if (const QColor text = ColorOf(object.Find("Font.Color")); text.isValid()) {
        palette.setColor(QPalette::ButtonText, text);
        palette.setColor(QPalette::Text, text);
        palette.setColor(QPalette::WindowText, text);
    }
    return palette;
}

template <typename TOption> void TPainter::Prepare(TOption& option, const QRect& rect, const TFormObject& object) const
{
    option.rect = rect;
    option.palette = PaletteOf(object);
    option.state = QStyle::State_Enabled;
    // A disabled control needs both steps: the state without State_Enabled tells the style, and
    // the colour group makes palette lookups that name no group return the disabled colours.
    if (!FlagProperty(object, "Enabled", true)) {
        option.state = QStyle::State_None;
        option.palette.setCurrentColorGroup(QPalette::Disabled);
    }
    option.direction = Qt::LeftToRight;
    // The option carries metrics but no font, so callers whose style element draws text must also
    // set the font on the painter.
    option.fontMetrics = QFontMetrics(FontOf(object));
}

// Draws text without the style's help. A disabled control takes the palette's disabled text colour
// and ignores its Font.Color. Font and pen stay set on the painter afterwards, so a caller that
// draws lines next must set its pen again.
void TPainter::Text(const QRectF& r, const QString& text, int flags, const TFormObject& object)
{
    if (text.isEmpty()) {
        return;
    }
    m_p.setFont(FontOf(object));
    m_p.setPen(FlagProperty(object, "Enabled", true) ? TextColor(object) : m_palette.color(QPalette::Disabled, QPalette::Text));
    m_p.drawText(r, flags, text);
}

void TPainter::Lines(const QRect& r, const std::vector<std::string_view>& lines, const TFormObject& object, int selected)
{
    // Counts the rows that fit, plus one that may be cut. A height of 60 gives 58 / 13 = 4, plus 1
    // = 5; the fifth row runs from 54 to 67 and the clip set by Run ends it at 60. The max keeps a
    // tiny height from going negative and turning into a huge unsigned number.
    const std::size_t fit = std::min<std::size_t>(kMaxTextLines, static_cast<std::size_t>(std::max(0, r.height() - 2) / kLineHeight + 1));
    for (std::size_t i = 0; i < lines.size() && i < fit; ++i) {
        const QRect line(r.x() + 2, r.y() + 2 + static_cast<int>(i) * kLineHeight, r.width() - 4, kLineHeight);
        if (static_cast<int>(i) == selected) {
            // The selected row is drawn here and not through Text, which would choose its own pen
            // and lose the highlighted text colour.
            m_p.fillRect(line, m_palette.color(QPalette::Highlight));
            m_p.setFont(FontOf(object));
            m_p.setPen(m_palette.color(QPalette::HighlightedText));
            m_p.drawText(line.adjusted(1, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, Utf8Text(lines[i]));
            continue;
        }
        Text(line.adjusted(1, 0, 0, 0), Utf8Text(lines[i]), Qt::AlignLeft | Qt::AlignVCenter, object);
    }
}

// The sunken box under edits, memos, lists, trees and grids. The background is filled first and
// the style's panel goes over it, so callers must draw their contents after this call.
void TPainter::EditFrame(const QRect& r, const TFormObject& object)
{
    QStyleOptionFrame frame;
    Prepare(frame, r, object);
    frame.lineWidth = m_style.pixelMetric(QStyle::PM_DefaultFrameWidth, &frame);
    frame.state |= QStyle::State_Sunken;
    m_p.fillRect(r, frame.palette.color(QPalette::Base));
    m_style.drawPrimitive(QStyle::PE_PanelLineEdit, &frame, &m_p);
}

// Serves single check boxes and radio buttons as well as each item of a radio group. In the latter
// case object is the whole group, so all items share its font, colours and enabled state.
void TPainter::Check(const QRect& r, bool radio, bool checked, const QString& text, const TFormObject& object)
{
    QStyleOptionButton option;
    Prepare(option, r, object);
    option.state |= checked ? QStyle::State_On : QStyle::State_Off;
    option.text = text;
    m_p.setFont(FontOf(object));
    m_style.drawControl(radio ? QStyle::CE_RadioButton : QStyle::CE_CheckBox, &option, &m_p);
}

// Draws the root. Without window dressing it is a plain filled rectangle; otherwise come the
// background, title bar, menu bar, client area and outline, in that order, so that the outline
// lies on top of the rest.
void TPainter::Window(const TLaidOutControl& c)
{
    const TFormObject& object = Object(c);
    const QColor fill = Fill(object);
    const QColor face = fill.isValid() ? fill : m_palette.color(QPalette::Window);
    if (!m_layout.window) {
        m_p.fillRect(ToQt(c.bounds), face);
        return;
    }
    // The area around the client part keeps the palette's colour; the form's own colour is laid
    // over the client area alone, further down.
    m_p.fillRect(ToQt(c.bounds), m_palette.color(QPalette::Window));
    QStyleOptionTitleBar title;
    Prepare(title, Whole(m_layout.titleBar), object);
    title.text = Utf8Text(m_layout.title);
    title.state |= QStyle::State_Active;
    title.titleBarState = Qt::WindowActive;
    title.titleBarFlags = Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
                          Qt::WindowCloseButtonHint;
    title.subControls = QStyle::SC_TitleBarLabel | QStyle::SC_TitleBarMinButton | QStyle::SC_TitleBarMaxButton |
                        QStyle::SC_TitleBarCloseButton;
    // The system menu spot is asked for only when an icon decodes, so a form without a usable one
    // has no system menu part in its title bar.
    if (const QImage icon = DecodeFormImage(FormImage(object, "Icon.Data")); !icon.isNull()) {
        title.icon = QIcon(QPixmap::fromImage(icon));
        title.subControls |= QStyle::SC_TitleBarSysMenu;
    }
    // Prepare took the metrics from the form's Font properties. The title is drawn in the base
    // font, so its metrics must replace them, or the style would measure one font and draw
    // another.
    title.fontMetrics = QFontMetrics(m_baseFont);
    m_p.setFont(m_baseFont);
    m_style.drawComplexControl(QStyle::CC_TitleBar, &title, &m_p);
    if (m_layout.menuBar.h > 0) {
        QStyleOptionMenuItem bar;
        Prepare(bar, Whole(m_layout.menuBar), object);
        // Undoes the form's colours, which Prepare put into the palette, so that a coloured form
        // does not tint its menu bar.
        bar.palette = m_palette;
        bar.fontMetrics = QFontMetrics(m_baseFont);
        m_style.drawControl(QStyle::CE_MenuBarEmptyArea, &bar, &m_p);
        for (const TFormMenuItem& item : m_layout.menu) {
            // Copying the bar's option hands its palette, state and metrics on to each entry; just
            // the rectangle, type and text differ.
            QStyleOptionMenuItem entry = bar;
            entry.rect = Whole(item.rect);
            entry.menuItemType = QStyleOptionMenuItem::Normal;
            entry.text = Utf8Text(item.caption);
            m_style.drawControl(QStyle::CE_MenuBarItem, &entry, &m_p);
        }
    }
    m_p.fillRect(ToQt(m_layout.clientArea), face);
    m_p.setPen(m_palette.color(QPalette::Shadow));
    m_p.setBrush(Qt::NoBrush);
    // A one-pixel outline drawn by drawRect reaches one pixel past the rectangle's width and
    // height, so a form 100 wide at 0 would touch column 100. Taking 1 off both keeps the line
    // inside the bounds.
    m_p.drawRect(ToQt(c.bounds).adjusted(0, 0, -1, -1));
}

// Draws the page frame and the tabs above it, not the page's contents: the sheets are controls of
// their own, which Run paints after their owner.
void TPainter::Tabs(std::size_t control)
{
    const TLaidOutControl& owner = m_layout.controls[control];
    QStyleOptionTabWidgetFrame frame;
    const QRect r = Whole(owner.bounds);
    Prepare(frame, r.adjusted(0, kTabHeight, 0, 0), Object(owner));
    frame.shape = QTabBar::RoundedNorth;
    frame.lineWidth = m_style.pixelMetric(QStyle::PM_DefaultFrameWidth, &frame);
    m_style.drawPrimitive(QStyle::PE_FrameTabWidget, &frame, &m_p);
    std::vector<const TFormTab*> tabs;
    // The owner's tabs are collected before any is drawn because the position of each depends on
    // how many there are. The pointers stay good since the layout is not changed while painting.
    for (const TFormTab& tab : m_layout.tabs) {
        if (tab.control == static_cast<int>(control)) {
            tabs.push_back(&tab);
        }
    }
    for (std::size_t i = 0; i < tabs.size(); ++i) {
        QStyleOptionTab option;
        Prepare(option, Whole(tabs[i]->rect), Object(owner));
        option.shape = QTabBar::RoundedNorth;
        option.text = Utf8Text(StripAccelerator(tabs[i]->caption));
        // Tells the style which ends to shape: three tabs are Beginning, Middle and End, while a
        // lone tab is OnlyOneTab.
        option.position = tabs.size() == 1 ? QStyleOptionTab::OnlyOneTab
                          : i == 0         ? QStyleOptionTab::Beginning
                          : i + 1 == tabs.size() ? QStyleOptionTab::End
                                                 : QStyleOptionTab::Middle;
        if (tabs[i]->active) {
            option.state |= QStyle::State_Selected;
        }
        m_p.setFont(FontOf(Object(owner)));
        // The shape from the style, the caption centred by us: the style's own label keeps
        // margins wider than the tab the form gives, and would cut the caption at both ends.
        m_style.drawControl(QStyle::CE_TabBarTabShape, &option, &m_p);
        // Three pixels stay free on each side: a tab 50 wide leaves 44 for its caption, and a
        // longer one ends in an ellipsis.
        const QRect label = option.rect.adjusted(3, 0, -3, 0);
        // The enabled argument can stay true because the text colour is looked up in
        // option.palette, whose colour group Prepare already set to disabled where needed.
        m_style.drawItemText(&m_p, label, Qt::AlignCenter | Qt::TextSingleLine, option.palette, true,
                             m_p.fontMetrics().elidedText(option.text, Qt::ElideRight, label.width()),
                             QPalette::WindowText);
    }
}

// Draws an empty grid: the fixed bands first, then the lines over them. Cell contents are not
// drawn. Sizes and counts come from the file, with fallbacks of 64 by 24 pixels and 5 by 5 cells.
void TPainter::Grid(const TLaidOutControl& c)
{
    const TFormObject& object = Object(c);
    const QRect r = Whole(c.bounds);
    EditFrame(r, object);
    // At least one pixel per cell, so that the lines always advance even when the file gives a
    // zero or negative size.
    const double colWidth = std::max(1.0, NumberProperty(object, "DefaultColWidth", 64));
    const double rowHeight = std::max(1.0, NumberProperty(object, "DefaultRowHeight", 24));
    const double cols = std::clamp(NumberProperty(object, "ColCount", 5), 0.0, kMaxGridLines);
    const double rows = std::clamp(NumberProperty(object, "RowCount", 5), 0.0, kMaxGridLines);
    // The count just clamped is the upper limit here, so the fixed part cannot be larger than the
    // grid. That count is at least 0, which keeps the clamp's limits in order.
    const double fixedCols = std::clamp(NumberProperty(object, "FixedCols", 1), 0.0, cols);
    const double fixedRows = std::clamp(NumberProperty(object, "FixedRows", 1), 0.0, rows);
    const double x = r.x() + 1;
    const double y = r.y() + 1;
    // The grid ends at its last column or at the box, whichever comes first. At x = 0 with five
    // columns of 64, a box 400 wide gives min(399, 321) = 321, and one 200 wide gives 199.
    const double right = std::min<double>(r.right(), x + cols * colWidth);
    const double bottom = std::min<double>(r.bottom(), y + rows * rowHeight);
    const QColor fixed = m_palette.color(QPalette::Button);
    if (fixedRows > 0) {
        m_p.fillRect(QRectF(x, y, right - x, std::min(bottom - y, fixedRows * rowHeight)), fixed);
    }
    if (fixedCols > 0) {
        m_p.fillRect(QRectF(x, y, std::min(right - x, fixedCols * colWidth), bottom - y), fixed);
    }
    m_p.setPen(m_palette.color(QPalette::Mid));
    // Each line sits on the last pixel of its column. In a box 200 wide at 0 with columns of 64,
    // lines follow columns 1 to 3, since 1 + 192 is within 199; the fourth would end at 257 and
    // stops the loop, so a cut column has no right-hand line.
    for (double i = 1; i <= cols && x + i * colWidth <= right; ++i) {
        m_p.drawLine(QPointF(x + i * colWidth - 1, y), QPointF(x + i * colWidth - 1, bottom));
    }
    for (double i = 1; i <= rows && y + i * rowHeight <= bottom; ++i) {
        m_p.drawLine(QPointF(x, y + i * rowHeight - 1), QPointF(right, y + i * rowHeight - 1));
    }
}

void TPainter::StatusBar(const TLaidOutControl& c)
{
    const TFormObject& object = Object(c);
    const QRect r = Whole(c.bounds);
    m_p.fillRect(r, m_palette.color(QPalette::Window));
    m_p.setPen(m_palette.color(QPalette::Mid));
    m_p.drawLine(r.topLeft(), r.topRight());
    const TFormValue* panels = object.Find("Panels");
    // The bar shows one plain text when SimplePanel asks for it or when there is no collection of
    // panels to show.
    if (FlagProperty(object, "SimplePanel", false) || panels == nullptr || panels->kind != TFormValueKind::vkCollection) {
        const TFormValue* simple = object.Find("SimpleText");
        Text(r.adjusted(4, 0, 0, 0), simple != nullptr ? Utf8Text(simple->text) : QString(), Qt::AlignLeft | Qt::AlignVCenter,
             object);
        return;
    }
    double x = r.x();
    for (const TFormItem& item : panels->items) {
        // Panels that begin at or past the right edge cannot be seen, so the walk ends there.
        if (x >= r.right()) {
            break;
        }
        // The width for a panel whose item gives none.
        double width = 50;
        QString text;
        for (const TFormProperty& property : item.properties) {
            // The finite test comes first because std::clamp lets NaN through, and NaN would then
            // spread to x and to every later panel.
            if (SameText(property.name, "Width") && std::isfinite(property.value.number)) {
                width = std::clamp(property.value.number, 0.0, kMaxFormExtent);
            } else if (SameText(property.name, "Text") && property.value.kind == TFormValueKind::vkString) {
                text = Utf8Text(property.value.text);
            }
        }
        // The text starts 4 pixels in and ends 2 before the panel does: a panel 50 wide has its
        // text from 4 to 48.
        Text(QRectF(x + 4, r.y(), std::max(0.0, width - 6), r.height()), text, Qt::AlignLeft | Qt::AlignVCenter, object);
        x += width;
        // A panel that reaches the edge of the bar needs no divider. The pen is set again because
        // Text has just changed it.
        if (x < r.right()) {
            m_p.setPen(m_palette.color(QPalette::Mid));
            m_p.drawLine(QPointF(x - 1, r.y() + 3), QPointF(x - 1, r.bottom() - 2));
        }
    }
}

// Lays the items out down each column and then across, inside the group box that Control has drawn
// already. Without items nothing is added to the box.
void TPainter::RadioGroup(const TLaidOutControl& c)
{
    const TFormObject& object = Object(c);
    const std::vector<std::string_view> items = StringsProperty(object, "Items");
    if (items.empty()) {
        return;
    }
    // At least one column, so the divisions below are defined.
    const double columns = std::clamp(NumberProperty(object, "Columns", 1), 1.0, 16.0);
    // The default of -1 equals no item's index, so no item is marked.
    const double index = NumberProperty(object, "ItemIndex", -1);
    // Rounded up so that every item finds a column: 7 items in 3 columns give 3 per column, and
    // item 5 lands in column 5 / 3 = 1, row 5 % 3 = 2. The list is not empty here, so this is at
    // least 1 and can be divided by.
    const auto perColumn = static_cast<std::size_t>(std::ceil(static_cast<double>(items.size()) / columns));
    // Keeps the items clear of the frame and, with the larger inset at the top, of the caption.
    const QRectF area(c.bounds.x + 8, c.bounds.y + 18, c.bounds.w - 16, c.bounds.h - 24);
    // Rows share the height evenly but keep at least 17 pixels each. Three rows in 90 pixels get
    // 30 each; in 30 pixels they still get 17, and what runs past the control is cut by its clip.
    const double rowHeight = std::max<double>(kLineHeight + 4, area.height() / static_cast<double>(std::max<std::size_t>(perColumn, 1)));
    const double columnWidth = area.width() / columns;
    // A check group shares this layout and differs just in drawing check boxes.
    const bool radio = !SameText(object.className, "TCheckGroup");
    for (std::size_t i = 0; i < items.size() && i < kMaxTextLines; ++i) {
        const double x = area.x() + static_cast<double>(i / perColumn) * columnWidth;
        const double y = area.y() + static_cast<double>(i % perColumn) * rowHeight;
        Check(QRectF(x, y, columnWidth, rowHeight).toRect(), radio, static_cast<double>(i) == index,
              Utf8Text(StripAccelerator(items[i])), object);
    }
}

void TPainter::Shape(const TLaidOutControl& c)
{
    const TFormObject& object = Object(c);
    // The fill is sought in Brush.Color, then in the general colour properties, and is white when
    // neither gives one.
    QColor fill = ColorOf(object.Find("Brush.Color"));
    fill = fill.isValid() ? fill : Fill(object);
    const QColor pen = ColorOf(object.Find("Pen.Color"));
    m_p.setBrush(fill.isValid() ? fill : QColor(Qt::white));
    m_p.setPen(pen.isValid() ? pen : QColor(Qt::black));
    // Half a pixel inward puts the one-pixel pen on pixel centres, so the outline stays within the
    // bounds.
    const QRectF r = ToQt(c.bounds).adjusted(0.5, 0.5, -0.5, -0.5);
    // The VCL names the figure in a Shape property, FireMonkey by the class itself, so both are
    // compared; what matches neither list is drawn as a rectangle.
    const std::string_view shape = IdentProperty(object, "Shape");
    if (SameText(shape, "stCircle") || SameText(shape, "stEllipse") || SameText(object.className, "TCircle") ||
        SameText(object.className, "TEllipse")) {
        m_p.drawEllipse(r);
    } else if (SameText(shape, "stRoundRect") || SameText(object.className, "TRoundRect")) {
        m_p.drawRoundedRect(r, 6, 6);
    } else {
        m_p.drawRect(r);
    }
}

// Draws a component that has no look of its own as a small raised button with a short class name
// on it and the object's name below. The name lies outside the control's bounds, so it depends on
// the wider clip Run sets for icons.
void TPainter::Icon(const TLaidOutControl& c)
{
    const TFormObject& object = Object(c);
    const QRect r = Whole(c.bounds);
    QStyleOptionButton button;
    Prepare(button, r, object);
    // The component's own colour properties, if it has them, must not tint the icon.
    button.palette = m_palette;
    button.state |= QStyle::State_Raised;
    m_style.drawControl(QStyle::CE_PushButtonBevel, &button, &m_p);
    const std::string_view className = object.className;
    // Drops a leading T and keeps up to three letters: TTimer becomes Tim. A name of a single
    // letter is kept whole, so the label does not end up empty.
    const std::string_view shortName = className.substr(className.size() > 1 && className[0] == 'T' ? 1 : 0, 3);
    QFont small = m_baseFont;
    small.setPixelSize(9);
    m_p.setFont(small);
    m_p.setPen(m_palette.color(QPalette::ButtonText));
    m_p.drawText(r, Qt::AlignCenter, Utf8Text(shortName));
    // The name is centred in 120 pixels, 60 to each side of the icon's middle. Run's clip for
    // icons allows 60 to each side and 14 below; change the two together.
    m_p.drawText(QRect(r.center().x() - 60, r.bottom() + 1, 120, 12), Qt::AlignHCenter | Qt::AlignTop, Utf8Text(object.name));
}

// A free function with its own painter argument, because Glyph uses it on an image and not on the
// form. It leaves its pen and an empty brush set on that painter.
void CrossedBox(QPainter& painter, const QRectF& r, const QPen& pen)
{
    const QRectF f = r.adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(f);
    painter.drawLine(f.topLeft(), f.bottomRight());
    painter.drawLine(f.bottomLeft(), f.topRight());
}

// Draws the picture, or a crossed box in its place when there is nothing to show.
void TPainter::Image(const TLaidOutControl& c)
{
    const TFormObject& object = Object(c);
    const QRectF r = ToQt(c.bounds);
    const TFormImageData data = FormImage(object, "Picture.Data");
    QImage picture = DecodeFormImage(data);
    if (picture.isNull()) {
        // Tells damage from absence: data marked broken, or drawable bytes that the reader
        // refused, gets the solid warning colour. What else yields no picture gets the dashed grey
        // box.
        const bool broken = data.kind == TFormImageKind::ikBroken || data.Drawable();
        CrossedBox(m_p, r, broken ? QPen(QColor(kBrokenImage), 1) : QPen(m_palette.color(QPalette::Mid), 1, Qt::DashLine));
        return;
    }
    // With a count of 1 the strip is the whole picture, so this call does nothing but clear the
    // bottom-left pixel's colour.
    if (data.kind == TFormImageKind::ikBmp && FlagProperty(object, "Transparent", false)) {
        picture = ButtonGlyph(picture, data.kind, 1);
    }
    // The result can be larger than the box when the picture is not stretched; the clip set by Run
    // cuts off the rest.
    const QRectF placed = ImagePlacement(r, picture.size(), FlagProperty(object, "Stretch", false),
                                         FlagProperty(object, "Proportional", false), FlagProperty(object, "Center", false));
    // Smoothing is switched on just for a scaled picture; one drawn at its own size keeps its hard
    // pixels.
    m_p.setRenderHint(QPainter::SmoothPixmapTransform, placed.size() != QSizeF(picture.size()));
    m_p.drawImage(placed, picture);
}

// A null result means that the button has no glyph data at all. Data that fails to decode still
// gives an image, so the caller shows a mark where the glyph would be.
QImage TPainter::Glyph(const TFormObject& object) const
{
    const TFormImageData data = FormImage(object, "Glyph.Data");
    if (data.kind == TFormImageKind::ikNone) {
        return {};
    }
    const double numGlyphs = NumberProperty(object, "NumGlyphs", 1);
    // The count is tested as a double before the cast, so NaN and huge values become 1. A strip of
    // 32 by 16 with a count of 2 yields its left 16 by 16 pixels.
    QImage glyph = ButtonGlyph(DecodeFormImage(data), data.kind, numGlyphs >= 1 && numGlyphs <= 4 ? static_cast<int>(numGlyphs) : 1);
    if (glyph.isNull()) {
        glyph = QImage(kBrokenGlyphSize, kBrokenGlyphSize, QImage::Format_ARGB32);
        // A new QImage has undefined pixels, so it must be cleared before the cross is drawn.
        glyph.fill(Qt::transparent);
        // This painter goes out of scope with the block, so painting on the image has ended before
        // it is returned.
        QPainter painter(&glyph);
        CrossedBox(painter, QRectF(glyph.rect()), QPen(QColor(kBrokenImage), 1));
    }
    return glyph;
}

// The fallback for a control without a drawing of its own: a dashed box labelled with name and
// class, or with the class alone when the object has no name.
void TPainter::Labelled(const TLaidOutControl& c)
{
    const TFormObject& object = Object(c);
    const QRectF r = ToQt(c.bounds);
    m_p.fillRect(r, m_palette.color(QPalette::AlternateBase));
    m_p.setPen(QPen(m_palette.color(QPalette::Mid), 1, Qt::DashLine));
    m_p.setBrush(Qt::NoBrush);
    m_p.drawRect(r.adjusted(0.5, 0.5, -0.5, -0.5));
    QFont small = m_baseFont;
    small.setPixelSize(10);
    m_p.setFont(small);
    m_p.setPen(m_palette.color(QPalette::PlaceholderText));
    const QString label = object.name.empty() ? Utf8Text(object.className) : Utf8Text(object.name) + QStringLiteral(": ") + Utf8Text(object.className);
    m_p.drawText(r.adjusted(3, 1, -2, 0), Qt::AlignLeft | Qt::AlignTop, label);
}

// Draws one control by its kind, without its children. It expects Run to have saved the painter
// and set clip and opacity, and it leaves pen, brush and font changed. The switch has no default,
// so a compiler that checks enum switches can point out a kind added later.
void TPainter::Control(std::size_t index)
{
    const TLaidOutControl& c = m_layout.controls[index];
    const TFormObject& object = Object(c);
    const QRect r = Whole(c.bounds);
    const QString text = Utf8Text(StripAccelerator(c.caption));
    switch (c.kind) {
    case TControlKind::ckForm:
        Window(c);
        break;
    case TControlKind::ckButton: {
        QStyleOptionButton option;
        Prepare(option, r, object);
        option.text = text;
        option.state |= QStyle::State_Raised;
        if (FlagProperty(object, "Default", false)) {
            option.features |= QStyleOptionButton::DefaultButton;
        }
        if (FlagProperty(object, "Flat", false)) {
            option.features |= QStyleOptionButton::Flat;
        }
        // The icon size is set to the glyph's own size, so that the style has no reason to scale
        // it to its usual icon size.
        if (const QImage glyph = Glyph(object); !glyph.isNull()) {
            option.icon = QIcon(QPixmap::fromImage(glyph));
            option.iconSize = glyph.size();
        }
        m_p.setFont(FontOf(object));
        m_style.drawControl(QStyle::CE_PushButton, &option, &m_p);
        break;
    }
    case TControlKind::ckLabel: {
        const QColor fill = Fill(object);
        // Without a colour of its own, or when Transparent is set, the label paints no background
        // and its parent, drawn earlier, shows through.
        if (fill.isValid() && !FlagProperty(object, "Transparent", false)) {
            m_p.fillRect(r, fill);
        }
        const std::string_view alignment = IdentProperty(object, "Alignment");
        int flags = Qt::AlignTop;
        // Left is the fallback for a missing or unknown Alignment.
        flags |= SameText(alignment, "taCenter") ? Qt::AlignHCenter : SameText(alignment, "taRightJustify") ? Qt::AlignRight : Qt::AlignLeft;
        if (FlagProperty(object, "WordWrap", false)) {
            flags |= Qt::TextWordWrap;
        }
        Text(r, text, flags, object);
        break;
    }
    case TControlKind::ckEdit: {
        EditFrame(r, object);
        const TFormValue* value = object.Find("Text");
        Text(r.adjusted(4, 0, -2, 0), value != nullptr ? Utf8Text(value->text) : QString(), Qt::AlignLeft | Qt::AlignVCenter, object);
        break;
    }
    case TControlKind::ckMemo:
        EditFrame(r, object);
        Lines(r, StringsProperty(object, "Lines"), object, -1);
        break;
    case TControlKind::ckCheckBox:
    case TControlKind::ckRadioButton: {
        // Three spellings of the same fact: Checked, FireMonkey's IsChecked, and the State of a
        // VCL check box.
        const bool checked = FlagProperty(object, "Checked", false) || FlagProperty(object, "IsChecked", false) ||
                             SameText(IdentProperty(object, "State"), "cbChecked");
        Check(r, c.kind == TControlKind::ckRadioButton, checked, text, object);
        break;
    }
    case TControlKind::ckComboBox: {
        QStyleOptionComboBox option;
        Prepare(option, r, object);
        option.editable = !SameText(IdentProperty(object, "Style"), "csDropDownList");
        option.frame = true;
        option.subControls = QStyle::SC_All;
        const std::vector<std::string_view> items = StringsProperty(object, "Items");
        const double itemIndex = NumberProperty(object, "ItemIndex", -1);
        const TFormValue* value = object.Find("Text");
        option.currentText = value != nullptr ? Utf8Text(value->text) : QString();
        // A valid ItemIndex overrides Text. The range is tested as a double, before the cast, so
        // with three items just 0 up to below 3 passes, and NaN or -1 leaves the text as it was.
        if (itemIndex >= 0 && itemIndex < static_cast<double>(items.size())) {
            option.currentText = Utf8Text(items[static_cast<std::size_t>(itemIndex)]);
        }
        m_p.setFont(FontOf(object));
        m_style.drawComplexControl(QStyle::CC_ComboBox, &option, &m_p);
        m_p.setPen(TextColor(object));
        // The frame and the arrow belong to the complex control above; the label is a separate
        // element and has to follow it, or it would be painted over.
        m_style.drawControl(QStyle::CE_ComboBoxLabel, &option, &m_p);
        break;
    }
    case TControlKind::ckListBox: {
        EditFrame(r, object);
        const double itemIndex = NumberProperty(object, "ItemIndex", -1);
        // The upper limit keeps the cast within int. An index past the rows that Lines draws
        // highlights nothing.
        Lines(r, StringsProperty(object, "Items"), object, itemIndex >= 0 && itemIndex < 1e6 ? static_cast<int>(itemIndex) : -1);
        break;
    }
    case TControlKind::ckGroupBox:
    case TControlKind::ckRadioGroup: {
        QStyleOptionGroupBox option;
        Prepare(option, r, object);
        option.text = text;
        // The label part is left out for an empty caption, so that the style need not break the
        // frame for it.
        option.subControls = QStyle::SC_GroupBoxFrame | (text.isEmpty() ? QStyle::SC_None : QStyle::SC_GroupBoxLabel);
        option.textAlignment = Qt::AlignLeft;
        option.textColor = TextColor(object);
        option.lineWidth = 1;
        if (const QColor fill = Fill(object); fill.isValid()) {
            m_p.fillRect(r, fill);
        }
        m_p.setFont(FontOf(object));
        // Styles place a group box's label from the top of the widget, so draw it at the origin.
        m_p.save();
        m_p.translate(r.topLeft());
        // The rectangle moves to the origin to match the translation; keeping r here would apply
        // the offset twice.
        option.rect = QRect(QPoint(0, 0), r.size());
        m_style.drawComplexControl(QStyle::CC_GroupBox, &option, &m_p);
        m_p.restore();
        // The items come after the restore because RadioGroup works in form coordinates, not in
        // the shifted ones.
        if (c.kind == TControlKind::ckRadioGroup) {
            RadioGroup(c);
        }
        break;
    }
    case TControlKind::ckPanel: {
        // A TLayout is a container without a look: it gets no bevel and no caption, and a
        // background just when a colour is set.
        const bool layoutOnly = SameText(object.className, "TLayout");
        const QColor fill = Fill(object);
        if (!layoutOnly || fill.isValid()) {
            m_p.fillRect(r, fill.isValid() ? fill : m_palette.color(QPalette::Window));
        }
        const std::string_view outer = IdentProperty(object, "BevelOuter");
        // A missing BevelOuter counts as raised, since just bvNone drops the bevel and just
        // bvLowered sinks it.
        if (!layoutOnly && !SameText(outer, "bvNone")) {
            qDrawShadePanel(&m_p, r, m_palette, SameText(outer, "bvLowered"), 1);
        }
        if (!layoutOnly && FlagProperty(object, "ShowCaption", true)) {
            Text(r, text, Qt::AlignCenter, object);
        }
        break;
    }
    case TControlKind::ckPageControl:
    case TControlKind::ckTabControl:
        Tabs(index);
        break;
    case TControlKind::ckTabSheet:
        // Without a colour the sheet draws nothing, which leaves the page frame of its owner
        // visible.
        if (const QColor fill = Fill(object); fill.isValid()) {
            m_p.fillRect(r, fill);
        }
        break;
    case TControlKind::ckStatusBar:
        StatusBar(c);
        break;
    case TControlKind::ckToolBar: {
        QStyleOptionToolBar option;
        Prepare(option, r, object);
        option.toolBarArea = Qt::TopToolBarArea;
        option.features = QStyleOptionToolBar::None;
        m_p.fillRect(r, option.palette.color(QPalette::Window));
        m_style.drawControl(QStyle::CE_ToolBar, &option, &m_p);
        break;
    }
    case TControlKind::ckGrid:
        Grid(c);
        break;
    case TControlKind::ckImage:
        Image(c);
        break;
    case TControlKind::ckShape:
        Shape(c);
        break;
    case TControlKind::ckSplitter: {
        QStyleOption option;
        Prepare(option, r, object);
        // A splitter that is taller than wide divides things lying side by side, which Qt calls
        // horizontal.
        if (r.width() < r.height()) {
            option.state |= QStyle::State_Horizontal;
        }
        m_p.fillRect(r, m_palette.color(QPalette::Window));
        m_style.drawControl(QStyle::CE_Splitter, &option, &m_p);
        break;
    }
    case TControlKind::ckScrollBox: {
        const QColor fill = Fill(object);
        m_p.fillRect(r, fill.isValid() ? fill : m_palette.color(QPalette::Window));
        qDrawShadePanel(&m_p, r, m_palette, true, 1);
        break;
    }
    case TControlKind::ckProgressBar: {
        QStyleOptionProgressBar option;
        Prepare(option, r, object);
        option.minimum = 0;
        // Both values are clamped before the cast, so that no number from the file falls outside
        // int.
        option.maximum = static_cast<int>(std::clamp(NumberProperty(object, "Max", 100), 0.0, 1e9));
        option.progress = static_cast<int>(std::clamp(NumberProperty(object, "Position", 0), 0.0, 1e9));
        option.state |= QStyle::State_Horizontal;
        m_style.drawControl(QStyle::CE_ProgressBar, &option, &m_p);
        break;
    }
    case TControlKind::ckTrackBar:
    case TControlKind::ckScrollBar: {
        QStyleOptionSlider option;
        Prepare(option, r, object);
        // Track bars and scroll bars name their direction differently, so each spelling is tried;
        // a control with none of them is horizontal.
        const bool vertical = SameText(IdentProperty(object, "Orientation"), "trVertical") ||
                              SameText(IdentProperty(object, "Kind"), "sbVertical") ||
                              SameText(IdentProperty(object, "Orientation"), "Vertical");
        option.orientation = vertical ? Qt::Vertical : Qt::Horizontal;
        if (!vertical) {
            option.state |= QStyle::State_Horizontal;
        }
        // The range and position are fixed and not read from the file: the thumb rests at the
        // start, and a page of 2 in a range of 10 lets a style that sizes its thumb by them do so.
        option.minimum = 0;
        option.maximum = 10;
        option.sliderPosition = 0;
        option.sliderValue = 0;
        option.pageStep = 2;
        option.subControls = QStyle::SC_All;
        m_style.drawComplexControl(c.kind == TControlKind::ckTrackBar ? QStyle::CC_Slider : QStyle::CC_ScrollBar, &option, &m_p);
        break;
    }
    case TControlKind::ckListView:
    case TControlKind::ckTreeView:
        // Just the empty box is drawn; items and columns are not.
        EditFrame(r, object);
        break;
    case TControlKind::ckBevel:
        // A bevel is sunken unless its Style says bsRaised.
        qDrawShadeRect(&m_p, r, m_palette, !SameText(IdentProperty(object, "Style"), "bsRaised"), 1);
        break;
    case TControlKind::ckSeparator:
        // An etched line, as a bevel is drawn: the style's own separator is too faint at form size.
        // A tall separator divides a row of buttons, a wide one a column of items.
        if (r.width() <= r.height()) {
            const int x = r.center().x();
            qDrawShadeLine(&m_p, x, r.top() + 2, x, r.bottom() - 2, m_palette, true, 1);
        } else {
            const int y = r.center().y();
            qDrawShadeLine(&m_p, r.left() + 2, y, r.right() - 2, y, m_palette, true, 1);
        }
        break;
    case TControlKind::ckNonVisual:
        Icon(c);
        break;
    case TControlKind::ckOther:
        Labelled(c);
        break;
    }
}

// Marks the selected control. A negative or too large index means no selection. The frame follows
// the bounds even when Run left that control out.
void TPainter::SelectionFrame()
{
    if (m_options.selected < 0 || static_cast<std::size_t>(m_options.selected) >= m_layout.controls.size()) {
        return;
    }
    const QRectF r = ToQt(m_layout.controls[static_cast<std::size_t>(m_options.selected)].bounds);
    // The clip is turned off because the frame and its handles reach past the control, and past a
    // parent that may cut it. PaintFormLayout's restore brings the caller's clip and opacity back.
    m_p.setClipping(false);
    m_p.setOpacity(1);
    m_p.setPen(QPen(m_palette.color(QPalette::Highlight), 2));
    m_p.setBrush(Qt::NoBrush);
    m_p.drawRect(r);
    // Handles at the corners, as a designer marks its selection.
    m_p.setPen(Qt::NoPen);
    m_p.setBrush(m_palette.color(QPalette::Highlight));
    for (const QPointF corner : {r.topLeft(), r.topRight(), r.bottomLeft(), r.bottomRight()}) {
        // Each handle is 5 by 5 and centred on its corner: at (100, 50) it covers 97.5 to 102.5
        // across and 47.5 to 52.5 down.
        m_p.drawRect(QRectF(corner - QPointF(2.5, 2.5), QSizeF(5, 5)));
    }
}

// Paints in layout order, so a later control covers an earlier one, then the icons, then the
// selection. Every parent must stand before its children in the layout, because a child reads the
// state and the clip its parent left behind.
void TPainter::Run()
{
    const std::size_t count = m_layout.controls.size();
    // One clip for each control, already cut by all its ancestors. Controls that are left out, and
    // icons, keep an empty one.
    std::vector<QRectF> clips(count);
    std::vector<char> skipped(count, 0);
    // Icons lie on top of the controls, as a designer shows them.
    std::vector<std::size_t> icons;
    m_p.setRenderHint(QPainter::Antialiasing, false);
    for (std::size_t i = 0; i < count; ++i) {
        const TLaidOutControl& c = m_layout.controls[i];
        // 0 drawn, 1 left out with what it holds, 2 drawn faded (hidden, or inside a hidden control).
        const char parentState = c.parent >= 0 ? skipped[static_cast<std::size_t>(c.parent)] : 0;
        // Hiding is inherited: a visible button on a hidden panel has parent state 2 and so counts
        // as hidden too.
        const bool hidden = !c.visible || parentState == 2;
        // State 1 spreads the same way, so one control left out takes everything below it along.
        if (parentState == 1 || !c.shown || (hidden && !m_options.showHidden)) {
            skipped[i] = 1;
            continue;
        }
        skipped[i] = hidden ? 2 : 0;
        if (c.kind == TControlKind::ckNonVisual) {
            // Set aside after its state is stored, since the icon pass below needs to know whether
            // to fade it.
            icons.push_back(i);
            continue;
        }
        const QRectF own = ToQt(c.bounds);
        // The parent's clip already holds the cuts of its own ancestors, so one intersection is
        // enough at any depth.
        clips[i] = c.parent >= 0 ? own.intersected(clips[static_cast<std::size_t>(c.parent)]) : own;
        // Nothing of the control can be seen. Its children need no special care: cut by this empty
        // clip, theirs are empty too.
        if (clips[i].isEmpty()) {
            continue;
        }
        m_p.save();
        m_p.setClipRect(clips[i]);
        if (hidden) {
            m_p.setOpacity(0.45);
        }
        Control(i);
        // The dashed outline goes to the control that is itself hidden, not to those that merely
        // sit inside one, and is drawn at full strength over the faded picture.
        if (!c.visible) {
            m_p.setOpacity(1);
            m_p.setPen(QPen(m_palette.color(QPalette::Dark), 1, Qt::DashLine));
            m_p.setBrush(Qt::NoBrush);
            m_p.drawRect(own.adjusted(0.5, 0.5, -0.5, -0.5));
        }
        m_p.restore();
    }
    for (const std::size_t i : icons) {
        const TLaidOutControl& c = m_layout.controls[i];
        m_p.save();
        // The name hangs below the icon.
        m_p.setClipRect(ToQt(c.bounds).adjusted(-60, 0, 60, 14));
        if (skipped[i] == 2) {
            m_p.setOpacity(0.45);
        }
        // Icons are clipped by their own surroundings and not by a parent, so they show wherever
        // the layout puts them.
        Control(i);
        m_p.restore();
    }
    // Comes last so that neither controls nor icons cover the frame.
    SelectionFrame();
}

} // namespace

// The outer save and restore give the caller its painter back unchanged, including the render
// hints, clip and opacity that Run and SelectionFrame set outside their own saved sections.
void PaintFormLayout(QPainter& painter, QStyle& style, const TFormTree& tree, const TFormLayout& layout,
                     const TFormPaintOptions& options)
{
    painter.save();
    TPainter(painter, style, tree, layout, options).Run();
    painter.restore();
}

// Gives a one-line description such as "TButton Button1 (8, 16, 75×25)": class, name if there is
// one, position and size. An index outside the layout gives an empty string.
QString DescribeControl(const TFormTree& tree, const TFormLayout& layout, int control)
{
    if (control < 0 || static_cast<std::size_t>(control) >= layout.controls.size()) {
        return {};
    }
    const TLaidOutControl& c = layout.controls[static_cast<std::size_t>(control)];
    const TFormObject& object = tree.objects[static_cast<std::size_t>(c.object)];
    double left = c.bounds.x;
    double top = c.bounds.y;
    // Bounds are in the coordinates of the whole drawing, while a control's position is told
    // relative to its parent's client area: bounds at 120 in a client area starting at 100 give
    // 20.
    if (c.parent >= 0 && c.kind != TControlKind::ckNonVisual) {
        const TFormRect& client = layout.controls[static_cast<std::size_t>(c.parent)].client;
        left -= client.x;
        top -= client.y;
    } else if (c.parent >= 0) {
        // An icon is measured from the form's client area, whatever its parent is.
        left -= layout.clientArea.x;
        top -= layout.clientArea.y;
    } else {
        // The root has no parent to measure from, so its position is the one the file states, or
        // 0.
        left = NumberProperty(object, "Left", 0);
        top = NumberProperty(object, "Top", 0);
    }
    // FireMonkey positions can be fractions, so each number is rounded to the nearest whole one
    // for display.
    const auto whole = [](double v) { return QString::number(std::lround(v)); };
    QString text = Utf8Text(object.className);
    if (!object.name.empty()) {
        text += QStringLiteral(" ") + Utf8Text(object.name);
    }
    return text + QStringLiteral(" (%1, %2, %3×%4)").arg(whole(left), whole(top), whole(c.bounds.w), whole(c.bounds.h));
}
