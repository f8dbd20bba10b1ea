// The modeless find dialog: search text, match case, whole word, direction.
#pragma once

#include "platform/EnumSet.h"
#include "search/TextSearch.h"

#include "view/TextCells.h"

#include <QDialog>
#include <QString>

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

enum class TFindOption : std::uint8_t { frDown = 0, frMatchCase = 1, frWholeWord = 2 };

using TFindOptions = TEnumSet<TFindOption, std::uint8_t>;

// What the dialog's options ask of a search: up is backwards.
TTextSearchOptions SearchOptionsFor(TFindOptions options);

// The search text as the bytes a view in that coding shows as it.
std::optional<std::string> EncodeSearchText(const QString& text, TCellCoding coding);

// Stays open across finds; every press of the find button (or Enter) emits Find
// and leaves the dialog as it is. Closing only hides it.
class TFindDialog : public QDialog {
    Q_OBJECT
public:
    static constexpr int kMaxFindText = 255;

    explicit TFindDialog(QWidget* parent = nullptr);

    QString FindText() const;
    void SetFindText(const QString& text);
    TFindOptions Options() const;
    void SetOptions(TFindOptions options);

    // Shows the dialog, or brings it to the front when it is already shown.
    void Execute();
    // Moves the shown dialog above a match it covers (global coordinates), or below
    // it where there is no room above on the screen.
    void MoveAsideFrom(const QRect& match);

    QLineEdit* FindEdit() const { return m_findEdit; }
    QCheckBox* WholeWordBox() const { return m_wholeWord; }
    QCheckBox* MatchCaseBox() const { return m_matchCase; }
    QRadioButton* UpButton() const { return m_up; }
    QRadioButton* DownButton() const { return m_down; }
    QPushButton* FindButton() const { return m_findButton; }
    QPushButton* CloseButton() const { return m_closeButton; }

signals:
    void Find();

private:
    QLineEdit* m_findEdit = nullptr;
    QCheckBox* m_wholeWord = nullptr;
    QCheckBox* m_matchCase = nullptr;
    QRadioButton* m_up = nullptr;
    QRadioButton* m_down = nullptr;
    QPushButton* m_findButton = nullptr;
    QPushButton* m_closeButton = nullptr;
};
