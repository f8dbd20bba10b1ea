// A thin line at the top of a document window that says why it shows what it shows.
#pragma once

#include <QFrame>

class QLabel;
class QPushButton;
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

signals:
    void ButtonClicked();
    void SecondButtonClicked();

private:
    QLabel* m_icon = nullptr;
    QLabel* m_text = nullptr;
    QPushButton* m_button = nullptr;
    QPushButton* m_secondButton = nullptr;
    QToolButton* m_close = nullptr;
};
