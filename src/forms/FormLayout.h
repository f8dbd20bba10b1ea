// Where every control of a form sits: absolute rectangles, clamped, for any painter to draw.
#pragma once

#include "forms/ComponentClasses.h"
#include "forms/FormFile.h"

#include <string>
#include <vector>

struct TFormRect {
    double x = 0;
    double y = 0;
    double w = 0;
    double h = 0;

    double Right() const { return x + w; }
    double Bottom() const { return y + h; }
};

// One control or non-visual component as laid out. Rectangles are absolute, in pixels of the
// picture whose top-left corner is the window's; the root's rectangle is the whole window.
struct TLaidOutControl {
    int object = -1;  // index in the tree's objects
    int parent = -1;  // index in TFormLayout::controls; -1 for the root
    int depth = 0;    // 0 for the root
    TControlKind kind = TControlKind::ckOther;
    TFormAlign align = TFormAlign::faNone;
    TFormRect bounds;
    TFormRect client;    // the area the children's positions count from (the form: below title and menu)
    bool visible = true; // the control's own Visible property
    bool shown = true;   // false on a page control's inactive page, or inside one
    std::string caption; // Caption, else Text (FireMonkey), UTF-8; may be empty
};

// A tab of a page control or tab control, for drawing and for hit tests.
struct TFormTab {
    int control = -1; // the page control, index in controls
    int page = -1;    // its page, index in controls; -1 for a tab control's plain tab
    std::string caption;
    TFormRect rect;
    bool active = false;
};

struct TFormMenuItem {
    std::string caption; // without the accelerator "&"
    TFormRect rect;
};

// The laid-out form. controls[0] is the root (when the tree has one); a parent always comes before
// its children, and the children of one parent keep the file's order.
struct TFormLayout {
    std::vector<TLaidOutControl> controls;
    std::vector<TFormTab> tabs;
    std::vector<TFormMenuItem> menu; // the main menu's top-level items, left to right
    bool window = false;             // the root is a window: title bar and frame are drawn
    std::string title;               // the window's Caption
    TFormRect titleBar;
    TFormRect menuBar;               // empty when there is no main menu
    TFormRect clientArea;            // the form's client area
    std::vector<std::string> messages; // what was dropped (too deep, too many)
};

// Sizes and positions are clamped to this many pixels either way.
inline constexpr double kMaxFormExtent = 32767;
// Controls nested deeper than this are left out of the layout, with a message.
inline constexpr int kMaxLayoutDepth = 200;

// Lays the form out at its design size. Never fails; linear in the number of objects (except the
// anchor passes of Lazarus forms, which are capped). Every control ends inside its parent or no
// further outside it than its own width and height.
TFormLayout LayOutForm(const TFormFile& file);

// The rough width of text in the picture's default 8-point UI font.
double TextWidth(std::string_view utf8);

// The caption with "&&" made "&" and a single "&" (the accelerator mark) removed.
std::string StripAccelerator(std::string_view caption);
