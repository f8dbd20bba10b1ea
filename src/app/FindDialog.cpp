// The find dialog's layout and option mapping.
#include "app/FindDialog.h"

#include "platform/Win1252.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QVBoxLayout>

// Keeps a search text and its options in a window that stays open, and turns both into the form a
// search takes. The dialog searches nothing itself: a press of the button only emits Find, and a
// listener reads FindText and Options, which go through EncodeSearchText and SearchOptionsFor on
// their way to a view. The direction turns round there: a set without frDown, the empty one
// included, asks for a backwards search.
TTextSearchOptions SearchOptionsFor(TFindOptions options)
{
    TTextSearchOptions result;
    if (!options.Contains(TFindOption::frDown)) {
        result.Include(TTextSearchOption::tsoBackwards);
    }
    if (options.Contains(TFindOption::frMatchCase)) {
        result.Include(TTextSearchOption::tsoMatchCase);
    }
    if (options.Contains(TFindOption::frWholeWord)) {
        result.Include(TTextSearchOption::tsoWholeWord);
    }
    return result;
}

// UTF-8 text always gives a pattern. For any other coding there is none when Windows-1252 lacks
// one of the characters, and TFindCommand::Run then reports a miss without searching.
std::optional<std::string> EncodeSearchText(const QString& text, TCellCoding coding)
{
    if (coding == TCellCoding::ccUtf8) {
        return text.toStdString();
    }
    return Win1252::FromUtf8(text.toStdString());
}

TFindDialog::TFindDialog(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Suchen"));
    setModal(false);

    auto* label = new QLabel(QStringLiteral("Suchen &nach:"), this);
    m_findEdit = new QLineEdit(this);
    m_findEdit->setMaxLength(kMaxFindText);
    label->setBuddy(m_findEdit);

    m_wholeWord = new QCheckBox(QStringLiteral("Nur &ganzes Wort"), this);
    m_matchCase = new QCheckBox(QStringLiteral("Groß-/&Kleinschreibung"), this);

    auto* direction = new QGroupBox(QStringLiteral("Richtung"), this);
    // Both radio buttons have the group box as parent, which makes them exclude each other.
    m_up = new QRadioButton(QStringLiteral("Nach &oben"), direction);
    m_down = new QRadioButton(QStringLiteral("Nach &unten"), direction);
    m_down->setChecked(true);
    auto* directionLayout = new QHBoxLayout(direction);
    directionLayout->addWidget(m_up);
    directionLayout->addWidget(m_down);

    m_findButton = new QPushButton(QStringLiteral("&Weitersuchen"), this);
    m_findButton->setDefault(true);
    m_closeButton = new QPushButton(QStringLiteral("Abbrechen"), this);

    auto* options = new QVBoxLayout;
    options->addStretch();
    options->addWidget(m_wholeWord);
    options->addWidget(m_matchCase);

    auto* buttons = new QVBoxLayout;
    buttons->addWidget(m_findButton);
    buttons->addWidget(m_closeButton);
    buttons->addStretch();

    auto* grid = new QGridLayout(this);
    grid->addWidget(label, 0, 0);
    grid->addWidget(m_findEdit, 0, 1, 1, 2);
    grid->addLayout(options, 1, 0, 1, 2);
    grid->addWidget(direction, 1, 2);
    grid->addLayout(buttons, 0, 3, 2, 1);
    grid->setColumnStretch(1, 1);

    connect(m_findButton, &QPushButton::clicked, this, &TFindDialog::Find);
    connect(m_closeButton, &QPushButton::clicked, this, &TFindDialog::hide);
}

QString TFindDialog::FindText() const { return m_findEdit->text(); }

void TFindDialog::SetFindText(const QString& text) { m_findEdit->setText(text); }

TFindOptions TFindDialog::Options() const
{
    TFindOptions options;
    if (m_down->isChecked()) {
        options.Include(TFindOption::frDown);
    }
    if (m_matchCase->isChecked()) {
        options.Include(TFindOption::frMatchCase);
    }
    if (m_wholeWord->isChecked()) {
        options.Include(TFindOption::frWholeWord);
    }
    return options;
}

void TFindDialog::SetOptions(TFindOptions options)
{
    // The checked button of such a pair ignores setChecked(false), so both calls are needed: from
    // down to up the first changes nothing, and the second checks m_up and thereby unchecks
    // m_down.
    m_down->setChecked(options.Contains(TFindOption::frDown));
    m_up->setChecked(!options.Contains(TFindOption::frDown));
    m_matchCase->setChecked(options.Contains(TFindOption::frMatchCase));
    m_wholeWord->setChecked(options.Contains(TFindOption::frWholeWord));
}

void TFindDialog::Execute()
{
    show();
    raise();
    activateWindow();
    m_findEdit->setFocus();
    // With the old text selected, the next typed character replaces it.
    m_findEdit->selectAll();
}

void TFindDialog::MoveAsideFrom(const QRect& match)
{
    const QRect dialog = frameGeometry();
    if (!isVisible() || !dialog.intersects(match)) {
        return;
    }
    const QScreen* shownOn = screen();
    const QRect available = shownOn != nullptr ? shownOn->availableGeometry() : QRect();
    // Heights include the window frame, as move() places the frame too. For a match on rows 100 to
    // 119 and a dialog 180 high, top is -80; on a screen starting at 0 there is no room, so the
    // dialog goes to 120.
    int top = match.top() - dialog.height();
    if (available.isValid() && top < available.top()) {
        top = match.bottom() + 1;
    }
    move(dialog.left(), top);
}
