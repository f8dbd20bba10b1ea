// A thin line at the top of a document window that says why it shows what it shows.
#pragma once

#include <QFrame>

class QBoxLayout;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QResizeEvent;
class QToolButton;

// Non-modal: the reader may read on, press a button (at most two) or close the line.
// The owner decides what the buttons do (ButtonClicked, SecondButtonClicked); Show
// replaces any notice shown.
class TNoticeBar : public QFrame {
    Q_OBJECT
public:
    enum class TLevel { nlInformation, nlWarning };

    explicit TNoticeBar(QWidget* parent = nullptr);

    // Shows text with an icon for level; an empty button text shows no such button.
    void Show(TLevel level, const QString& text, const QString& buttonText = {},
              const QString& secondButtonText = {});
    // Hides the line; nothing is emitted.
    void Clear();

    // What the line says, empty when it is hidden.
    QString Text() const;
    QPushButton* Button() const { return m_button; }
    QPushButton* SecondButton() const { return m_secondButton; }
    QToolButton* CloseButton() const { return m_close; }

    // The buttons stand under the text, the window being too narrow for them beside it.
    bool ButtonsBelowText() const { return m_buttonsBelow; }

signals:
    void ButtonClicked();
    void SecondButtonClicked();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void PlaceButtons();

    QHBoxLayout* m_top = nullptr;   // icon, text, buttons while they fit beside it, close
    QHBoxLayout* m_below = nullptr; // the buttons where they do not
    QLabel* m_icon = nullptr;
    QLabel* m_text = nullptr;
    QWidget* m_buttons = nullptr;
    QBoxLayout* m_buttonRow = nullptr;
    QPushButton* m_button = nullptr;
    QPushButton* m_secondButton = nullptr;
    QToolButton* m_close = nullptr;
    bool m_buttonsBelow = false;
};
