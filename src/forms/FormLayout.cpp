// Laying a form out: bounds, alignment, Lazarus anchors, pages, non-visual icons, clamping.
#include "forms/FormLayout.h"

#include "forms/FormProperties.h"
#include "platform/Utf8.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

namespace {

// Every size here is in the same units as the form's own coordinates. The frame, title bar and
// menu bar are added around the client area, so they shift its origin but never shrink it.
constexpr double kBorder = 4;        // the drawn window frame
constexpr double kTitleHeight = 26;
constexpr double kMenuHeight = 20;
constexpr double kTabHeight = 20;
constexpr double kIconSize = 28;
// What a VCL window's frame and title take from Width/Height when no client size is saved.
constexpr double kVclFrameWidth = 16;
constexpr double kVclFrameHeight = 39;
// These stand for the client size only when neither a client size nor an outer size is saved. The
// frame share is added to the default and taken off again in LayOutRoot, so a bare VCL form ends
// up 320 by 240 inside.
constexpr double kDefaultClientWidth = 320;
constexpr double kDefaultClientHeight = 240;
// Anchor chains resolve one link per pass; longer chains keep their saved positions.
constexpr int kMaxAnchorPasses = 64;

// Needs low <= high, as std::clamp is undefined otherwise; callers build their ranges so that this
// holds. NaN would pass through std::clamp and spread into every rectangle computed from it, so it
// becomes the value in the range that is nearest to zero: 5 for the range 5 to 10, -5 for -10 to
// -5, and 0 for -10 to 10.
double Clamp(double value, double low, double high)
{
    if (std::isnan(value)) {
        return low > 0 ? low : (high < 0 ? high : 0);
    }
    return std::clamp(value, low, high);
}

// For widths, heights and margins: a negative value becomes 0 and a huge one the limit, so later
// sums stay finite.
double Extent(double value)
{
    return Clamp(value, 0, kMaxFormExtent);
}

// For coordinates, which may be negative because a control can start left of or above its parent.
double Position(double value)
{
    return Clamp(value, -kMaxFormExtent, kMaxFormExtent);
}





// Gives nullptr both for an absent property and for one that is not a string. The pointer leads
// into the object, so it lives only as long as the form tree does.
const std::string* Text(const TFormObject& object, std::string_view name)
{
    const TFormValue* value = object.Find(name);
    return value != nullptr && value->kind == TFormValueKind::vkString ? &value->text : nullptr;
}

// A missing set holds nothing. A caller whose property has a default other than the empty set must
// test for null first, as Anchor does.
bool SetHas(const TFormValue* set, std::string_view element)
{
    if (set == nullptr) {
        return false;
    }
    return std::any_of(set->elements.begin(), set->elements.end(),
                       [&](const TFormValue& e) { return SameText(e.text, element); });
}

// A tool button that only spaces or divides its neighbours, or a menu item that is a line.
bool IsSeparator(const TFormObject& object)
{
    if (SameText(object.className, "TToolButton")) {
        const std::string_view style = IdentProperty(object, "Style");
        return SameText(style, "tbsSeparator") || SameText(style, "tbsDivider");
    }
    // Text counts only when there is no Caption at all, so an item with Caption "Open" and Text
    // "-" is no separator.
    if (SameText(object.className, "TMenuItem")) {
        const std::string* caption = Text(object, "Caption");
        const std::string* text = Text(object, "Text");
        return (caption != nullptr && *caption == "-") || (caption == nullptr && text != nullptr && *text == "-");
    }
    return false;
}

// A distance for each side, not a rectangle: right and bottom are measured inwards from those
// edges. Used for the margins around a control as well as for the insets inside a parent.
struct TEdges {
    double left = 0;
    double top = 0;
    double right = 0;
    double bottom = 0;
};

// Turns the object tree into a flat list of controls and then places them from the root down. It
// keeps references to the file and moves its result out, so the file must outlive it and Run may
// be called once only.
class TLayoutBuilder {
public:
    explicit TLayoutBuilder(const TFormFile& file) : m_file(file), m_tree(file.tree) {}
    TFormLayout Run();

private:
    // Two index spaces meet here: a control index counts entries of m_layout.controls, while its
    // object field counts entries of m_tree.objects. They drift apart as soon as Collect leaves an
    // object out, so one must not be used for the other.
    const TFormObject& Object(int control) const
    {
        return m_tree.objects[static_cast<std::size_t>(m_layout.controls[static_cast<std::size_t>(control)].object)];
    }
    // The reference stays good through the whole placing phase because only Collect adds controls.
    // Adding one later could move the vector and leave the references held by the layout methods
    // dangling.
    TLaidOutControl& Control(int control) { return m_layout.controls[static_cast<std::size_t>(control)]; }

    void Collect();
    void LayOutRoot();
    void FindMenu();
    void LayOutChildren(int parent);
    TFormRect SavedBounds(int control) const;
    TEdges Margins(int control) const;
    TEdges AlignInsets(int control) const;
    void Align(int parent, const std::vector<int>& children, std::vector<TFormRect>& rects) const;
    void Anchor(int parent, const std::vector<int>& children, std::vector<TFormRect>& rects) const;
    void LayOutPages(int parent, const std::vector<int>& pages);
    void PlaceIcon(int control);
    void SetClient(int control);

