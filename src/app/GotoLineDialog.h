// "Gehe zu Zeile": asks for a line number between 1 and the document's line count.
#pragma once

#include <QDialog>

class QIntValidator;
class QLabel;
class QLineEdit;
class QPushButton;

// OK is enabled only while the field holds a whole number in range, so an
// accepted dialog always gives a valid line.
class TGotoLineDialog : public QDialog {
    Q_OBJECT
public:
    explicit TGotoLineDialog(QWidget* parent = nullptr);

    // Sets the range and shows `current` selected in the field.
    void Prepare(int lineCount, int current);
    // The entered line, or 0 while the text is no line of the document.
    int Line() const;

    QLineEdit* LineEdit() const { return m_lineEdit; }
    QPushButton* OkButton() const { return m_okButton; }
    QLabel* RangeLabel() const { return m_rangeLabel; }

private:
    void UpdateOk();

    int m_lineCount = 1;
    QIntValidator* m_validator = nullptr;
    QLabel* m_rangeLabel = nullptr;
    QLineEdit* m_lineEdit = nullptr;
    QPushButton* m_okButton = nullptr;
};
