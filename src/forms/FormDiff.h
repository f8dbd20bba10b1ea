// Comparing two versions of a form component by component: added, removed, renamed, moved, changed.
#pragma once

#include "forms/FormModel.h"

#include <string>
#include <vector>

enum class TFormChangeKind {
    fcRemoved,   // path, className: only in the old form
    fcAdded,     // path, className: only in the new form
    fcRenamed,   // path (old), target: the new path; same class and the same properties
    fcMoved,     // path (old), target: the new parent's path
    fcReordered, // path (new), target: the parent's path; position: its new place among the siblings, from 1
    fcClass,     // path (new); oldValue, newValue: the classes
    fcProperty,  // path (new), property; oldValue/newValue as the text form writes them, when present
};

struct TFormChange {
    TFormChangeKind kind = TFormChangeKind::fcProperty;
    std::string path;      // components by name from the root, "Form1.Panel1.Button1"
    std::string className;
    std::string target;
    int position = 0;
    std::string property;  // "Font.Style", "Columns[0].Width" inside a collection
    bool hasOld = false;
    bool hasNew = false;
    std::string oldValue;
    std::string newValue;
};

struct TFormDiffOptions {
    // Also the layout noise a designer writes on its own: Explicit* bounds, PixelsPerInch, DesignTimePPI,
    // TextHeight, DesignSize, and a client size that only followed a change of PixelsPerInch.
    bool all = false;
};

// Components are matched by name (names are unique within a form; the roots always match),
// then leftovers of the same class with the same properties as renamed. The changes come
// removed first in the old form's order, then per component in the new form's order: rename,
// move, new place, class, properties. Work grows with the size of the two trees times a log
// (sorting the places of siblings and each component's properties), in any depth; a path names
// at most 64 components. Empty when the forms are equal.
std::vector<TFormChange> DiffForms(const TFormTree& oldForm, const TFormTree& newForm, const TFormDiffOptions& options = {});

// One line for a terminal, without its line feed:
//   + Form1.Panel1.Button2 (TButton)        - Form1.Label3 (TLabel)
//   * Form1.Button1 renamed to Form1.OK     > Form1.Button1 moved to Form1.Panel2
//   > Form1.Edit1 moved to place 2 in Form1 ~ Form1.Edit1 class: TEdit → TMaskEdit
//   ~ Form1.Edit1.Text: 'a' → 'b'           ~ Form1.Edit1.Hint: (none) → 'x'
std::string FormChangeLine(const TFormChange& change);

// A value on one line, as the text form writes it; long binary data is shortened to its start and size.
std::string FormValueText(const TFormValue& value);
