// The class table: well-known VCL, Lazarus and FireMonkey classes and what the picture makes of them.
#include "forms/ComponentClasses.h"

#include "forms/FormModel.h"

#include <array>

namespace {

using K = TControlKind;
using A = TFormAlign;

// One row of kClasses: a class name and the traits ClassTraits hands back when that name matches.
// Rows are plain constant data, so supporting another class takes a new row and no new code.
struct TClassEntry {
    std::string_view name;
    // Filled in the order kind, default alignment, width, height; {K::ckEdit, A::faNone, 121, 21}
    // is an edit that keeps its saved position and measures 121 by 21 when the file gives no size.
    TClassTraits traits;
};

// Searched from the top, so the first row with a matching name wins and a second row for the same
// name would have no effect. Several classes share a kind when they are drawn alike: TToggleBox is
// a button, TLine a bevel 50 wide and 1 high. Rows aligned to the top or bottom carry width 0, and
// the tab sheet rows carry 0 for both sizes.
constexpr TClassEntry kClasses[] = {
    {"TButton", {K::ckButton, A::faNone, 75, 25}},
    {"TBitBtn", {K::ckButton, A::faNone, 75, 25}},
    {"TSpeedButton", {K::ckButton, A::faNone, 23, 22}},
    {"TToolButton", {K::ckButton, A::faNone, 23, 22}},
    {"TCornerButton", {K::ckButton, A::faNone, 80, 22}},
    {"TLabel", {K::ckLabel, A::faNone, 31, 13}},
    {"TStaticText", {K::ckLabel, A::faNone, 31, 17}},
    {"TText", {K::ckLabel, A::faNone, 50, 17}},
    {"TLinkLabel", {K::ckLabel, A::faNone, 31, 17}},
    {"TDBText", {K::ckLabel, A::faNone, 65, 17}},
    {"TEdit", {K::ckEdit, A::faNone, 121, 21}},
    {"TMaskEdit", {K::ckEdit, A::faNone, 121, 21}},
    {"TLabeledEdit", {K::ckEdit, A::faNone, 121, 21}},
    {"TSpinEdit", {K::ckEdit, A::faNone, 121, 22}},
    {"TFloatSpinEdit", {K::ckEdit, A::faNone, 121, 22}},
    {"TDBEdit", {K::ckEdit, A::faNone, 121, 21}},
    {"TDateTimePicker", {K::ckEdit, A::faNone, 186, 21}},
    {"TDateEdit", {K::ckEdit, A::faNone, 121, 21}},
    {"TFileNameEdit", {K::ckEdit, A::faNone, 121, 21}},
    {"TDirectoryEdit", {K::ckEdit, A::faNone, 121, 21}},
    {"TButtonedEdit", {K::ckEdit, A::faNone, 121, 21}},
    {"TSearchBox", {K::ckEdit, A::faNone, 121, 21}},
    {"TNumberBox", {K::ckEdit, A::faNone, 121, 21}},
    {"TSpinBox", {K::ckEdit, A::faNone, 100, 22}},
    {"THotKey", {K::ckEdit, A::faNone, 121, 19}},
    {"TMemo", {K::ckMemo, A::faNone, 185, 89}},
    {"TRichEdit", {K::ckMemo, A::faNone, 185, 89}},
    {"TDBMemo", {K::ckMemo, A::faNone, 185, 89}},
    {"TDBRichEdit", {K::ckMemo, A::faNone, 185, 89}},
    {"TCheckBox", {K::ckCheckBox, A::faNone, 97, 17}},
    {"TDBCheckBox", {K::ckCheckBox, A::faNone, 97, 17}},
    {"TToggleBox", {K::ckButton, A::faNone, 75, 25}},
    {"TRadioButton", {K::ckRadioButton, A::faNone, 113, 17}},
    {"TComboBox", {K::ckComboBox, A::faNone, 145, 21}},
    {"TDBComboBox", {K::ckComboBox, A::faNone, 145, 21}},
    {"TDBLookupComboBox", {K::ckComboBox, A::faNone, 145, 21}},
    {"TColorBox", {K::ckComboBox, A::faNone, 145, 22}},
    {"TComboBoxEx", {K::ckComboBox, A::faNone, 145, 22}},
    {"TComboEdit", {K::ckComboBox, A::faNone, 100, 22}},
    {"TListBox", {K::ckListBox, A::faNone, 121, 97}},
    {"TCheckListBox", {K::ckListBox, A::faNone, 121, 97}},
    {"TDBListBox", {K::ckListBox, A::faNone, 121, 97}},
    {"TDBLookupListBox", {K::ckListBox, A::faNone, 121, 97}},
    {"TFileListBox", {K::ckListBox, A::faNone, 145, 97}},
    {"TGroupBox", {K::ckGroupBox, A::faNone, 185, 105}},
    {"TRadioGroup", {K::ckRadioGroup, A::faNone, 185, 105}},
    {"TDBRadioGroup", {K::ckRadioGroup, A::faNone, 185, 105}},
    {"TCheckGroup", {K::ckRadioGroup, A::faNone, 185, 105}},
    {"TPanel", {K::ckPanel, A::faNone, 185, 41}},
    {"TFlowPanel", {K::ckPanel, A::faNone, 185, 41}},
    {"TGridPanel", {K::ckPanel, A::faNone, 185, 41}},
    {"TLayout", {K::ckPanel, A::faNone, 100, 100}},
    {"TFrame", {K::ckPanel, A::faNone, 320, 240}},
    {"TPageControl", {K::ckPageControl, A::faNone, 289, 193}},
    {"TTabControl", {K::ckTabControl, A::faNone, 289, 193}},
    {"TNotebook", {K::ckPageControl, A::faNone, 289, 193}},
    {"TTabSheet", {K::ckTabSheet, A::faNone, 0, 0}},
    {"TTabItem", {K::ckTabSheet, A::faNone, 0, 0}},
    {"TPage", {K::ckTabSheet, A::faNone, 0, 0}},
    {"TStatusBar", {K::ckStatusBar, A::faBottom, 0, 19}},
    {"TToolBar", {K::ckToolBar, A::faTop, 0, 29}},
    {"TCoolBar", {K::ckToolBar, A::faTop, 0, 29}},
    {"TControlBar", {K::ckToolBar, A::faNone, 100, 50}},
    {"TActionToolBar", {K::ckToolBar, A::faTop, 0, 26}},
    {"TActionMainMenuBar", {K::ckToolBar, A::faTop, 0, 24}},
    {"TStringGrid", {K::ckGrid, A::faNone, 320, 120}},
    {"TDrawGrid", {K::ckGrid, A::faNone, 320, 120}},
    {"TDBGrid", {K::ckGrid, A::faNone, 320, 120}},
    {"TGrid", {K::ckGrid, A::faNone, 320, 120}},
    {"TValueListEditor", {K::ckGrid, A::faNone, 306, 300}},
    {"TImage", {K::ckImage, A::faNone, 105, 105}},
    {"TPaintBox", {K::ckImage, A::faNone, 105, 105}},
    {"TDBImage", {K::ckImage, A::faNone, 105, 105}},
    {"TShape", {K::ckShape, A::faNone, 65, 65}},
    {"TRectangle", {K::ckShape, A::faNone, 50, 50}},
    {"TRoundRect", {K::ckShape, A::faNone, 50, 50}},
    {"TCircle", {K::ckShape, A::faNone, 50, 50}},
    {"TEllipse", {K::ckShape, A::faNone, 50, 50}},
    {"TSplitter", {K::ckSplitter, A::faLeft, 3, 3}},
    {"TScrollBox", {K::ckScrollBox, A::faNone, 185, 41}},
    {"TVertScrollBox", {K::ckScrollBox, A::faNone, 185, 41}},
    {"THorzScrollBox", {K::ckScrollBox, A::faNone, 185, 41}},
    {"TProgressBar", {K::ckProgressBar, A::faNone, 150, 17}},
    {"TGauge", {K::ckProgressBar, A::faNone, 100, 100}},
    {"TTrackBar", {K::ckTrackBar, A::faNone, 150, 45}},
    {"TScrollBar", {K::ckScrollBar, A::faNone, 121, 17}},
    {"TUpDown", {K::ckScrollBar, A::faNone, 17, 21}},
    {"TListView", {K::ckListView, A::faNone, 250, 150}},
    {"TShellListView", {K::ckListView, A::faNone, 250, 150}},
    {"TTreeView", {K::ckTreeView, A::faNone, 121, 97}},
    {"TShellTreeView", {K::ckTreeView, A::faNone, 121, 97}},
    {"TBevel", {K::ckBevel, A::faNone, 50, 50}},
    {"TLine", {K::ckBevel, A::faNone, 50, 1}},
    {"THeaderControl", {K::ckToolBar, A::faTop, 0, 17}},
};

// Components that are never drawn as controls, only as icons at their design position.
constexpr std::string_view kNonVisual[] = {
    "TTimer", "TDataSource", "TActionList", "TActionManager", "TImageList", "TVirtualImageList", "TImageCollection",
    "TOpenDialog", "TSaveDialog", "TOpenPictureDialog", "TSavePictureDialog", "TFontDialog", "TColorDialog",
    "TPrintDialog", "TPrinterSetupDialog", "TPageSetupDialog", "TFindDialog", "TReplaceDialog",
    "TSelectDirectoryDialog", "TTaskDialog", "TMainMenu", "TPopupMenu", "TApplicationEvents", "TXPManifest",
    "TTrayIcon", "TClientDataSet", "TDataSetProvider", "TTable", "TQuery", "TDatabase", "TSession", "TADOConnection",
    "TADOQuery", "TADOTable", "TADOCommand", "TADODataSet", "TADOStoredProc", "TSQLConnection", "TSQLQuery",
    "TSQLTransaction", "TSQLDataSet", "TSQLite3Connection", "TIBConnection", "TPQConnection", "TMySQL57Connection",
    "TODBCConnection", "TBufDataset", "TMemDataset", "TDbf", "TFDConnection", "TFDQuery", "TFDTable",
    "TFDMemTable", "TFDTransaction", "TIniPropStorage", "TXMLPropStorage", "TStyleBook", "TLang",
    "TBindingsList", "TBindSourceDB", "TPrototypeBindSource", "TIdHTTP", "TIdTCPClient", "TIdTCPServer",
    "TIdUDPClient", "TIdUDPServer", "TServerSocket", "TClientSocket", "TUniqueInstance", "TProcess",
    "TIdleTimer", "TCalendarDialog", "TCalculatorDialog", "TPrintDialogEx", "TOpenTextFileDialog",
    "TSaveTextFileDialog", "TDdeClientConv", "TDdeServerConv", "TMediaPlayerDialog", "THTTPRIO", "TXMLDocument",
};

} // namespace

