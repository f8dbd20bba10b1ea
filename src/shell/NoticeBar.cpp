// A thin line at the top of a document window that says why it shows what it shows.
#include "shell/NoticeBar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>

namespace {

// Pale yellow and pale red, as hint lines commonly are; the text keeps the palette's colour.
constexpr QRgb kInformationColor = 0xFFFFF6D5;
constexpr QRgb kWarningColor = 0xFFFBE3E1;

} // namespace

TNoticeBar::TNoticeBar(QWidget* parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("NoticeBar"));
    setFrameShape(QFrame::StyledPanel);
    setAutoFillBackground(true);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(6, 2, 2, 2);
    layout->setSpacing(6);
    m_icon = new QLabel(this);
    m_text = new QLabel(this);
    m_text->setTextFormat(Qt::PlainText);
    // A long text takes a second line rather than being cut; a long path, which has no
    // place to break, must not widen the window, and the full text stays in the tooltip.
    m_text->setWordWrap(true);
    m_text->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    m_button = new QPushButton(this);
    m_button->setAutoDefault(false);
    m_secondButton = new QPushButton(this);
    m_secondButton->setAutoDefault(false);
    m_close = new QToolButton(this);
    m_close->setAutoRaise(true);
    m_close->setIcon(style()->standardIcon(QStyle::SP_TitleBarCloseButton));
    m_close->setToolTip(QStringLiteral("Hinweis schließen"));
    layout->addWidget(m_icon);
    layout->addWidget(m_text, 1);
    layout->addWidget(m_button);
    layout->addWidget(m_secondButton);
    layout->addWidget(m_close);

    connect(m_button, &QPushButton::clicked, this, &TNoticeBar::ButtonClicked);
    connect(m_secondButton, &QPushButton::clicked, this, &TNoticeBar::SecondButtonClicked);
    connect(m_close, &QToolButton::clicked, this, &TNoticeBar::Clear);
    hide();
}

void TNoticeBar::Show(TLevel level, const QString& text, const QString& buttonText, const QString& secondButtonText)
{
    const bool warning = level == TLevel::nlWarning;
    const int size = style()->pixelMetric(QStyle::PM_SmallIconSize);
    m_icon->setPixmap(style()
                          ->standardIcon(warning ? QStyle::SP_MessageBoxWarning : QStyle::SP_MessageBoxInformation)
                          .pixmap(size, size));
    QPalette colours = palette();
    colours.setColor(QPalette::Window, QColor::fromRgb(warning ? kWarningColor : kInformationColor));
    setPalette(colours);
    m_text->setText(text);
    m_text->setToolTip(text);
    m_button->setText(buttonText);
    m_button->setVisible(!buttonText.isEmpty());
    m_secondButton->setText(secondButtonText);
    m_secondButton->setVisible(!secondButtonText.isEmpty());
    show();
}

void TNoticeBar::Clear()
{
    m_text->clear();
    hide();
}

QString TNoticeBar::Text() const { return isHidden() ? QString() : m_text->text(); }
