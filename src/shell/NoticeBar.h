// A thin line at the top of a document window that says why it shows what it shows.
#pragma once

#include <QFrame>

class QLabel;
class QPushButton;
class QToolButton;

// Non-modal: the reader may read on, press the one button or close the line. The
// owner decides what the button does (ButtonClicked); Show replaces any notice shown.
class TNoticeBar : public QFrame {
    Q_OBJECT
public:
    enum class TLevel { nlInformation, nlWarning };

    explicit TNoticeBar(QWidget* parent = nullptr);

    // Shows text with an icon for level; an empty buttonText shows no button.
    void Show(TLevel level, const QString& text, const QString& buttonText = {});
    // Hides the line; nothing is emitted.
    void Clear();

    // What the line says, empty when it is hidden.
    QString Text() const;
    QPushButton* Button() const { return m_button; }
    QToolButton* CloseButton() const { return m_close; }

signals:
    void ButtonClicked();

private:
    QLabel* m_icon = nullptr;
    QLabel* m_text = nullptr;
    QPushButton* m_button = nullptr;
    QToolButton* m_close = nullptr;
};
