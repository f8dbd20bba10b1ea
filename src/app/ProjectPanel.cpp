// The project panel: the worker that reads a code base, the tree, the filter and opening files from it.
#include "app/ProjectPanel.h"

#include "app/KeyForwarder.h"
#include "app/PanelWidgets.h"
#include "app/ProjectTreeModel.h"
#include "platform/Exceptions.h"
#include "project/DirectoryCache.h"
#include "project/ProjectFile.h"
#include "project/ProjectModel.h"
#include "project/UnitResolver.h"
#include "shell/FilePath.h"
#include "shell/GuiThreadPost.h"
#include "shell/NativePath.h"
#include "shell/ViewerSettings.h"
#include "walk/BytePath.h"
#include "walk/FolderWalk.h"

#include <QAction>
#include <QDockWidget>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QSortFilterProxyModel>
#include <QTimer>
#include <QTreeView>
#include <QVBoxLayout>

#include <algorithm>
#include <span>
#include <utility>

namespace {

constexpr std::string_view kSection = "Projekt";
constexpr std::string_view kLastKey = "Zuletzt";
constexpr std::string_view kReopenKey = "BeimStart";
// A project's entries come at once; they are handed to the tree in parts of this
// size so that no single event takes long.
constexpr std::size_t kProjectPart = 1000;
// Typing pauses this long before the tree is narrowed, so a fast typist on a large
// tree does not wait for each letter.
constexpr int kFilterDelayMs = 120;
// Up to this many rows a filtered tree is shown expanded.
constexpr int kExpandLimit = 2000;

int CountRows(const QAbstractItemModel& model, const QModelIndex& parent, int limit)
{
    int count = 0;
    const int rows = model.rowCount(parent);
    for (int row = 0; row < rows && count <= limit; ++row) {
        ++count;
        count += CountRows(model, model.index(row, 0, parent), limit - count);
    }
    return count;
}

} // namespace

// What a walk leaves when it ends, handed over on the GUI thread.
struct TProjectPanel::TWalkEnd {
    std::vector<std::string> problems;
    QString error;
    std::shared_ptr<TUnitResolver> resolver = std::make_shared<TUnitResolver>();
};

namespace {

// On the worker: reads the folder or project, handing its entries to post in batches.
void Walk(const std::string& root, bool project, const std::stop_token& stop,
          const std::function<void(std::vector<TProjectEntry>)>& post, std::vector<std::string>& problems,
          TUnitResolver& resolver)
{
    if (project) {
        const TProjectModel model = TProjectModel::FromProjectFile(root);
        resolver.SetModel(model);
        const std::vector<TProjectEntry>& entries = model.Entries();
        for (std::size_t first = 0; first < entries.size() && !stop.stop_requested(); first += kProjectPart) {
            const std::size_t last = std::min(entries.size(), first + kProjectPart);
            post({entries.begin() + static_cast<std::ptrdiff_t>(first),
                  entries.begin() + static_cast<std::ptrdiff_t>(last)});
        }
        problems = model.Problems();
        return;
    }
    TFolderWalkOptions options;
    options.stop = stop;
    const TProjectModel model = TProjectModel::FromFolder(
        root, options, [&post](std::span<const TProjectEntry> batch) { post({batch.begin(), batch.end()}); });
    resolver.SetModel(model);
    problems = model.Problems();
}

} // namespace

TProjectPanel::TProjectPanel(QWidget* window)
    : QObject(window), m_resolver(std::make_shared<TUnitResolver>()), m_job(PostToGuiThread())
{
    CreateWidgets(window);
}

TProjectPanel::~TProjectPanel() = default;

