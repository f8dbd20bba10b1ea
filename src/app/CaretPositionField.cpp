// The caret position field of the status bar.
#include "app/CaretPositionField.h"

#include "app/ActiveDocument.h"
#include "shell/ChildWin.h"
#include "view/TextView.h"

// Shows the caret's line and column and the selection length as a label, rewritten from the window
// in front whenever the followed document signals a change, a caret move or a selection change.
TCaretPositionField::TCaretPositionField(QWidget* parent) : QLabel(parent)
{
    setObjectName(QStringLiteral("PositionLabel"));
}

void TCaretPositionField::ShowPositionOf(const TMDIChild* child)
{
    if (child == nullptr) {
        clear();
        return;
    }
    const TBufferCoord caret = child->CaretXY();
    // The column is asked of the editor, not taken from the caret coordinate. Three selected
    // characters give "Zeile 12, Spalte 5 (3 markiert)".
    QString text = QStringLiteral("Zeile %1, Spalte %2").arg(caret.Line).arg(child->Editor()->CaretCharacterColumn());
    if (const std::size_t length = child->Editor()->SelCharacters(); length > 0) {
        text += QStringLiteral(" (%1 markiert)").arg(length);
    }
    setText(text);
}

void TCaretPositionField::Follow(const TActiveDocument& document)
{
    // Holding the reference works because the connections end with the document. Nothing is shown
    // until its first signal.
    const auto show = [this, &document] { ShowPositionOf(document.Window()); };
    connect(&document, &TActiveDocument::Changed, this, show);
    connect(&document, &TActiveDocument::CaretMoved, this, show);
    connect(&document, &TActiveDocument::SelectionChanged, this, show);
}
