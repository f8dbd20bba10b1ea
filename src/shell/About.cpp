// The About box: name, version, licence, change log and credits.
#include "shell/About.h"

#include "Version.h"

#include <QApplication>
#include <QFile>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QStringList>
#include <QSvgRenderer>
#include <QTabWidget>
#include <QVBoxLayout>

// The resources live in a static library; make sure its initialiser is linked in.
static void InitAboutResources()
{
    // The static local runs the initialiser once, however often the constructor and LicenceText
    // call in.
    static const bool done = [] {
        // The macro declares an external function, so it must be expanded outside any namespace;
        // that is why this function stands ahead of the anonymous one.
        Q_INIT_RESOURCE(resources);
        return true;
    }();
    (void)done;
}

namespace {

constexpr int kClientWidth = 385;
// The two panels take 49 and 35 of this height, which leaves 308 for the page control.
constexpr int kClientHeight = 392;
const QString kLicenceHeading = QStringLiteral("Mozilla Public License Version 1.1");

QFont DialogFont()
{
    QFont font;
    // The second family is the fallback where the first is not installed; the style hint covers
    // systems with neither.
    font.setFamilies({QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans")});
    font.setStyleHint(QFont::SansSerif);
    font.setPointSize(8);
    return font;
}

QPixmap ProgramPicture()
{
    QPixmap picture(31, 28);
    // A new pixmap has undefined content, and the drawing need not cover every pixel.
    picture.fill(Qt::transparent);
    QSvgRenderer renderer(QStringLiteral(":/program/quellora.svg"));
    QPainter painter(&picture);
    renderer.render(&painter);
    return picture;
}

} // namespace

TAboutBox::TAboutBox(QWidget* parent) : QDialog(parent)
{
    // Must come before CreatePanel2 and LicenceText, which read the picture and the licence from
    // the resources.
    InitAboutResources();
    setObjectName(QStringLiteral("AboutBox"));
    setWindowTitle(QStringLiteral("Info über"));
    // CustomizeWindowHint switches off the default title bar hints, so only the title and the
    // close button named here are asked for.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(kClientWidth, kClientHeight);
    // Set before any child exists: the children inherit it, and CreatePanel2 sizes its version
    // label by it.
    setFont(DialogFont());
    QPalette colours = palette();
    colours.setColor(QPalette::WindowText, Qt::black);
    setPalette(colours);

    QWidget* panel2 = CreatePanel2();

    m_pageControl1 = new QTabWidget(this);
    m_pageControl1->setObjectName(QStringLiteral("PageControl1"));
    // One row per tab, in display order. Memo is the address of the member that receives the
    // created editor, so a new page needs a member of its own and a row here.
    const struct {
        const char* Name;
        QString Caption;
        QString Text;
        bool VerticalScrollBar;
        QPlainTextEdit** Memo;
        const char* MemoName;
    } pages[] = {
        {"LicenseTS", QStringLiteral("Lizenz"), LicenceText(), true, &m_licenseM, "LicenseM"},
        {"ChangeLogTS", QStringLiteral("ChangeLog"), ChangeLogText(), true, &m_changeLogM, "ChangeLogM"},
        {"CreditsTS", QStringLiteral("Credits"), CreditsText(), false, &m_memo1, "Memo1"},
    };
    for (const auto& page : pages) {
        auto* sheet = new QWidget(m_pageControl1);
        sheet->setObjectName(QString::fromLatin1(page.Name));
        *page.Memo = CreateMemo(sheet, page.Text, page.VerticalScrollBar);
        (*page.Memo)->setObjectName(QString::fromLatin1(page.MemoName));
        m_pageControl1->addTab(sheet, page.Caption);
    }
    m_pageControl1->setCurrentIndex(0);

    // Sets m_closeB, which keyPressEvent uses without a null check.
    QWidget* panel1 = CreatePanel1();

    auto* layout = new QVBoxLayout(this);
    // Without margins the panels span the full client width, which the fixed position of the close
    // button counts on.
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(panel2);
    // The only stretch factor: the page control takes the height the two fixed panels leave.
    layout->addWidget(m_pageControl1, 1);
    layout->addWidget(panel1);

    // Creation order is the tab order: the page control with its memo, then
    // the close button; the top panel holds nothing that takes the focus.
    m_pageControl1->setFocus();
}

// The children sit at fixed coordinates with no layout, so a change to the panel height or a font
// has to be matched by hand here. The panel owns them, and the dialog owns the panel.
QWidget* TAboutBox::CreatePanel2()
{
    auto* panel2 = new QFrame(this);
    panel2->setObjectName(QStringLiteral("Panel2"));
    panel2->setFixedHeight(49);
    panel2->setFrameStyle(QFrame::Panel | QFrame::Raised);

    auto* image1 = new QLabel(panel2);
    image1->setObjectName(QStringLiteral("Image1"));
    image1->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    image1->setAlignment(Qt::AlignCenter);
    // Slightly larger than the 31 by 28 picture, to leave room for the sunken frame.
    image1->setGeometry(12, 9, 34, 31);
    image1->setPixmap(ProgramPicture());

    auto* label1 = new QLabel(QStringLiteral("Quellora"), panel2);
    label1->setObjectName(QStringLiteral("Label1"));
    QFont bold;
    bold.setFamilies({QStringLiteral("Tahoma"), QStringLiteral("DejaVu Sans")});
    bold.setStyleHint(QFont::SansSerif);
    bold.setPointSize(8);
    bold.setBold(true);
    label1->setFont(bold);
    label1->move(72, 9);
    // No layout sizes this label, so it is fitted to its text here, after the bold font is set;
    // measured earlier, it could cut the text off.
    label1->adjustSize();

    auto* label2 = new QLabel(QStringLiteral("Version: ") +
                              QString::fromUtf8(kQuelloraVersion.data(), static_cast<qsizetype>(kQuelloraVersion.size())),
                          panel2);
    label2->setObjectName(QStringLiteral("Label2"));
    label2->move(72, 28);
    label2->adjustSize();
    return panel2;
}

QWidget* TAboutBox::CreatePanel1()
{
    // Its height is fixed like that of the top panel; the layout in the constructor puts it at the
    // bottom.
    auto* panel1 = new QFrame(this);
    panel1->setObjectName(QStringLiteral("Panel1"));
    panel1->setFixedHeight(35);
    panel1->setFrameStyle(QFrame::Panel | QFrame::Raised);

    // The ampersand makes "ß" the keyboard shortcut letter; it is not shown as a character.
    m_closeB = new QPushButton(QStringLiteral("Schlie&ßen"), panel1);
    m_closeB->setObjectName(QStringLiteral("CloseB"));
    // Centred by hand: (385 - 75) / 2 = 155. Changing kClientWidth means changing this too.
    m_closeB->setGeometry(155, 6, 75, 25);
    // Not drawn as the default button; Enter and Escape close the box anyway (keyPressEvent).
    m_closeB->setAutoDefault(false);
    m_closeB->setDefault(false);
    // The mouse and the Enter key, which keyPressEvent turns into a click, both end in accept.
    connect(m_closeB, &QPushButton::clicked, this, &QDialog::accept);
    return panel1;
}

QPlainTextEdit* TAboutBox::CreateMemo(QWidget* page, const QString& text, bool verticalScrollBar)
{
    auto* memo = new QPlainTextEdit(page);
    memo->setReadOnly(true);
    // Wrapping at the widget's width is what makes it possible to do without a horizontal scroll
    // bar below.
    memo->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    memo->setVerticalScrollBarPolicy(verticalScrollBar ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    memo->setPlainText(text);
    // Passing the page installs the layout on it, so the memo fills the whole tab and follows its
    // size.
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(memo);
    return memo;
}

void TAboutBox::showEvent(QShowEvent* event)
{
    // Only the first show centres the box; shown again, it stays where the user moved it.
    if (!m_centred) {
        m_centred = true;
        // Without a parent the active window picks the screen, and with neither the primary screen
        // is used.
        const QWidget* reference = parentWidget() ? parentWidget() : QApplication::activeWindow();
        const QScreen* screen = reference ? reference->screen() : QGuiApplication::primaryScreen();
        if (screen) {
            const QRect area = screen->geometry();
            const QSize outer = frameGeometry().size();
            // The screen's origin is added so that the box lands on the right monitor: for a 1920
            // by 1080 screen starting at x = 1920 and a frame of 385 by 392, this gives x = 1920 +
            // 767 = 2687 and y = 344.
            move(area.x() + (area.width() - outer.width()) / 2, area.y() + (area.height() - outer.height()) / 2);
        }
    }
    // Called after the move, because QDialog chooses a position of its own for a dialog that has
    // not been moved yet.
    QDialog::showEvent(event);
}

void TAboutBox::keyPressEvent(QKeyEvent* event)
{
    // Enter closes the box wherever the focus is, as in every other dialog; the memos are
    // read-only and pass it on. Escape is left to QDialog, which rejects.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // Going through the button keeps one way of closing: clicked is connected to accept, so
        // Enter yields Accepted where Escape yields Rejected.
        m_closeB->click();
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

QString TAboutBox::LicenceText()
{
    // Repeated here so that reading the text does not depend on the constructor having run.
    InitAboutResources();
    QFile file(QStringLiteral(":/licence/MPL-1.1.txt"));
    QString text;
    // If the file cannot be opened the text stays empty, and the page shows only the heading.
    if (file.open(QIODevice::ReadOnly)) {
        text = QString::fromUtf8(file.readAll());
    }
    // Carriage returns must go before the split, or a line would end in one and the exact
    // comparison with "1. Definitions." would fail.
    text.remove(QLatin1Char('\r'));
    QStringList lines = text.split(QLatin1Char('\n'));
    while (!lines.isEmpty() && lines.last().trimmed().isEmpty()) {
        lines.removeLast();
    }
    // The copy we ship centres "MOZILLA PUBLIC LICENSE" and "Version 1.1" over
    // a dashed rule; the page shows that heading on one line, as published.
    const qsizetype body = lines.indexOf(QStringLiteral("1. Definitions."));
    if (body > 0) {
        lines.remove(0, body);
    }
    // Prepended in reverse: first the blank line, then the heading above it.
    lines.prepend(QString());
    lines.prepend(kLicenceHeading);
    return lines.join(QLatin1Char('\n'));
}

QString TAboutBox::ChangeLogText()
{
    // Newest version first. The joined text has no newline at its end.
    return QStringList{
        QStringLiteral("Version 0.2"),
        QStringLiteral("------------------"),
        QStringLiteral(" + Zeilenumbruch jetzt einstellbar"),
        QStringLiteral(" + Fensterposition kann gemerkt werden"),
        QStringLiteral(" + Zeilenumbruch kann ausgeschaltet werden"),
        QString(),
        QStringLiteral("Version 0.1"),
        QStringLiteral("------------------"),
        QStringLiteral(" + erste Version"),
        QStringLiteral(" + anzeigen von Pascal/Delphi-Source und Formular-Dateien(auch Binary)"),
        QStringLiteral(" + MDI"),
        QStringLiteral(" + MdiTabs"),
        QStringLiteral(" + Suchen"),
        QStringLiteral(" + Highlighting"),
    }
        .join(QLatin1Char('\n'));
}

QString TAboutBox::CreditsText()
{
    // The memo for this page is created without a vertical scroll bar, so text added here should
    // still fit the page.
    return QStringList{
        QStringLiteral("An dieser Stelle möchte ich allen danken, die auch an diesem Projekt "),
        QStringLiteral("beteiligt "),
        QStringLiteral("waren:"),
        QString(),
        QStringLiteral(" - den Mitgliedern eines deutschsprachigen Delphi-Entwicklerforums"),
        QStringLiteral("(für kompetente Hilfe)"),
        QString(),
        QStringLiteral(" - den Mitgliedern eines zweiten Forums für Pascal-Entwickler"),
        QStringLiteral("(auf deren Hilfe ich mich ebenfalls verlassen konnte)"),
        QString(),
        QStringLiteral(" - den Entwicklern des Qt-Toolkits (https://www.qt.io), auf dem die Dokumentansichten aufbauen"),
    }
        .join(QLatin1Char('\n'));
}