void TProjectPanel::CreateWidgets(QWidget* window)
{
    QVBoxLayout* layout =
        CreatePanelDock(window, m_dock, QStringLiteral("Projekt"), kObjectName, Qt::CTRL | Qt::ALT | Qt::Key_P,
                        QStringLiteral("Zeigt oder verbirgt die Dateien des geöffneten Ordners oder Projekts"));
    QWidget* content = layout->parentWidget();
    m_filter = CreateFilterBox(content, QStringLiteral("ProjectFilter"),
                               QStringLiteral("Zeigt nur Dateien und Ordner, deren Name den Text enthält"));
    layout->addWidget(m_filter);

    m_status = new QLabel(content);
    m_status->setObjectName(QStringLiteral("ProjectStatus"));
    m_status->setText(QStringLiteral("Kein Ordner geöffnet"));
    m_status->setWordWrap(true);
    layout->addWidget(m_status);

    m_model = new TProjectTreeModel(this);
    m_proxy = new QSortFilterProxyModel(this);
    m_proxy->setSourceModel(m_model);
    m_proxy->setFilterCaseSensitivity(Qt::CaseInsensitive);
    // A file shows with the folders above it; a matching folder shows all it holds.
    m_proxy->setRecursiveFilteringEnabled(true);
    m_proxy->setAutoAcceptChildRows(true);
    m_tree = CreatePanelTree(content, QStringLiteral("ProjectTree"), m_proxy);
    layout->addWidget(m_tree, 1);

    m_filterTimer = new QTimer(this);
    m_filterTimer->setSingleShot(true);
    m_filterTimer->setInterval(kFilterDelayMs);
    connect(m_filterTimer, &QTimer::timeout, this, &TProjectPanel::ApplyFilter);
    connect(m_filter, &QLineEdit::textChanged, m_filterTimer, qOverload<>(&QTimer::start));

    connect(m_tree, &QTreeView::doubleClicked, this, &TProjectPanel::OpenIndex);
    WirePanelKeys(
        this, m_dock, m_tree, m_filter, [this] { OpenIndex(m_tree->currentIndex()); }, [this] { OpenCurrentOrFirst(); },
        [this] { ApplyFilter(); });
}

void TProjectPanel::SetSettings(TViewerSettings* settings)
{
    m_settings = settings;
    if (m_settings == nullptr || m_settings->ReadInteger(kSection, kReopenKey, 0) != 1) {
        return;
    }
    const std::string last = m_settings->ReadString(kSection, kLastKey, {});
    if (!last.empty() && (IsFolder(last) || IsRegularFile(last))) {
        Open(NativePath::Decode(last));
    }
}

bool TProjectPanel::IsProjectFile(const TFilePath& path) { return IsProjectFileName(path.Native()); }

bool TProjectPanel::OpensAsProject(const TFilePath& path)
{
    const std::string& bytes = path.Native();
    if (IsFolder(bytes)) {
        return true;
    }
    const std::string extension = BytePath::LowerExtension(bytes);
    return extension == ".lpi" || extension == ".lpk" || extension == ".dproj";
}

void TProjectPanel::Open(const QString& path)
{
    m_job.Stop();
    const QString absolute = NativePath::Absolute(path);
    std::string root = NativePath::Encode(absolute);
    const bool project = !IsFolder(root);
    m_root = absolute;
    m_problems.clear();
    m_error.clear();
    m_model->Reset(root, project);
    m_dock->setWindowTitle(QStringLiteral("Projekt – %1").arg(NativePath::DisplayFileName(absolute)));
    m_dock->show();
    m_dock->raise();
    if (m_settings != nullptr && root.find('\n') == std::string::npos) {
        m_settings->WriteString(kSection, kLastKey, root);
    }
    // The end is filled on the worker and taken over on this thread once the walk is done;
    // posted calls name the panel, which is there whenever the job still runs them.
    auto end = std::make_shared<TWalkEnd>();
    m_job.Start(
        [this, end, root = std::move(root), project, hook = m_workerHook](const TJobContext& context) {
            const auto post = [this, &context, &hook](std::vector<TProjectEntry> entries) {
                context.Post([this, entries = std::move(entries)] { TakeBatch(entries); });
                if (hook) {
                    hook();
                }
            };
            try {
                Walk(root, project, context.StopToken(), post, end->problems, *end->resolver);
            } catch (const Exception& e) {
                end->error = QString::fromStdString(e.Message());
            } catch (const std::bad_alloc&) {
                end->error = QStringLiteral("Zu wenig Arbeitsspeicher, um den Ordner zu lesen");
            } catch (const std::exception& e) {
                end->error = QString::fromUtf8(e.what());
            }
        },
        [this, end] { TakeEnd(std::move(*end)); }, {});
    ShowStatus();
}