// Looks the name up in kClasses first and in kNonVisual second, both by linear scan. The result is
// a copy, so a caller may change it without touching the table. A class found in neither list
// still gets usable default traits instead of an error.
TClassTraits ClassTraits(std::string_view className)
{
    for (const TClassEntry& entry : kClasses) {
        if (SameText(entry.name, className)) {
            return entry.traits;
        }
    }
    // Reached only when no control row matched, so a name placed in both lists would be treated as
    // a control.
    for (const std::string_view name : kNonVisual) {
        if (SameText(name, className)) {
            // The non-visual names need no rows of their own because they share these traits: no
            // alignment, so the icon stays at its saved position, and a size of 28 by 28.
            return {K::ckNonVisual, A::faNone, 28, 28};
        }
    }
    // The member initializers of TClassTraits supply the answer for an unknown or empty name:
    // ckOther, faNone and a size of 0 by 0.
    return {};
}

// Reduces both spellings of an alignment to one name, then looks that up. "alClient" loses its
// prefix and matches "Client", giving faClient; "MostTop" has no prefix and matches as it stands,
// giving faTop.
TFormAlign AlignFromIdent(std::string_view ident)
{
    // The size test comes first because ident[2] is read further on; it also keeps a bare "al"
    // from being cut down to nothing. The capital required in third place marks the start of a new
    // word, so a word that merely begins with "al", such as "align", is left whole.
    if (ident.size() > 2 && (ident[0] == 'a' || ident[0] == 'A') && (ident[1] == 'l' || ident[1] == 'L') &&
        ident[2] >= 'A' && ident[2] <= 'Z') {
        ident.remove_prefix(2); // VCL and Lazarus prefix the FireMonkey names
    }
    // Pairs an alignment name, written without the "al" prefix, with the value it stands for here.
    struct TAlignName {
        std::string_view name;
        TFormAlign align;
    };
    // Fifteen names fold into six alignments, so the finer FireMonkey distinctions are lost on
    // purpose of the lookup: "Contents", "Scale" and "Fit" all fill the parent like "Client", and
    // "FitLeft" counts as "Left". Names must be entered without the prefix, since it has been
    // removed by the time they are compared.
    static constexpr TAlignName kNames[] = {
        {"Top", A::faTop},           {"MostTop", A::faTop},         {"Bottom", A::faBottom},
        {"MostBottom", A::faBottom}, {"Left", A::faLeft},           {"MostLeft", A::faLeft},
        {"Right", A::faRight},       {"MostRight", A::faRight},     {"Client", A::faClient},
        {"Contents", A::faClient},   {"Scale", A::faClient},        {"Fit", A::faClient},
        {"Center", A::faCenter},     {"FitLeft", A::faLeft},        {"FitRight", A::faRight},
    };
    for (const TAlignName& entry : kNames) {
        if (SameText(entry.name, ident)) {
            return entry.align;
        }
    }
    // "None" has no entry and ends here, as does any name the table lacks, so an unfamiliar
    // alignment leaves the control at its saved position.
    return A::faNone;
}

// Uses the numeric value of the kind as an index into a fixed table. The views refer to string
// literals, so they stay valid for the whole run of the program.
std::string_view ControlKindName(TControlKind kind)
{
    // The order must follow the enumerators of TControlKind exactly: ckButton has the value 3 and
    // entry 3 is "button". A kind inserted in the middle of the enum needs its name at the same
    // place here, and the array size has to grow with it; otherwise the later kinds would take
    // their neighbours' names. Note the near twins: "pages" is ckPageControl, "page" is ckTabSheet
    // and "tabs" is ckTabControl.
    static constexpr std::array<std::string_view, 31> kNames = {
        "other",    "form",     "nonvisual", "button",     "label",      "edit",     "memo",      "checkbox",
        "radio",    "combobox", "listbox",   "groupbox",   "radiogroup", "panel",    "pages",     "page",
        "tabs",     "statusbar", "toolbar",  "grid",       "image",      "shape",    "splitter",  "scrollbox",
        "progress", "trackbar", "scrollbar", "listview",   "treeview",   "bevel",
        "separator",
    };
    // The index is not checked, so kind must be one of the declared enumerators, not an arbitrary
    // number cast to the type.
    return kNames[static_cast<std::size_t>(kind)];
}
