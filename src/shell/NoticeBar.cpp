// A thin line at the top of a document window that says why it shows what it shows.
#include "shell/NoticeBar.h"

#include <QBoxLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Pale yellow and pale red, as hint lines commonly are; the text keeps the palette's colour.
constexpr QRgb kInformationColor = 0xFFFFF6D5;
constexpr QRgb kWarningColor = 0xFFFBE3E1;
// Characters the text keeps beside the buttons before they go under it.
constexpr int kTextRoom = 24;

} // namespace

TNoticeBar::TNoticeBar(QWidget* parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("NoticeBar"));
    setFrameShape(QFrame::StyledPanel);
    setAutoFillBackground(true);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);

    auto* rows = new QVBoxLayout(this);
    rows->setContentsMargins(6, 2, 2, 2);
    rows->setSpacing(2);
    m_top = new QHBoxLayout;
    m_top->setSpacing(6);
    m_below = new QHBoxLayout;
    m_below->addStretch(1);
    rows->addLayout(m_top);
    rows->addLayout(m_below);
    m_icon = new QLabel(this);
    m_text = new QLabel(this);
    m_text->setTextFormat(Qt::PlainText);
    // A long text takes a second line rather than being cut; a long path, which has no
    // place to break, must not widen the window, and the full text stays in the tooltip.
    m_text->setWordWrap(true);
    m_text->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    m_buttons = new QWidget(this);
    m_buttonRow = new QBoxLayout(QBoxLayout::LeftToRight, m_buttons);
    m_buttonRow->setContentsMargins(0, 0, 0, 0);
    m_buttonRow->setSpacing(6);
    m_button = new QPushButton(m_buttons);
    m_button->setAutoDefault(false);
    m_secondButton = new QPushButton(m_buttons);
    m_secondButton->setAutoDefault(false);
    m_buttonRow->addWidget(m_button);
    m_buttonRow->addWidget(m_secondButton);
    m_close = new QToolButton(this);
    m_close->setAutoRaise(true);
    m_close->setIcon(style()->standardIcon(QStyle::SP_TitleBarCloseButton));
    m_close->setToolTip(QStringLiteral("Hinweis schließen"));
    m_top->addWidget(m_icon);
    m_top->addWidget(m_text, 1);
    m_top->addWidget(m_buttons);
    m_top->addWidget(m_close);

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
    m_buttons->setVisible(!buttonText.isEmpty() || !secondButtonText.isEmpty());
    PlaceButtons();
    show();
}

void TNoticeBar::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    PlaceButtons();
}

void TNoticeBar::PlaceButtons()
{
    // Beside the text while it keeps room for a few words, else on a row of their own
    // under it, and one above the other where even that row is too narrow: a narrow
    // window still shows the buttons' whole captions.
    const QMargins margins = layout()->contentsMargins();
    const int spacing = m_top->spacing();
    int row = 0;
    for (const QPushButton* button : {m_button, m_secondButton}) {
        if (button->isVisibleTo(this)) {
            row += (row > 0 ? m_buttonRow->spacing() : 0) + button->sizeHint().width();
        }
    }
    const int room = contentsRect().width() - margins.left() - margins.right();
    const int beside = m_icon->sizeHint().width() + fontMetrics().averageCharWidth() * kTextRoom + row +
                       m_close->sizeHint().width() + 3 * spacing;
    const bool below = row > 0 && room < beside;
    const QBoxLayout::Direction direction = below && room < row ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight;
    if (m_buttonRow->direction() != direction) {
        m_buttonRow->setDirection(direction);
        // The rows ask the buttons' size again only when told.
        m_buttons->updateGeometry();
        updateGeometry();
    }
    if (m_buttonsBelow == below) {
        return;
    }
    m_buttonsBelow = below;
    if (below) {
        m_top->removeWidget(m_buttons);
        m_below->addWidget(m_buttons);
    } else {
        m_below->removeWidget(m_buttons);
        m_top->insertWidget(2, m_buttons);
    }
    // The window lays the line out again at the height it now needs.
    updateGeometry();
}

void TNoticeBar::Clear()
{
    m_text->clear();
    hide();
}

QString TNoticeBar::Text() const { return isHidden() ? QString() : m_text->text(); }
