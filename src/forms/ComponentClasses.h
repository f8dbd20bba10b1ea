// What a component class stands for: the table of well-known control and non-visual classes.
#pragma once

#include <string_view>

// The kinds of control the picture draws as what they are; ckOther is a labelled rectangle.
enum class TControlKind {
    ckOther,
    ckForm,
    ckNonVisual,
    ckButton,
    ckLabel,
    ckEdit,
    ckMemo,
    ckCheckBox,
    ckRadioButton,
    ckComboBox,
    ckListBox,
    ckGroupBox,
    ckRadioGroup,
    ckPanel,
    ckPageControl,
    ckTabSheet,
    ckTabControl,
    ckStatusBar,
    ckToolBar,
    ckGrid,
    ckImage,
    ckShape,
    ckSplitter,
    ckScrollBox,
    ckProgressBar,
    ckTrackBar,
    ckScrollBar,
    ckListView,
    ckTreeView,
    ckBevel,
    ckSeparator, // a tool button of style separator or divider, a "-" menu item: a line, never a caption
};

// Where a control goes inside its parent; faNone keeps the saved position.
enum class TFormAlign { faNone, faTop, faBottom, faLeft, faRight, faClient, faCenter };

struct TClassTraits {
    TControlKind kind = TControlKind::ckOther;
    TFormAlign defaultAlign = TFormAlign::faNone; // what the class aligns to when the file says nothing
    double defaultWidth = 0;                       // used when the file saves no size
    double defaultHeight = 0;
};

// Traits of a well-known class (compared without regard to case); ckOther for any other class.
// Non-visual classes known by name come back as ckNonVisual.
TClassTraits ClassTraits(std::string_view className);

// The value of an Align property: VCL/Lazarus "alTop", FireMonkey "Top", "MostTop", "Contents" …
TFormAlign AlignFromIdent(std::string_view ident);

// A short name for the kind, as the picture's data attributes and the JSON name it.
std::string_view ControlKindName(TControlKind kind);