void TProjectPanel::TakeBatch(const std::vector<TProjectEntry>& entries)
{
    m_model->Append(entries);
    // A batch is hundreds of files: counting with each is cheap enough.
    ShowStatus();
    SelectWanted();
}

void TProjectPanel::TakeEnd(TWalkEnd&& end)
{
    m_resolver = std::move(end.resolver);
    m_problems = std::move(end.problems);
    m_error = std::move(end.error);
    ShowStatus();
    if (!m_filter->text().isEmpty()) {
        ApplyFilter();
    }
    SelectWanted();
    emit Finished();
}

void TProjectPanel::ShowStatus()
{
    QString text;
    QString tip;
    if (!m_error.isEmpty()) {
        text = m_error;
    } else {
        const QString count = QLocale().toString(m_model->FileCount());
        text = Loading() ? QStringLiteral("Wird gelesen… %1 Dateien").arg(count) : QStringLiteral("%1 Dateien").arg(count);
        if (!m_problems.empty()) {
            text += m_problems.size() == 1 ? QStringLiteral(", 1 Problem")
                                           : QStringLiteral(", %1 Probleme").arg(m_problems.size());
            QStringList lines;
            for (const std::string& problem : m_problems) {
                lines << QString::fromStdString(problem);
            }
            tip = lines.join(QLatin1Char('\n'));
        }
    }
    m_status->setText(text);
    m_status->setToolTip(tip.isEmpty() ? NativePath::Display(m_root) : tip);
}

void TProjectPanel::ApplyFilter()
{
    m_filterTimer->stop();
    const QString text = m_filter->text().trimmed();
    if (text == m_appliedFilter) {
        return;
    }
    m_appliedFilter = text;
    m_proxy->setFilterFixedString(text);
    if (!text.isEmpty() && CountRows(*m_proxy, {}, kExpandLimit) <= kExpandLimit) {
        m_tree->expandAll();
    }
    SelectWanted();
}

void TProjectPanel::OpenIndex(const QModelIndex& proxyIndex)
{
    if (!proxyIndex.isValid()) {
        return;
    }
    const QString path = proxyIndex.data(TProjectTreeModel::kPathRole).toString();
    if (path.isEmpty()) {
        return; // a folder: Return and double click fold it
    }
    if (proxyIndex.data(TProjectTreeModel::kMissingRole).toBool()) {
        m_status->setText(QStringLiteral("Nicht gefunden: %1").arg(NativePath::Display(path)));
        return;
    }
    emit OpenRequested(TFilePath(path));
}

void TProjectPanel::OpenCurrentOrFirst()
{
    ApplyFilter();
    QModelIndex index = m_tree->currentIndex();
    if (!index.isValid() || index.data(TProjectTreeModel::kPathRole).toString().isEmpty()) {
        // The first file in the tree's order.
        index = m_proxy->index(0, 0);
        while (index.isValid() && index.data(TProjectTreeModel::kPathRole).toString().isEmpty()) {
            const QModelIndex child = m_proxy->index(0, 0, index);
            index = child.isValid() ? child : m_proxy->index(index.row() + 1, 0, index.parent());
        }
    }
    OpenIndex(index);
}

void TProjectPanel::SelectFile(const TFilePath& path)
{
    m_wanted = path.Native();
    SelectWanted();
}

void TProjectPanel::SelectWanted()
{
    if (m_wanted.empty()) {
        return;
    }
    const QModelIndex index = m_proxy->mapFromSource(m_model->IndexOfPath(m_wanted));
    if (!index.isValid()) {
        return;
    }
    m_tree->setCurrentIndex(index);
    m_tree->scrollTo(index);
    // Found: the reader may move on in the tree while more files come.
    m_wanted.clear();
}
