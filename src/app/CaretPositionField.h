// The status bar field that tells where the caret of the active document stands.
#pragma once

#include <QLabel>

class TActiveDocument;
class TMDIChild;

class TCaretPositionField : public QLabel {
    Q_OBJECT
public:
    explicit TCaretPositionField(QWidget* parent = nullptr);

    // "Zeile L, Spalte C", and the selection's length when there is one; empty without a window.
    void ShowPositionOf(const TMDIChild* child);
    // From now on shows the position in whichever window is in front.
    void Follow(const TActiveDocument& document);
};
