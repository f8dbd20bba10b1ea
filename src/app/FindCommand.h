// Finding in the active document's view: a press of the find dialog's Find button, and F3 after it.
#pragma once

#include "app/FindDialog.h"

#include <QString>

class QWidget;
class TTextView;

// Kept apart from the main window so that the beep and the message can be watched in tests.
class TFindCommand {
public:
    explicit TFindCommand(QWidget* messageParent = nullptr) : m_messageParent(messageParent) {}
    virtual ~TFindCommand() = default;
    TFindCommand(const TFindCommand&) = delete;
    TFindCommand& operator=(const TFindCommand&) = delete;

    // An empty text only beeps. Without a view (no document window open) it only
    // beeps too. When nothing is found it beeps and tells the user. True when a
    // match was selected.
    bool Run(const QString& text, TFindOptions options, TTextView* view);

    // Runs the search and remembers it for FindAgain.
    bool Find(const QString& text, TFindOptions options, TTextView* view);
    bool HasLastSearch() const { return !m_lastText.isEmpty(); }
    // The last search again, downwards or upwards, from the far end of the
    // selection in that direction; the match itself is not the next one.
    bool FindAgain(bool down, TTextView* view);

    static QString NotFoundMessage(const QString& text);

protected:
    virtual void Beep();
    // A message box with one OK button; returns when the user has closed it.
    virtual void ShowNotFound(const QString& message);

private:
    QWidget* m_messageParent;
    QString m_lastText;
    TFindOptions m_lastOptions;
};
