// The search results panel: the background search, draining its results into the tree, stepping and opening matches.
#include "app/SearchResultsPanel.h"

#include "app/KeyForwarder.h"
#include "app/SearchResultDelegate.h"
#include "app/SearchResultsModel.h"
#include "grep/BackgroundGrep.h"
#include "platform/SystemReason.h"
#include "shell/GuiThreadPost.h"
#include "shell/NativePath.h"

#include <QAction>
#include <QDockWidget>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QTimer>
#include <QTreeView>
#include <QVBoxLayout>

#include <functional>

namespace {

// How often the list takes what the workers found: often enough to look live,
// seldom enough that a search matching everywhere costs few insertions.
constexpr int kDrainIntervalMs = 60;

QString Seconds(qint64 ms)
{
    return QLocale(QLocale::German, QLocale::Germany).toString(static_cast<double>(ms) / 1000.0, 'f', 1);
}

QString Count(std::int64_t n) { return QLocale(QLocale::German, QLocale::Germany).toString(static_cast<qlonglong>(n)); }

} // namespace

TSearchResultsPanel::TSearchResultsPanel(QWidget* window)
    : QObject(window), m_search(std::make_unique<TBackgroundGrep>(PostToGuiThread()))
{
    CreateWidgets(window);
}

TSearchResultsPanel::~TSearchResultsPanel() = default;

void TSearchResultsPanel::CreateWidgets(QWidget* window)
{
    m_dock = new QDockWidget(QStringLiteral("Suchergebnisse"), window);
    m_dock->setObjectName(QString::fromLatin1(kObjectName));
    m_dock->toggleViewAction()->setStatusTip(QStringLiteral("Zeigt oder verbirgt die Ergebnisse der Suche in Dateien"));

    auto* content = new QWidget(m_dock);
    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(2);

    auto* top = new QHBoxLayout;
    m_summary = new QLabel(QStringLiteral("Keine Suche"), content);
    m_summary->setObjectName(QStringLiteral("SearchSummary"));
    top->addWidget(m_summary, 1);
    m_cancelButton = new QPushButton(QStringLiteral("Abbrechen"), content);
    m_cancelButton->setObjectName(QStringLiteral("SearchCancel"));
    m_cancelButton->setToolTip(QStringLiteral("Hält die Suche an (Esc)"));
    m_cancelButton->setEnabled(false);
    top->addWidget(m_cancelButton);
    layout->addLayout(top);

    m_model = new TSearchResultsModel(this);
    m_tree = new QTreeView(content);
    m_tree->setObjectName(QStringLiteral("SearchResults"));
    m_tree->setModel(m_model);
    m_tree->setItemDelegate(new TSearchResultDelegate(m_tree));
    m_tree->setHeaderHidden(true);
    // Rows of one height let the list place 100,000 of them without measuring each.
    m_tree->setUniformRowHeights(true);
    m_tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_tree->setExpandsOnDoubleClick(false);
    m_tree->setTextElideMode(Qt::ElideMiddle);
    layout->addWidget(m_tree, 1);
    m_dock->setWidget(content);

    m_drainTimer = new QTimer(this);
    m_drainTimer->setInterval(kDrainIntervalMs);
    connect(m_drainTimer, &QTimer::timeout, this, &TSearchResultsPanel::Drain);
    connect(m_cancelButton, &QPushButton::clicked, this, &TSearchResultsPanel::Cancel);
    connect(m_tree, &QTreeView::doubleClicked, this, [this](const QModelIndex& index) { Open(index, true); });
    // Return and Enter open the current match. Esc is the window's command, which
    // reaches the list also when the panel floats.
    auto* keys = new TKeyForwarder(this, [this](int key) {
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            Open(m_tree->currentIndex(), true);
            return true;
        }
        return false;
    });
    m_tree->installEventFilter(keys);
    m_cancelButton->installEventFilter(keys);
}

void TSearchResultsPanel::Start(TFolderGrepOptions options, const QString& folder, TCodingChoiceFor choiceFor)
{
    std::string root = NativePath::Encode(folder);
    // The list colours a line as the document shows it, inside a comment begun above too.
    options.lineStates = true;
    // Started before anything changes: a rejected pattern leaves the last results. Its end
    // arrives through the event loop, after the list is reset below.
    m_search->Start(std::move(options), std::vector<std::string>{root}, [this](TBackgroundGrepEnd&& end) {
        Drain();
        Finish(&end);
    });
    m_model->Reset(std::move(root), std::move(choiceFor));
    m_cancelled = false;
    m_problems.clear();
    m_problemCount = 0;
    m_elapsedMs = 0;
    m_clock.start();
    m_drainTimer->start();
    m_cancelButton->setEnabled(true);
    m_dock->setWindowTitle(QStringLiteral("Suchergebnisse – %1").arg(NativePath::DisplayFileName(folder)));
    m_dock->setToolTip(NativePath::Display(folder));
    m_dock->show();
    m_dock->raise();
    m_tree->setFocus();
    ShowSummary();
    emit StateChanged();
}

