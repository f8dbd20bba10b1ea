// The status bar's load and scan progress.
#include "app/ScanProgress.h"

#include "app/ActiveDocument.h"
#include "shell/ChildWin.h"
#include "view/TextView.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>

namespace {

// Steps of the bar: line and byte counts go beyond what it shows sensibly.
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

void TScanProgress::Watch(TMDIChild* child)
{
    // Drops the connections to the window watched before; otherwise its signals would go on moving
    // the bar.
    Stop();
    if (child == nullptr) {
        return;
    }
    if (!child->Loading()) {
        Watch(child->Editor(), child->TabName());
        return;
    }
    // Assigned only after Stop, which clears m_child.
    m_child = child;
    m_name->setText(child->TabName());
    m_connections = {
        connect(child, &TMDIChild::LoadProgress, this, &TScanProgress::ReportLoad),
        // The scan starts once the text is there.
        connect(child, &TMDIChild::LoadFinished, this, [this] { Watch(m_child.data()); }),
        connect(child, &QObject::destroyed, this, &TScanProgress::Stop),
    };
    // A window whose load has run for a while shows at once when it comes to the front.
    ReportLoad(static_cast<qint64>(child->LoadedBytes()), static_cast<qint64>(child->LoadTotalBytes()));
}

void TScanProgress::Follow(const TActiveDocument& document)
{
    const auto watch = [this, &document] { Watch(document.Window()); };
    connect(&document, &TActiveDocument::Changed, this, watch);
    connect(&document, &TActiveDocument::DocumentShown, this, watch);
    connect(&document, &TActiveDocument::LoadFinished, this, watch);
    // A load starts after the empty text is shown; its first report finds it.
    connect(&document, &TActiveDocument::LoadProgress, this, [this, watch] {
        if (m_child == nullptr) {
            watch();
        }
    });
}

void TScanProgress::Watch(TTextView* view, const QString& fileName)
{
    // This also runs from the LoadFinished handler, through the other Watch. The child was passed
    // on as a plain pointer, so clearing m_child here does not lose it.
    Stop();
    if (view == nullptr || !view->ScanPending()) {
        return;
    }
    m_name->setText(fileName);
    // A scan's delay counts from this call, while a load's delay uses the window's own
    // LoadElapsedMs. Switching to a window in mid-scan therefore starts the wait anew.
    m_since.start();
    m_connections = {
        connect(view, &TTextView::ScanProgress, this, &TScanProgress::ReportScan),
        connect(view, &QObject::destroyed, this, &TScanProgress::Stop),
    };
}

void TScanProgress::ReportLoad(qint64 bytesRead, qint64 totalBytes)
{
    if (m_child != nullptr && m_child->LoadElapsedMs() >= m_delayMs) {
        Show(bytesRead, totalBytes);
    }
}

void TScanProgress::ReportScan(int scanned, int total)
{
    // The last report, or one without a usable total, ends the watch and hides the bar.
    if (scanned >= total || total <= 0) {
        Stop();
        return;
    }
    if (m_since.elapsed() >= m_delayMs) {
        Show(scanned, total);
    }
}

void TScanProgress::Show(qint64 done, qint64 total)
{
    // Scales to the bar's 1000 steps: 500,000 of 2,000,000 gives 250. The product is formed in 64
    // bits, since byte counts times 1000 soon exceed an int. A total of zero shows an empty bar
    // instead of dividing by it.
    m_bar->setValue(total > 0 ? static_cast<int>(done * kSteps / total) : 0);
    show();
}

void TScanProgress::Stop()
{
    for (const QMetaObject::Connection& connection : m_connections) {
        disconnect(connection);
    }
    // Cleared so that calling Stop again, as each Watch does, finds nothing left to disconnect.
    m_connections.clear();
    m_child = nullptr;
    hide();
}
