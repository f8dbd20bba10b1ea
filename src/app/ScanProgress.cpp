// The status bar's scan progress.
#include "app/ScanProgress.h"

#include "view/TextView.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>

namespace {

// Steps of the bar: line counts go beyond what it shows sensibly.
constexpr int kSteps = 1000;

} // namespace

TScanProgress::TScanProgress(QWidget* parent, int delayMs) : QWidget(parent), m_delayMs(delayMs)
{
    setObjectName(QStringLiteral("ScanProgress"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_name = new QLabel(this);
    m_bar = new QProgressBar(this);
    m_bar->setRange(0, kSteps);
    m_bar->setTextVisible(false);
    m_bar->setFixedWidth(120);
    layout->addWidget(m_name);
    layout->addWidget(m_bar);
    hide();
}

void TScanProgress::Watch(TTextView* view, const QString& fileName)
{
    Stop();
    if (view == nullptr || !view->ScanPending()) {
        return;
    }
    m_view = view;
    m_name->setText(fileName);
    m_since.start();
    m_progress = connect(view, &TTextView::ScanProgress, this, &TScanProgress::Report);
    m_destroyed = connect(view, &QObject::destroyed, this, &TScanProgress::Stop);
}

void TScanProgress::Report(int scanned, int total)
{
    if (scanned >= total || total <= 0) {
        Stop();
        return;
    }
    if (m_since.elapsed() < m_delayMs) {
        return;
    }
    m_bar->setValue(static_cast<int>(static_cast<qint64>(scanned) * kSteps / total));
    show();
}

void TScanProgress::Stop()
{
    disconnect(m_progress);
    disconnect(m_destroyed);
    m_view = nullptr;
    hide();
}
