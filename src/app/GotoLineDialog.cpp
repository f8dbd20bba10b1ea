// "Gehe zu Zeile": asks for a line number between 1 and the document's line count.
#include "app/GotoLineDialog.h"

#include <QDialogButtonBox>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

TGotoLineDialog::TGotoLineDialog(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("GotoLineDialog"));
    setWindowTitle(QStringLiteral("Gehe zu Zeile"));

    m_rangeLabel = new QLabel(this);
    m_lineEdit = new QLineEdit(this);
    // The range 1 to 1 is a placeholder matching the initial m_lineCount; Prepare sets the real
    // one.
    m_validator = new QIntValidator(1, 1, m_lineEdit);
    m_lineEdit->setValidator(m_validator);
    m_rangeLabel->setBuddy(m_lineEdit);

    auto* buttons = new QDialogButtonBox(this);
    m_okButton = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    m_okButton->setDefault(true);
    buttons->addButton(QStringLiteral("Abbrechen"), QDialogButtonBox::RejectRole);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_rangeLabel);
    layout->addWidget(m_lineEdit);
    layout->addWidget(buttons);

    // The text is checked again here, so the dialog is accepted only with a valid line, whatever
    // the state of the button.
    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
        if (Line() > 0) {
            accept();
        }
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_lineEdit, &QLineEdit::textChanged, this, &TGotoLineDialog::UpdateOk);
}

// The range must be in place before the text, because Line() compares with m_lineCount. An empty
// document counts as one line, and `current` is pulled into the range: 500 in a document of 120
// lines shows as 120.
void TGotoLineDialog::Prepare(int lineCount, int current)
{
    m_lineCount = std::max(lineCount, 1);
    m_validator->setRange(1, m_lineCount);
    m_rangeLabel->setText(QStringLiteral("&Zeilennummer (1 - %1):").arg(m_lineCount));
    m_lineEdit->setText(QString::number(std::clamp(current, 1, m_lineCount)));
    m_lineEdit->selectAll();
    m_lineEdit->setFocus();
    // textChanged stays silent when the new text equals the old one, although the range may have
    // changed, so the button is updated here too.
    UpdateOk();
}

// With 120 lines, "120" gives 120, while "121", "0" and an empty field give 0.
int TGotoLineDialog::Line() const
{
    bool ok = false;
    const int line = m_lineEdit->text().toInt(&ok);
    return ok && line >= 1 && line <= m_lineCount ? line : 0;
}

void TGotoLineDialog::UpdateOk() { m_okButton->setEnabled(Line() > 0); }
