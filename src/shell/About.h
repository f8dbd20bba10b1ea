// The About box: name, version, licence, change log and credits.
#pragma once

#include <QDialog>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QWidget;

// Built fresh for every showing (so it always opens on "Lizenz" with every
// page scrolled to the top), shown with exec(), which blocks the rest of the
// program, and freed afterwards. The close button and Enter end it with Accepted,
// Escape and the close box with Rejected.
class TAboutBox : public QDialog {
    Q_OBJECT
public:
    explicit TAboutBox(QWidget* parent = nullptr);

    QTabWidget* PageControl1() const { return m_pageControl1; }
    QPlainTextEdit* LicenseM() const { return m_licenseM; }
    QPlainTextEdit* ChangeLogM() const { return m_changeLogM; }
    QPlainTextEdit* Memo1() const { return m_memo1; }
    QPushButton* CloseB() const { return m_closeB; }

    // The licence as the page shows it: the published heading on one line,
    // then the text as the resource holds it.
    static QString LicenceText();
    static QString ChangeLogText();
    static QString CreditsText();

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QWidget* CreatePanel2();
    QWidget* CreatePanel1();
    QPlainTextEdit* CreateMemo(QWidget* page, const QString& text, bool verticalScrollBar);

    QTabWidget* m_pageControl1 = nullptr;
    QPlainTextEdit* m_licenseM = nullptr;
    QPlainTextEdit* m_changeLogM = nullptr;
    QPlainTextEdit* m_memo1 = nullptr;
    QPushButton* m_closeB = nullptr;
    bool m_centred = false;
};