bool TSearchResultsPanel::Running() const { return m_search->Running(); }

void TSearchResultsPanel::Cancel()
{
    if (!Running()) {
        return;
    }
    // The list keeps what has arrived; what the workers still find is dropped.
    Drain();
    m_search->Stop();
    m_cancelled = true;
    Finish(nullptr);
}

void TSearchResultsPanel::Drain()
{
    std::vector<TGrepFileResult> batch;
    m_search->Take(batch);
    const bool hadMatches = HasMatches();
    const int filesBefore = m_model->FileCount();
    m_model->Append(std::move(batch));
    // Expanded as they come: the matches are what the reader is after. Only the new
    // files: expanding all again would lay out every row shown so far, each time.
    for (int row = filesBefore; row < m_model->FileCount(); ++row) {
        m_tree->expand(m_model->index(row, 0));
    }
    m_elapsedMs = m_clock.elapsed();
    ShowSummary();
    if (hadMatches != HasMatches()) {
        emit StateChanged();
    }
}

void TSearchResultsPanel::Finish(const TBackgroundGrepEnd* end)
{
    if (end != nullptr) {
        for (const TWalkProblem& problem : end->walkProblems) {
            m_problems += QStringLiteral("%1: nicht lesbar (%2)\n")
                              .arg(NativePath::Display(NativePath::Decode(problem.path)),
                                   QString::fromStdString(SystemReason(problem.error)));
            ++m_problemCount;
        }
        if (!end->failure.empty()) {
            m_problems += QString::fromStdString(end->failure) + QLatin1Char('\n');
            ++m_problemCount;
        }
        m_cancelled = m_cancelled || end->totals.cancelled;
    }
    m_drainTimer->stop();
    m_cancelButton->setEnabled(false);
    m_elapsedMs = m_clock.elapsed();
    ShowSummary();
    emit StateChanged();
}

void TSearchResultsPanel::ShowSummary()
{
    QString text = QStringLiteral("%1 Treffer in %2 Dateien (%3 s)")
                       .arg(Count(m_model->MatchCount()), Count(m_model->MatchedFileCount()), Seconds(m_elapsedMs));
    if (Running()) {
        text = QStringLiteral("Suche läuft … ") + text;
    } else if (m_cancelled) {
        text += QStringLiteral(", abgebrochen");
    }
    if (m_model->ShownMatchCount() < m_model->MatchCount()) {
        text += QStringLiteral(", %1 gezeigt").arg(Count(m_model->ShownMatchCount()));
    }
    if (m_problemCount > 0) {
        text += m_problemCount == 1 ? QStringLiteral(", 1 Problem") : QStringLiteral(", %1 Probleme").arg(m_problemCount);
    }
    m_summary->setText(text);
    m_summary->setToolTip(m_problems.trimmed());
}

void TSearchResultsPanel::ShowCodingsAgain() { m_model->ForgetCodings(); }

bool TSearchResultsPanel::HasMatches() const { return m_model->ShownMatchCount() > 0; }

bool TSearchResultsPanel::Step(bool forward)
{
    const QModelIndex next = m_model->StepMatch(m_tree->currentIndex(), forward);
    if (!next.isValid()) {
        return false;
    }
    m_tree->setCurrentIndex(next);
    m_tree->scrollTo(next);
    Open(next, false);
    return true;
}

void TSearchResultsPanel::Open(const QModelIndex& index, bool focusView)
{
    QModelIndex target = index;
    if (target.isValid() && m_model->MatchAt(target) == nullptr) {
        // A file row stands for its first match; a file with a problem has none to show.
        target = m_model->index(0, 0, target);
    }
    if (!target.isValid()) {
        return;
    }
    emit OpenRequested(TFilePath(target.data(TSearchResultsModel::kPathRole).toString()),
                       static_cast<int>(target.data(TSearchResultsModel::kLineRole).toLongLong()),
                       static_cast<int>(target.data(TSearchResultsModel::kColumnRole).toLongLong()),
                       static_cast<int>(target.data(TSearchResultsModel::kLengthRole).toLongLong()), focusView);
}