    const TFormFile& m_file;
    const TFormTree& m_tree;
    TFormLayout m_layout;
    std::vector<std::vector<int>> m_children; // per control, its child controls in file order
};

// Collect has to finish first, since it fixes the control indices; LayOutRoot then gives control 0
// the client area its children are measured against. An empty tree has no object 0 to start from
// and yields an empty layout.
TFormLayout TLayoutBuilder::Run()
{
    if (m_tree.Empty()) {
        return std::move(m_layout);
    }
    Collect();
    LayOutRoot();
    // Parents come before their children, so each parent is placed when its children are laid out.
    for (std::size_t i = 0; i < m_layout.controls.size(); ++i) {
        LayOutChildren(static_cast<int>(i));
    }
    return std::move(m_layout);
}

// Walks the tree with its own stack instead of recursion, so the nesting of a file cannot exhaust
// the call stack. A control is appended before its children are even queued, which gives it a
// smaller index than any of them; Run relies on that order.
void TLayoutBuilder::Collect()
{
    struct TPending {
        int object;
        int parent;
        int depth;
    };
    std::vector<TPending> pending{{0, -1, 0}};
    bool reportedDepth = false;
    while (!pending.empty()) {
        const TPending next = pending.back();
        pending.pop_back();
        const TFormObject& object = m_tree.objects[static_cast<std::size_t>(next.object)];
        // Dropping the object here drops its whole subtree too, because its children are never
        // queued. The message is written for the first such object only, so a file with thousands
        // of them still gives one line.
        if (next.depth > kMaxLayoutDepth) {
            if (!reportedDepth) {
                m_layout.messages.push_back("Zeile " + std::to_string(object.line) +
                                            ": Steuerelemente zu tief verschachtelt; tiefere werden nicht gezeigt");
                reportedDepth = true;
            }
            continue;
        }
        TLaidOutControl control;
        control.object = next.object;
        control.parent = next.parent;
        control.depth = next.depth;
        const TClassTraits traits = ClassTraits(object.className);
        control.kind = traits.kind;
        // Any one of these is enough, as a file may save only the values that differ from a
        // default. The test decides only about classes of kind ckOther: with a size they are drawn
        // as a control, with just a position they become an icon, and with neither they are left
        // out.
        const bool sized = object.Find("Width") != nullptr || object.Find("Height") != nullptr ||
                           object.Find("Size.Width") != nullptr || object.Find("ClientWidth") != nullptr;
        const bool placed = object.Find("Left") != nullptr || object.Find("Top") != nullptr ||
                            object.Find("DesignInfo") != nullptr || object.Find("Position.X") != nullptr;
        const bool separator = next.parent >= 0 && IsSeparator(object);
        // The root is a form whatever its class says. This comes first so that it is never skipped
        // below, which guarantees that control 0 exists and is object 0.
        if (next.parent < 0) {
            control.kind = TControlKind::ckForm;
        } else if (separator) {
            control.kind = TControlKind::ckSeparator;
        } else if (control.kind == TControlKind::ckOther && !sized) {
            if (!placed) {
                continue; // menu items, actions, fields: parts of their owner, not drawn
            }
            control.kind = TControlKind::ckNonVisual;
        }
        control.visible = FlagProperty(object, "Visible", true);
        if (separator) {
            // Its caption is only the name the designer gave it.
        } else if (const std::string* caption = Text(object, "Caption")) {
            // A Caption that is present but empty still wins over Text; only a missing one lets
            // Text through.
            control.caption = *caption;
        } else if (const std::string* text = Text(object, "Text")) {
            control.caption = *text;
        }
        // The index is taken before the push and m_children grows in the same step, so both
        // vectors stay parallel. A skipped object must not reach this point, or the lists would no
        // longer match.
        const int index = static_cast<int>(m_layout.controls.size());
        m_layout.controls.push_back(std::move(control));
        m_children.emplace_back();
        if (next.parent >= 0) {
            m_children[static_cast<std::size_t>(next.parent)].push_back(index);
        }
        // A non-visual component's children (menu items, actions) belong to it, not to the picture.
        if (m_layout.controls.back().kind == TControlKind::ckNonVisual) {
            continue;
        }
        // Pushed last to first because the stack hands back the newest entry first. Children A, B,
        // C are thus visited as A, B, C, and the file's order survives for the ties in Align and
        // for the tab order.
        for (auto child = object.children.rbegin(); child != object.children.rend(); ++child) {
            pending.push_back({*child, index, next.depth + 1});
        }
    }
}

// Settles the client size first, then builds the window outwards around it. Everything placed
// later depends on the client area set here.
void TLayoutBuilder::LayOutRoot()
{
    const TFormObject& root = Object(0);
    TLaidOutControl& control = Control(0);
    const bool fmx = m_file.dialect == TFormDialect::fdFmx;
    // A root with none of these properties, or with a border style of none, is laid out as a bare
    // area without title, frame or menu bar.
    m_layout.window = !SameText(IdentProperty(root, "BorderStyle"), "bsNone") && !SameText(IdentProperty(root, "BorderStyle"), "None") &&
                      (root.Find("Caption") != nullptr || root.Find("ClientWidth") != nullptr ||
                       root.Find("ClientHeight") != nullptr || root.Find("BorderStyle") != nullptr ||
                       root.Find("FormStyle") != nullptr || root.Find("Menu") != nullptr);
    // Only an outer size has to give up the frame. For Lazarus files Width and Height are taken as
    // the client size already, so nothing is subtracted there.
    const double frameWidth = m_layout.window && m_file.dialect != TFormDialect::fdLcl ? kVclFrameWidth : 0;
    const double frameHeight = m_layout.window && m_file.dialect != TFormDialect::fdLcl ? kVclFrameHeight : 0;
    double width = NumberProperty(root, fmx ? "Size.Width" : "Width", NumberProperty(root, "Width", kDefaultClientWidth + frameWidth));
    double height =
        NumberProperty(root, fmx ? "Size.Height" : "Height", NumberProperty(root, "Height", kDefaultClientHeight + frameHeight));
    // A saved client size wins and is used as it stands. Otherwise a VCL window with Width 336 and
    // Height 279 gives 336 - 16 = 320 and 279 - 39 = 240.
    width = NumberProperty(root, "ClientWidth", width - frameWidth);
    height = NumberProperty(root, "ClientHeight", height - frameHeight);
    width = Extent(width);
    height = Extent(height);
    m_layout.title = control.caption;
    // Must come before the bounds are computed, since the menu bar takes its height only when
    // there are entries to show.
    FindMenu();
    if (m_layout.window) {
        const double menu = m_layout.menu.empty() ? 0 : kMenuHeight;
        // A client size of 320 by 240 without a menu gives bounds of 328 by 274 and a client area
        // starting at (4, 30). With a menu the height becomes 294 and the client area starts at y
        // 50.
        control.bounds = {0, 0, width + 2 * kBorder, kBorder + kTitleHeight + menu + height + kBorder};
        m_layout.titleBar = {kBorder, kBorder, width, kTitleHeight};
        m_layout.clientArea = {kBorder, kBorder + kTitleHeight + menu, width, height};
        if (menu > 0) {
            m_layout.menuBar = {kBorder, kBorder + kTitleHeight, width, menu};
            double x = m_layout.menuBar.x + 2;
            for (TFormMenuItem& item : m_layout.menu) {
                // The entries follow each other without gaps, the 14 being padding around the
                // text. An entry 30 wide takes 44, so if it starts at x 6 the next one starts at
                // 50.
                const double itemWidth = TextWidth(item.caption) + 14;
                item.rect = {x, m_layout.menuBar.y, itemWidth, menu};
                x += itemWidth;
            }
        }
    } else {
        control.bounds = {0, 0, width, height};
        m_layout.clientArea = control.bounds;
    }
    control.client = m_layout.clientArea;
}

// Searches the whole tree, not just the root's children. With a Menu property only the main menu
// of that name counts, and if there is none the form gets no menu; without the property the first
// one in the tree is taken. Only the top level is read, as the bar shows no opened submenus.
void TLayoutBuilder::FindMenu()
{
    const std::string_view menuName = IdentProperty(Object(0), "Menu");
    const TFormObject* menu = nullptr;
    for (const TFormObject& object : m_tree.objects) {
        if (SameText(object.className, "TMainMenu") && (menuName.empty() || SameText(object.name, menuName))) {
            menu = &object;
            break;
        }
    }
    if (menu == nullptr) {
        return;
    }
    for (const int child : menu->children) {
        const TFormObject& item = m_tree.objects[static_cast<std::size_t>(child)];
        const std::string* caption = Text(item, "Caption");
        if (caption == nullptr || *caption == "-" || !FlagProperty(item, "Visible", true)) {
            continue;
        }
        m_layout.menu.push_back({StripAccelerator(*caption), {}});
    }
}

// The result is relative to the parent's client area; LayOutChildren makes it absolute. A size
// that is not saved falls back to the class default, and all four values are clamped, so the
// alignment arithmetic starts from finite numbers.
TFormRect TLayoutBuilder::SavedBounds(int control) const
{
    const TFormObject& object = Object(control);
    const TClassTraits traits = ClassTraits(object.className);
    TFormRect rect;
    if (m_file.dialect == TFormDialect::fdFmx) {
        rect.x = NumberProperty(object, "Position.X", 0);
        rect.y = NumberProperty(object, "Position.Y", 0);
        rect.w = NumberProperty(object, "Size.Width", NumberProperty(object, "Width", traits.defaultWidth));
        rect.h = NumberProperty(object, "Size.Height", NumberProperty(object, "Height", traits.defaultHeight));
    } else {
        rect.x = NumberProperty(object, "Left", 0);
        rect.y = NumberProperty(object, "Top", 0);
        rect.w = NumberProperty(object, "Width", traits.defaultWidth);
        rect.h = NumberProperty(object, "Height", traits.defaultHeight);
    }
    return {Position(rect.x), Position(rect.y), Extent(rect.w), Extent(rect.h)};
}

// Only Align uses these. VCL margins count when AlignWithMargins is set and are then 3 where
// nothing is saved; FMX margins always count and start from 0. In Lazarus the common spacing is
// added to each side, so Around 6 and Left 2 give 8 on the left. Negative margins end up as 0.
TEdges TLayoutBuilder::Margins(int control) const
{
    const TFormObject& object = Object(control);
    TEdges edges;
    switch (m_file.dialect) {
    case TFormDialect::fdVcl:
        if (FlagProperty(object, "AlignWithMargins", false)) {
            edges = {NumberProperty(object, "Margins.Left", 3), NumberProperty(object, "Margins.Top", 3),
                     NumberProperty(object, "Margins.Right", 3), NumberProperty(object, "Margins.Bottom", 3)};
        }
        break;
    case TFormDialect::fdFmx:
        edges = {NumberProperty(object, "Margins.Left", 0), NumberProperty(object, "Margins.Top", 0), NumberProperty(object, "Margins.Right", 0),
                 NumberProperty(object, "Margins.Bottom", 0)};
        break;
    case TFormDialect::fdLcl: {
        const double around = NumberProperty(object, "BorderSpacing.Around", 0);
        edges = {around + NumberProperty(object, "BorderSpacing.Left", 0), around + NumberProperty(object, "BorderSpacing.Top", 0),
                 around + NumberProperty(object, "BorderSpacing.Right", 0), around + NumberProperty(object, "BorderSpacing.Bottom", 0)};
        break;
    }
    }
    return {Extent(edges.left), Extent(edges.top), Extent(edges.right), Extent(edges.bottom)};
}

// The space a parent keeps free from aligned children. Children placed by position or by anchors
// ignore it, which is why it is not part of the client rectangle.
TEdges TLayoutBuilder::AlignInsets(int control) const
{
    const TFormObject& object = Object(control);
    const TControlKind kind = m_layout.controls[static_cast<std::size_t>(control)].kind;
    TEdges edges;
    if (m_file.dialect == TFormDialect::fdLcl) {
        const double leftRight = NumberProperty(object, "ChildSizing.LeftRightSpacing", 0);
        const double topBottom = NumberProperty(object, "ChildSizing.TopBottomSpacing", 0);
        edges = {leftRight, topBottom, leftRight, topBottom};
    } else {
        edges = {NumberProperty(object, "Padding.Left", 0), NumberProperty(object, "Padding.Top", 0), NumberProperty(object, "Padding.Right", 0),
                 NumberProperty(object, "Padding.Bottom", 0)};
    }
    double frame = NumberProperty(object, "BorderWidth", 0);
    if (kind == TControlKind::ckPanel && m_file.dialect != TFormDialect::fdFmx && SameText(object.className, "TPanel")) {
        // The outer bevel counts unless it is switched off, the inner one only when it is switched
        // on. A panel with BorderWidth 2, the default bevel width of 1 and both bevels present has
        // a frame of 2 + 1 + 1 = 4.
        const double bevel = NumberProperty(object, "BevelWidth", 1);
        frame += SameText(IdentProperty(object, "BevelOuter"), "bvNone") ? 0 : bevel;
        const std::string_view inner = IdentProperty(object, "BevelInner");
        frame += inner.empty() || SameText(inner, "bvNone") ? 0 : bevel;
    }
    if ((kind == TControlKind::ckGroupBox || kind == TControlKind::ckRadioGroup) && m_file.dialect == TFormDialect::fdVcl) {
        edges.top += 15; // the caption line; positions still count from the box's corner
        frame += 2;
    }
    return {edges.left + frame, edges.top + frame, edges.right + frame, edges.bottom + frame};
}

// Works like cutting strips off a free rectangle: each control takes its strip at one edge and
// moves that edge inwards. In a client area of 320 by 240 a top control 40 high leaves y 40 to
// 240, a left control 100 wide then gets (0, 40, 100, 200), and a client control gets the
// remaining (100, 40, 220, 200). All rectangles are relative to the client area.
void TLayoutBuilder::Align(int parent, const std::vector<int>& children, std::vector<TFormRect>& rects) const
{
    const TLaidOutControl& owner = m_layout.controls[static_cast<std::size_t>(parent)];
    const TEdges insets = AlignInsets(parent);
    double left = insets.left;
    double top = insets.top;
    // Insets larger than the parent give an empty free area instead of one with negative size. The
    // edges keep left <= right and top <= bottom from here on.
    double right = std::max(left, owner.client.w - insets.right);
    double bottom = std::max(top, owner.client.h - insets.bottom);
    // The VCL order: all top controls, then bottom, left, right, and client last; within one kind by
    // the saved position, ties by creation order (a stable sort over the file's order).
    static constexpr TFormAlign kOrder[] = {TFormAlign::faTop, TFormAlign::faBottom, TFormAlign::faLeft,
                                            TFormAlign::faRight, TFormAlign::faClient, TFormAlign::faCenter};
    for (const TFormAlign kind : kOrder) {
        std::vector<std::size_t> group;
        for (std::size_t i = 0; i < children.size(); ++i) {
            if (m_layout.controls[static_cast<std::size_t>(children[i])].align == kind) {
                group.push_back(i);
            }
        }
        // Smaller keys are placed first and so lie nearer to the edge. Bottom and right are
        // negated, since there the control reaching furthest out comes first. The keys read the
        // saved rectangles, so the whole group must be sorted before any of it is placed.
        const auto key = [&](std::size_t i) {
            const TFormRect& r = rects[i];
            switch (kind) {
            case TFormAlign::faTop:
                return r.y;
            case TFormAlign::faBottom:
                return -r.Bottom();
            case TFormAlign::faLeft:
                return r.x;
            case TFormAlign::faRight:
                return -r.Right();
            default:
                return 0.0;
            }
        };
        std::stable_sort(group.begin(), group.end(), [&](std::size_t a, std::size_t b) { return key(a) < key(b); });
        for (const std::size_t i : group) {
            const TEdges m = Margins(children[i]);
            TFormRect& r = rects[i];
            const double width = std::max(0.0, right - left - m.left - m.right);
            const double height = std::max(0.0, bottom - top - m.top - m.bottom);
            switch (kind) {
            case TFormAlign::faTop:
                r = {left + m.left, top + m.top, width, r.h};
                // The strip may not push the edge past the opposite one. The control itself keeps
                // its saved height even if less room is left, and whatever follows gets a height
                // of 0.
                top = std::min(bottom, top + r.h + m.top + m.bottom);
                break;
            case TFormAlign::faBottom:
                r = {left + m.left, bottom - m.bottom - r.h, width, r.h};
                bottom = std::max(top, bottom - r.h - m.top - m.bottom);
                break;
            case TFormAlign::faLeft:
                r = {left + m.left, top + m.top, r.w, height};
                left = std::min(right, left + r.w + m.left + m.right);
                break;
            case TFormAlign::faRight:
                r = {right - m.right - r.w, top + m.top, r.w, height};
                right = std::max(left, right - r.w - m.left - m.right);
                break;
            // Takes what is left without reducing it, so several client controls in one parent lie
            // on top of each other.
            case TFormAlign::faClient:
                r = {left + m.left, top + m.top, width, height};
                break;
            // Keeps its size and ignores margins. It is centred in the area the other alignments
            // left over, and one larger than that area sticks out equally on both sides.
            case TFormAlign::faCenter:
                r.x = left + (right - left - r.w) / 2;
                r.y = top + (bottom - top - r.h) / 2;
                break;
            case TFormAlign::faNone:
                break;
            }
        }
    }
}

// Runs after Align and overwrites rects in place. Aligned children are not moved by their anchors,
// but others may anchor to them and then see their aligned rectangles.
void TLayoutBuilder::Anchor(int parent, const std::vector<int>& children, std::vector<TFormRect>& rects) const
{
    // Lazarus stores the anchoring sibling's name and side; where that fixes an edge, it wins over
    // the saved position, which may predate a change of the sibling.
    const std::string& parentName = Object(parent).name;
    // Returns a position in children, not a control index; -2 means the parent itself and -1 that
    // nothing of that name is here. Siblings are searched first, so one that shares the parent's
    // name is preferred.
    const auto find = [&](std::string_view name) -> int {
        for (std::size_t i = 0; i < children.size(); ++i) {
            if (SameText(Object(children[i]).name, name)) {
                return static_cast<int>(i);
            }
        }
        // Lazarus names the form itself "Owner".
        return SameText(name, parentName) || (parent == 0 && SameText(name, "Owner")) ? -2 : -1;
    };
    struct TSide {
        std::string_view anchor; // akLeft …
        std::string_view control;
        std::string_view side;
        std::string_view spacing;
    };
    // The order matters: entries s and s + 2 are the two ends of one axis, 0 and 2 horizontal, 1
    // and 3 vertical. The first two are also the sides anchored by default.
    static constexpr TSide kSides[] = {
        {"akLeft", "AnchorSideLeft.Control", "AnchorSideLeft.Side", "BorderSpacing.Left"},
        {"akTop", "AnchorSideTop.Control", "AnchorSideTop.Side", "BorderSpacing.Top"},
        {"akRight", "AnchorSideRight.Control", "AnchorSideRight.Side", "BorderSpacing.Right"},
        {"akBottom", "AnchorSideBottom.Control", "AnchorSideBottom.Side", "BorderSpacing.Bottom"},
    };
    std::vector<std::array<int, 4>> targets(children.size(), {-1, -1, -1, -1});
    for (std::size_t i = 0; i < children.size(); ++i) {
        const TFormObject& object = Object(children[i]);
        if (m_layout.controls[static_cast<std::size_t>(children[i])].align != TFormAlign::faNone) {
            continue;
        }
        const TFormValue* anchors = object.Find("Anchors");
        for (std::size_t s = 0; s < 4; ++s) {
            const std::string_view name = IdentProperty(object, kSides[s].control);
            // Without a saved Anchors property a control is anchored left and top, which are sides
            // 0 and 1. A named sibling has no effect on a side that is not anchored.
            const bool anchored = anchors == nullptr ? s < 2 : SetHas(anchors, kSides[s].anchor);
            if (!name.empty() && anchored) {
                targets[i][s] = find(name);
            }
        }
    }
    // Starts at (0, 0) because rects count from the parent's client corner, so the parent can be
    // treated like another sibling.
    const TFormRect area = {0, 0, m_layout.controls[static_cast<std::size_t>(parent)].client.w,
                            m_layout.controls[static_cast<std::size_t>(parent)].client.h};
    // The axes are independent: a label may take its row from an edit that takes its column from it.
    for (std::size_t axis = 0; axis < 2; ++axis) {
        const bool horizontal = axis == 0;
        std::vector<bool> done(children.size());
        for (std::size_t i = 0; i < children.size(); ++i) {
            // Children with no target on this axis are finished from the start and keep their
            // rectangles. They are the fixed points from which the chains resolve.
            done[i] = targets[i][axis] == -1 && targets[i][axis + 2] == -1;
        }
        for (int pass = 0; pass < kMaxAnchorPasses; ++pass) {
            bool progress = false;
            for (std::size_t i = 0; i < children.size(); ++i) {
                const int near = targets[i][axis];
                const int far = targets[i][axis + 2];
                // A sibling can be used only once its own edges on this axis are final. A control
                // anchored to itself or caught in a ring never becomes ready, so it keeps its
                // saved position.
                const auto ready = [&](int t) { return t < 0 || (t != static_cast<int>(i) && done[static_cast<std::size_t>(t)]); };
                if (done[i] || !ready(near) || !ready(far)) {
                    continue;
                }
                const TFormObject& object = Object(children[i]);
                const double around = NumberProperty(object, "BorderSpacing.Around", 0);
                TFormRect& r = rects[i];
                const double size = horizontal ? r.w : r.h;
                double edges[2] = {horizontal ? r.x : r.y, horizontal ? r.Right() : r.Bottom()};
                bool fixed[2] = {false, false};
                for (std::size_t end = 0; end < 2; ++end) {
                    const std::size_t s = axis + 2 * end;
                    const int t = targets[i][s];
                    if (t == -1) {
                        continue;
                    }
                    const TFormRect& o = t == -2 ? area : rects[static_cast<std::size_t>(t)];
                    const double oNear = horizontal ? o.x : o.y;
                    const double oFar = horizontal ? o.Right() : o.Bottom();
                    const double spacing = NumberProperty(object, kSides[s].spacing, 0) + around;
                    const std::string_view side = IdentProperty(object, kSides[s].side);
                    const bool leading = end == 0;
                    // asrTop/asrLeft name the other control's near edge, asrBottom/asrRight its far one.
                    const bool toFar = SameText(side, "asrBottom") || SameText(side, "asrRight");
                    if (SameText(side, "asrCenter")) {
                        // Spacing plays no part in centring. Beside a control from 10 to 34, one
                        // of size 14 starts at 10 + (24 - 14) / 2 = 15 and ends at 10 + (24 + 14)
                        // / 2 = 29.
                        edges[end] = leading ? oNear + (oFar - oNear - size) / 2 : oNear + (oFar - oNear + size) / 2;
                    } else if (t == -2) {
                        // Against the parent, spacing always points inwards: with a client width
                        // of 300 and a spacing of 8, a right edge anchored to the far side lands
                        // at 292.
                        edges[end] = leading ? (toFar ? oFar : oNear) + spacing : (toFar ? oFar : oNear) - spacing;
                    } else if (leading) {
                        // Spacing applies only when the two controls sit next to each other.
                        // Following a sibling that ends at 120 with spacing 6 gives 126, while
                        // sharing its near edge gives exactly that edge. The trailing case below
                        // mirrors this.
                        edges[end] = toFar ? oFar + spacing : oNear;
                    } else {
                        edges[end] = toFar ? oFar : oNear - spacing;
                    }
                    fixed[end] = true;
                }
                // With only the far edge fixed the control moves and keeps its size; with only the
                // near edge the far one follows. With both fixed it is stretched between them, and
                // edges that have crossed give a size of 0.
                if (fixed[1] && !fixed[0]) {
                    edges[0] = edges[1] - size;
                } else if (!fixed[1]) {
                    edges[1] = edges[0] + size;
                }
                if (horizontal) {
                    r.x = Position(edges[0]);
                    r.w = Extent(edges[1] - edges[0]);
                } else {
                    r.y = Position(edges[0]);
                    r.h = Extent(edges[1] - edges[0]);
                }
                // Marked at once, so later children can use the result within the same pass. A
                // chain in file order resolves in one pass; one in reverse order needs a pass for
                // each link.
                done[i] = true;
                progress = true;
            }
            // Once a pass changes nothing, no later one can, as only rings and what hangs on them
            // are left.
            if (!progress) {
                break;
            }
        }
    }
}

// Must follow the assignment of the bounds, and has to run before the control's own children are
// laid out, since they are placed relative to the result. Controls without a special case use
// their full bounds.
void TLayoutBuilder::SetClient(int control)
{
    TLaidOutControl& c = Control(control);
    const TFormObject& object = Object(control);
    c.client = c.bounds;
    // Lazarus saves the client size of containers whose client area is inset (group boxes, scroll
    // boxes); children count from that area's corner, centred across the frame.
    const TFormValue* clientWidth = NumericProperty(object, "ClientWidth");
    const TFormValue* clientHeight = NumericProperty(object, "ClientHeight");
    if (m_file.dialect == TFormDialect::fdLcl && clientWidth != nullptr && clientHeight != nullptr) {
        const double width = std::min(Extent(clientWidth->number), c.bounds.w);
        const double height = std::min(Extent(clientHeight->number), c.bounds.h);
        // The side frame is half the missing width, the same is assumed at the bottom, and the
        // rest goes to the top for the caption. Bounds of 200 by 100 with a client size of 196 by
        // 78 give 2 at the sides and 100 - 78 - 2 = 20 at the top.
        const double side = (c.bounds.w - width) / 2;
        c.client = {c.bounds.x + side, c.bounds.y + std::max(0.0, c.bounds.h - height - side), width, height};
    } else if (c.kind == TControlKind::ckScrollBox && m_file.dialect != TFormDialect::fdFmx) {
        // Capped at half the size so that a tiny box gets an empty client area rather than a
        // negative one: at a width of 3 the frame is 1.5 and the client width 0.
        const double frame = std::min({2.0, c.bounds.w / 2, c.bounds.h / 2});
        c.client = {c.bounds.x + frame, c.bounds.y + frame, c.bounds.w - 2 * frame, c.bounds.h - 2 * frame};
    }
}

void TLayoutBuilder::PlaceIcon(int control)
{
    const TFormObject& object = Object(control);
    double left = NumberProperty(object, "Left", 0);
    double top = NumberProperty(object, "Top", 0);
    if (const TFormValue* info = NumericProperty(object, "DesignInfo")) {
        // Left in the low 16 bits, top in the high 16 bits.
        const auto packed = static_cast<std::uint32_t>(info->integer);
        // The signed 16-bit casts keep negative positions. A value of 2621456 is 40 * 65536 + 16,
        // so left is 16 and top is 40; a low half of 0xFFF8 means -8.
        left = static_cast<std::int16_t>(packed & 0xFFFF);
        top = static_cast<std::int16_t>(packed >> 16);
    }
    const TFormRect& area = m_layout.clientArea;
    TLaidOutControl& c = Control(control);
    // The inner max keeps the clamp range valid when the client area is smaller than an icon; the
    // icon then starts at the corner and shrinks to the area.
    c.bounds = {area.x + Clamp(left, 0, std::max(0.0, area.w - kIconSize)),
                area.y + Clamp(top, 0, std::max(0.0, area.h - kIconSize)), std::min(kIconSize, area.w),
                std::min(kIconSize, area.h)};
    // The design position counts from the form; one nested in a control is kept within that control.
    const TFormRect& parent = m_layout.controls[static_cast<std::size_t>(c.parent)].bounds;
    // The size is reduced before the position is clamped. In the other order the upper limit could
    // fall below the lower one, which Clamp does not allow.
    c.bounds.w = std::min(c.bounds.w, parent.w);
    c.bounds.h = std::min(c.bounds.h, parent.h);
    c.bounds.x = Clamp(c.bounds.x, parent.x, parent.Right() - c.bounds.w);
    c.bounds.y = Clamp(c.bounds.y, parent.y, parent.Bottom() - c.bounds.h);
    c.client = c.bounds;
}

// Gives every page the same rectangle below the tab row, whatever bounds it has saved, and marks
// only the active one as shown. Hidden pages are still placed, so their children get valid
// positions too.
void TLayoutBuilder::LayOutPages(int parent, const std::vector<int>& pages)
{
    TLaidOutControl& owner = Control(parent);
    const TFormObject& object = Object(parent);
    // A page control at (10, 10) with a size of 200 by 150 shows its pages at (14, 34) with 192 by
    // 122.
    const TFormRect display = {owner.bounds.x + 4, owner.bounds.y + kTabHeight + 4, std::max(0.0, owner.bounds.w - 8),
                               std::max(0.0, owner.bounds.h - kTabHeight - 8)};
    const std::string_view activeName = IdentProperty(object, "ActivePage");
    std::vector<int> tabbed;
    for (const int page : pages) {
        if (FlagProperty(Object(page), "TabVisible", true) && FlagProperty(Object(page), "Visible", true)) {
            tabbed.push_back(page);
        }
    }
    int active = -1;
    for (const int page : pages) {
        if (!activeName.empty() && SameText(Object(page).name, activeName)) {
            active = page;
        }
    }
    // A matching ActivePage wins, even for a page without a visible tab. Otherwise TabIndex counts
    // among the visible tabs only, and an index out of range selects the first. With no tabs and
    // no match active stays -1 and no page is shown.
    if (active < 0 && !tabbed.empty()) {
        const double index = NumberProperty(object, "TabIndex", 0);
        active = index >= 0 && index < static_cast<double>(tabbed.size()) ? tabbed[static_cast<std::size_t>(index)]
                                                                          : tabbed.front();
    }
    const bool ownerShown = owner.shown;
    double x = owner.bounds.x + 2;
    for (const int page : tabbed) {
        const double width = TextWidth(Control(page).caption) + 16;
        m_layout.tabs.push_back({parent, page, Control(page).caption, {x, owner.bounds.y + 2, width, kTabHeight}, page == active});
        x += width;
    }
    for (const int page : pages) {
        TLaidOutControl& sheet = Control(page);
        sheet.bounds = display;
        sheet.client = display;
        // LayOutChildren copies this flag from parent to child, so everything inside an inactive
        // page is hidden too, at any depth.
        sheet.shown = ownerShown && page == active;
    }
}

// Sorts the children into icons, pages and ordinary controls, as each is placed by its own rule.
// The parent's bounds, client area and shown flag must be final by now. The ordinary ones are
// aligned, then anchored if the file is a Lazarus one, and only then turned into absolute
// coordinates.
void TLayoutBuilder::LayOutChildren(int parent)
{
    const std::vector<int>& all = m_children[static_cast<std::size_t>(parent)];
    if (all.empty()) {
        return;
    }
    const TLaidOutControl& owner = m_layout.controls[static_cast<std::size_t>(parent)];
    std::vector<int> children;
    std::vector<int> pages;
    for (const int child : all) {
        TLaidOutControl& c = Control(child);
        c.shown = owner.shown;
        if (c.kind == TControlKind::ckNonVisual) {
            PlaceIcon(child);
        } else if (c.kind == TControlKind::ckTabSheet &&
                   (owner.kind == TControlKind::ckPageControl || owner.kind == TControlKind::ckTabControl)) {
            pages.push_back(child);
        } else {
            children.push_back(child);
        }
    }
    if (!pages.empty()) {
        LayOutPages(parent, pages);
    } else if (owner.kind == TControlKind::ckTabControl) {
        const TFormValue* tabs = Object(parent).Find("Tabs.Strings");
        if (tabs != nullptr) {
            // These tabs come from plain strings and have no page behind them, hence the -1 as
            // page. A TabIndex matching no string, such as -1, leaves every tab inactive.
            const double active = NumberProperty(Object(parent), "TabIndex", 0);
            double x = owner.bounds.x + 2;
            for (std::size_t i = 0; i < tabs->elements.size(); ++i) {
                const std::string& caption = tabs->elements[i].text;
                const double width = TextWidth(caption) + 16;
                m_layout.tabs.push_back({parent, -1, caption, {x, owner.bounds.y + 2, width, kTabHeight},
                                         static_cast<double>(i) == active});
                x += width;
            }
        }
    }
    std::vector<TFormRect> rects;
    rects.reserve(children.size());
    for (const int child : children) {
        const TFormObject& object = Object(child);
        TLaidOutControl& c = Control(child);
        const std::string_view align = IdentProperty(object, "Align");
        // The class default applies only when Align is absent, so a value written in the file
        // always takes precedence. The field must be set before Align and Anchor run, since both
        // read it, and rects grows in step with children because they share an index.
        c.align = object.Find("Align") != nullptr ? AlignFromIdent(align) : ClassTraits(object.className).defaultAlign;
        rects.push_back(SavedBounds(child));
    }
    Align(parent, children, rects);
    if (m_file.dialect == TFormDialect::fdLcl) {
        Anchor(parent, children, rects);
    }
    // Positions count from the client corner, while the clamp below uses the outer bounds, so a
    // control may overlap its parent's frame.
    const TFormRect origin = m_layout.controls[static_cast<std::size_t>(parent)].client;
    const TFormRect outer = m_layout.controls[static_cast<std::size_t>(parent)].bounds;
    for (std::size_t i = 0; i < children.size(); ++i) {
        TLaidOutControl& c = Control(children[i]);
        TFormRect r = rects[i];
        r.w = Extent(r.w);
        r.h = Extent(r.h);
        // Whatever the file says, a control stays within its own size of its parent's edges.
        r.x = Clamp(origin.x + r.x, outer.x - r.w, outer.Right());
        // A parent from 100 to 300 and a control 50 high allow y from 50 to 300, so at the
        // extremes the control just touches the parent from outside.
        r.y = Clamp(origin.y + r.y, outer.y - r.h, outer.Bottom());
        c.bounds = r;
        SetClient(children[i]);
    }
}

} // namespace

// The controls refer to objects by index into the file's tree, so the result has to be read
// together with the same, unchanged file.
TFormLayout LayOutForm(const TFormFile& file)
{
    return TLayoutBuilder(file).Run();
}

// An estimate of 6 for each character that Utf8::Length counts. It needs no font, so the same file
// gives the same layout everywhere.
double TextWidth(std::string_view utf8)
{
    return static_cast<double>(Utf8::Length(utf8)) * 6;
}

// Turns "&Datei" into "Datei" and "A && B" into "A & B"; a single mark at the end is dropped.
// Going byte by byte is fine for UTF-8, as the byte of '&' never occurs inside a longer sequence.
std::string StripAccelerator(std::string_view caption)
{
    std::string out;
    out.reserve(caption.size());
    for (std::size_t i = 0; i < caption.size(); ++i) {
        if (caption[i] == '&') {
            if (i + 1 < caption.size() && caption[i + 1] == '&') {
                out += '&';
                ++i;
            }
            continue;
        }
        out += caption[i];
    }
    return out;
}
