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
#include "shell/ProjectChoices.h"
#include "shell/ViewerSettings.h"
#include "walk/BytePath.h"
#include "walk/FolderWalk.h"

#include <QAction>
#include <QActionGroup>
#include <QContextMenuEvent>
#include <QDockWidget>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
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

// Counts the rows of the whole subtree, but gives up as soon as the limit is passed. The result is
// exact up to limit, and limit + 1 stands for any larger number: with a limit of 2000, a tree of
// 50000 rows costs about 2001 steps and returns 2001.
int CountRows(const QAbstractItemModel& model, const QModelIndex& parent, int limit)
{
    int count = 0;
    const int rows = model.rowCount(parent);
    for (int row = 0; row < rows && count <= limit; ++row) {
        ++count;
        // The row just counted may already have used up the limit. The call then gets -1, its loop
        // does not run and it adds 0, so the sum never goes beyond limit + 1.
        count += CountRows(model, model.index(row, 0, parent), limit - count);
    }
    return count;
}

} // namespace

// What a walk leaves when it ends, handed over on the GUI thread.
struct TProjectPanel::TWalkEnd {
    std::vector<std::string> problems;
    QString error;
    // Made up front, so that a read that throws before it has a model still hands over a resolver
    // and m_resolver never becomes null.
    std::shared_ptr<TUnitResolver> resolver = std::make_shared<TUnitResolver>();
};

namespace {

using TPartPost = std::function<void(std::shared_ptr<const TProjectModel> model, int project, std::size_t first,
                                     std::size_t last)>;

// The projects whose files the tree lists: a group's members, or the project itself.
std::vector<const TProjectModel*> ShownProjects(const TProjectModel& model)
{
    // The position in this list is the project number that ReadProject posts and TakeProjectPart
    // looks up again, so the order must depend on the model alone. The pointers lead into the
    // model and are good only while it lives.
    std::vector<const TProjectModel*> projects;
    if (!model.IsGroup()) {
        projects.push_back(&model);
    }
    for (const TProjectModel& member : model.Members()) {
        projects.push_back(&member);
    }
    return projects;
}

// On the worker: reads the project (a group with its members) and posts its entries in parts.
void ReadProject(const std::string& root, const TProjectReadOptions& options, const std::stop_token& stop,
                 const TPartPost& postPart, std::vector<std::string>& problems, TUnitResolver& resolver)
{
    // Shared because the parts posted below are taken on the GUI thread later, possibly after this
    // function has returned; each posted call holds the model until it has run.
    const auto model = std::make_shared<const TProjectModel>(TProjectModel::FromProjectFile(root, options));
    resolver.SetModel(*model);
    if (model->IsGroup()) {
        // The group's own entries go first, under the number -1, so that its row stands above
        // those of its members.
        postPart(model, -1, 0, model->Entries().size());
    }
    const std::vector<const TProjectModel*> projects = ShownProjects(*model);
    for (std::size_t project = 0; project < projects.size(); ++project) {
        const std::size_t count = projects[project]->Entries().size();
        // 2500 entries go out as 0 to 1000, 1000 to 2000 and 2000 to 2500, with last being one
        // past the end. A project without entries posts nothing, which lets TakeProjectPart count
        // on a first entry. A stop is noticed between two parts.
        for (std::size_t first = 0; first < count && !stop.stop_requested(); first += kProjectPart) {
            postPart(model, static_cast<int>(project), first, std::min(count, first + kProjectPart));
        }
    }
    problems = model->Problems();
}

// On the worker: walks the folder, handing its entries to post in batches.
void WalkFolder(const std::string& root, const std::stop_token& stop,
                const std::function<void(std::vector<TProjectEntry>)>& post, std::vector<std::string>& problems,
                TUnitResolver& resolver)
{
    TFolderWalkOptions options;
    options.stop = stop;
    // The batch is only a view, so it is copied into a vector that the posted call can own.
    const TProjectModel model = TProjectModel::FromFolder(
        root, options, [&post](std::span<const TProjectEntry> batch) { post({batch.begin(), batch.end()}); });
    resolver.SetModel(model);
    problems = model.Problems();
}

QString Joined(const std::vector<std::string>& parts, const QString& separator)
{
    QStringList list;
    for (const std::string& part : parts) {
        list << QString::fromStdString(part);
    }
    return list.join(separator);
}

// A project row's tooltip: its path, what it was read in, the symbols it defines.
QString ProjectToolTip(const TProjectModel& project)
{
    QString tip = NativePath::Display(NativePath::Decode(project.Root()));
    const TProjectChoice& chosen = project.Chosen();
    if (!chosen.configuration.empty()) {
        tip += QStringLiteral("\nKonfiguration: %1").arg(QString::fromStdString(chosen.configuration));
    }
    if (!chosen.platform.empty()) {
        tip += QStringLiteral("\nPlattform: %1").arg(QString::fromStdString(chosen.platform));
    }
    if (!project.Defines().empty()) {
        tip += QStringLiteral("\nDefiniert: %1").arg(Joined(project.Defines(), QStringLiteral("; ")));
    }
    if (!project.Namespaces().empty()) {
        tip += QStringLiteral("\nNamensräume: %1").arg(Joined(project.Namespaces(), QStringLiteral("; ")));
    }
    return tip;
}

// Decides the wording of the project menu. A Lazarus program source (.lpr) does not count, only
// the two project file kinds.
bool IsLazarusProject(const std::string& path)
{
    const std::string extension = BytePath::LowerExtension(path);
    return extension == ".lpi" || extension == ".lpk";
}

} // namespace

// The empty resolver is there before the first walk, so UnitResolver() can be called at any time.
// The job is given the means to run what its worker posts on the GUI thread.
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
    // Each change starts the single-shot timer afresh: letters typed at 0, 50 and 100 ms narrow
    // the tree once, at about 220 ms. The empty qOverload picks the start() that keeps the
    // interval set above.
    connect(m_filter, &QLineEdit::textChanged, m_filterTimer, qOverload<>(&QTimer::start));

    connect(m_tree, &QTreeView::doubleClicked, this, &TProjectPanel::OpenIndex);
    m_tree->setContextMenuPolicy(Qt::CustomContextMenu);
    // The position comes in the viewport's coordinates, which is also what indexAt and
    // ShowProjectMenu work in.
    connect(m_tree, &QTreeView::customContextMenuRequested, this,
            [this](const QPoint& position) { ShowProjectMenu(m_tree->indexAt(position), position); });
    // The menu key and Umschalt+F10 open the current row's menu, not the one in the tree's middle.
    m_tree->installEventFilter(this);
    WirePanelKeys(
        this, m_dock, m_tree, m_filter, [this] { OpenIndex(m_tree->currentIndex()); }, [this] { OpenCurrentOrFirst(); },
        [this] { ApplyFilter(); });
}

void TProjectPanel::SetSettings(TViewerSettings* settings)
{
    // The pointer is only borrowed. Without settings the panel still works, but neither the last
    // path nor the choices outlast the run.
    m_settings = settings;
    if (m_settings == nullptr || m_settings->ReadInteger(kSection, kReopenKey, 0) != 1) {
        return;
    }
    const std::string last = m_settings->ReadString(kSection, kLastKey, {});
    // A folder or file that has gone since the last run is passed over silently, so the window
    // starts with an empty panel instead of an error.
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
    // Sources such as .dpr and .lpr are left out here although IsProjectFile may accept them: they
    // open as documents unless the caller asks for the project.
    const std::string extension = BytePath::LowerExtension(bytes);
    return extension == ".lpi" || extension == ".lpk" || extension == ".dproj" || extension == ".groupproj";
}

void TProjectPanel::Open(const QString& path)
{
    // Comes before anything is reset, so that entries of the former walk cannot land in the tree
    // of the new one.
    m_job.Stop();
    const QString absolute = NativePath::Absolute(path);
    std::string root = NativePath::Encode(absolute);
    // Whatever is not a folder is taken for a project file, even a path that does not exist;
    // reading it, and failing to, is left to the worker.
    const bool project = !IsFolder(root);
    m_root = absolute;
    m_problems.clear();
    m_error.clear();
    // These entries hold indexes into the tree that is about to be emptied. m_wanted, in contrast,
    // is kept on purpose: a file asked for before the open is still selected when the new walk
    // brings it.
    m_shown.clear();
    m_model->Reset(root, project);
    m_dock->setWindowTitle(QStringLiteral("Projekt – %1").arg(NativePath::DisplayFileName(absolute)));
    m_dock->show();
    m_dock->raise();
    // A path with a line break in it is opened but not remembered; the path stored before stays.
    if (m_settings != nullptr && root.find('\n') == std::string::npos) {
        m_settings->WriteString(kSection, kLastKey, root);
    }
    // The end is filled on the worker and taken over on this thread once the walk is done;
    // posted calls name the panel, which is there whenever the job still runs them.
    auto end = std::make_shared<TWalkEnd>();
    // The worker reads choices from a copy: the settings belong to this thread.
    std::map<std::string, TProjectChoice> choices = m_choices;
    if (m_settings != nullptr) {
        for (auto& [file, choice] : TProjectChoices(*m_settings).All()) {
            // try_emplace leaves existing entries alone, so a choice made in this run wins over
            // the stored one for the same file.
            choices.try_emplace(file, choice);
        }
    }
    TProjectReadOptions options;
    options.read = m_reader;
    // Runs on the worker and owns its map, so it touches neither the panel nor the settings. A
    // file nobody has chosen for gets an empty choice.
    options.choiceFor = [choices = std::move(choices)](const std::string& file) {
        const auto found = choices.find(file);
        return found == choices.end() ? TProjectChoice{} : found->second;
    };
    m_job.Start(
        [this, end, root = std::move(root), project, options = std::move(options),
         hook = m_workerHook](const TJobContext& context) {
            const auto post = [this, &context, &hook](std::vector<TProjectEntry> entries) {
                // The entries are moved into the posted call, since it runs on the other thread
                // after this one has gone on. The context and the hook may be held by reference,
                // because post itself does not outlive the worker function.
                context.Post([this, entries = std::move(entries)] { TakeBatch(entries); });
                if (hook) {
                    hook();
                }
            };
            const auto postPart = [this, &context, &hook](std::shared_ptr<const TProjectModel> model, int shown,
                                                          std::size_t first, std::size_t last) {
                context.Post([this, model = std::move(model), shown, first, last] {
                    TakeProjectPart(*model, shown, first, last);
                });
                if (hook) {
                    hook();
                }
            };
            // Failures are carried over as text in end, and TakeEnd shows them. Parts posted
            // before the failure stay in the tree. The problems are filled in as the last step of
            // a read, so after an exception the list is empty.
            try {
                if (project) {
                    ReadProject(root, options, context.StopToken(), postPart, end->problems, *end->resolver);
                } else {
                    WalkFolder(root, context.StopToken(), post, end->problems, *end->resolver);
                }
            } catch (const Exception& e) {
                end->error = QString::fromStdString(e.Message());
            } catch (const std::bad_alloc&) {
                end->error = QStringLiteral("Zu wenig Arbeitsspeicher, um den Ordner zu lesen");
            } catch (const std::exception& e) {
                end->error = QString::fromUtf8(e.what());
            }
        },
        [this, end] { TakeEnd(std::move(*end)); }, {});
    // Called after Start, because the wording depends on Loading().
    ShowStatus();
}

void TProjectPanel::TakeBatch(const std::vector<TProjectEntry>& entries)
{
    m_model->Append(entries);
    // A batch is hundreds of files: counting with each is cheap enough.
    ShowStatus();
    SelectWanted();
}

// Relies on the parts coming in the order they were posted: the part with first == 0 creates the
// project's row, and later parts find it as the last entry of m_shown.
void TProjectPanel::TakeProjectPart(const TProjectModel& model, int project, std::size_t first, std::size_t last)
{
    if (project < 0) {
        m_model->Append(std::span(model.Entries()).subspan(first, last - first));
        ShowStatus();
        return;
    }
    // The list is built again for each part; its pointers are good here because the posted call
    // holds the model.
    const TProjectModel& shown = *ShownProjects(model)[static_cast<std::size_t>(project)];
    const std::span<const TProjectEntry> entries(shown.Entries());
    if (first == 0) {
        // The project's row: at the top, a group's member with its files below it.
        m_model->Append(entries.first(1));
        // Append has just added the row at the top level, so it is the last one there.
        const QModelIndex row = m_model->index(m_model->rowCount() - 1, 0);
        if (entries.front().kind != TProjectEntryKind::pekMissing) {
            m_model->SetToolTip(row, ProjectToolTip(shown));
        }
        // The row is kept as a persistent index, which follows it when rows are added or moved.
        // ShowProjectMenu finds the project by it.
        m_shown.push_back({shown.Root(), row, shown.Configurations(), shown.Platforms(), shown.Chosen()});
        // Entry 0 is now in the tree. The part 0 to 1000 goes on with entries 1 to 999, and a
        // project with a single entry has nothing left to append.
        first = 1;
    }
    // A group member's files go below its own row. For a project opened by itself the invalid
    // index means the top level.
    const QModelIndex under = model.IsGroup() ? QModelIndex(m_shown.back().row) : QModelIndex();
    if (first < last) {
        m_model->Append(entries.subspan(first, last - first), under);
    }
    // True only for the project's last part, so the search folders come after its files, and once.
    if (last == entries.size()) {
        AddSearchFolders(shown, under);
    }
    ShowStatus();
    SelectWanted();
}

void TProjectPanel::AddSearchFolders(const TProjectModel& project, const QModelIndex& under)
{
    if (project.SearchFolderList().empty()) {
        return;
    }
    const QModelIndex node = m_model->AddRow(under, QStringLiteral("Suchpfade"),
                                             QStringLiteral("Die Ordner, in denen das Projekt Units sucht"), false);
    for (const TSearchFolder& folder : project.SearchFolderList()) {
        const QString path = NativePath::Display(NativePath::Decode(folder.path));
        // The row shows the folder as the project writes it, and the tooltip shows the path it
        // leads to. The last argument marks a folder that was not found.
        m_model->AddRow(node, NativePath::Decode(folder.written),
                        folder.found ? path : QStringLiteral("Nicht gefunden: %1").arg(path), !folder.found);
    }
}

void TProjectPanel::ChooseConfiguration(const std::string& projectFile, const TProjectChoice& choice)
{
    // Kept here even when there are settings, and Open lets this entry win over the stored one.
    m_choices[projectFile] = choice;
    if (m_settings != nullptr) {
        TProjectChoices(*m_settings).Remember(projectFile, choice);
    }
    if (!m_root.isEmpty()) {
        // The row chosen on stays current once it is read again.
        m_wanted = projectFile;
        // Reads the whole root again, not just projectFile, which may be one member of a group.
        // Open receives a reference to the very m_root it assigns, so it must be done with its
        // parameter before that assignment.
        Open(m_root);
    }
}

bool TProjectPanel::eventFilter(QObject* watched, QEvent* event)
{
    // Only menus asked for by keyboard are handled here; a right click goes on to
    // customContextMenuRequested with the position of the mouse.
    if (watched == m_tree && event->type() == QEvent::ContextMenu &&
        static_cast<QContextMenuEvent*>(event)->reason() == QContextMenuEvent::Keyboard) {
        const QModelIndex current = m_tree->currentIndex();
        // Without a current row the index is invalid, and ShowProjectMenu then shows nothing.
        ShowProjectMenu(current, m_tree->visualRect(current).center());
        return true;
    }
    return QObject::eventFilter(watched, event);
}

void TProjectPanel::ShowProjectMenu(const QModelIndex& proxyIndex, const QPoint& position)
{
    // The tree speaks in indexes of the filter, m_shown in those of the model behind it, so the
    // two can be compared only after mapping.
    const QModelIndex source = m_proxy->mapToSource(proxyIndex);
    const auto shown = std::find_if(m_shown.begin(), m_shown.end(),
                                    [&](const TShownProject& p) { return source.isValid() && p.row == source; });
    if (shown == m_shown.end()) {
        return;
    }
    if (m_projectMenu != nullptr) {
        // Deleted later rather than at once, as the old menu may still be in the middle of
        // handling an event.
        m_projectMenu->deleteLater();
    }
    m_projectMenu = new QMenu(m_tree);
    m_projectMenu->setObjectName(QStringLiteral("ProjectMenu"));
    // A copy, and the actions below copy from it in turn: choosing one leads to Open, which clears
    // m_shown while the action is still running.
    const TShownProject project = *shown;
    // What the project was read in; a part it did not say is the first it declares.
    TProjectChoice current = project.chosen;
    const auto addChoices = [&](const QString& caption, const QString& hint, const std::vector<std::string>& names,
                                const std::string& chosen, bool platform) {
        QMenu* menu = m_projectMenu->addMenu(caption);
        menu->setStatusTip(hint);
        menu->menuAction()->setStatusTip(hint);
        menu->setEnabled(!names.empty());
        // An action group is exclusive by default, so one name at most is ticked. It belongs to
        // the menu and goes with it.
        auto* group = new QActionGroup(menu);
        for (const std::string& name : names) {
            QAction* action = menu->addAction(QString::fromStdString(name));
            action->setCheckable(true);
            action->setChecked(name == chosen);
            action->setStatusTip(hint);
            group->addAction(action);
            connect(action, &QAction::triggered, this, [this, file = project.file, current, name, platform] {
                // Starts from the whole current choice and changes one part: a project read as
                // Debug and Win32 becomes Debug and Win64 when Win64 is picked.
                TProjectChoice choice = current;
                (platform ? choice.platform : choice.configuration) = name;
                ChooseConfiguration(file, choice);
            });
        }
    };
    const bool lazarus = IsLazarusProject(project.file);
    addChoices(lazarus ? QStringLiteral("&Build-Modus") : QStringLiteral("&Konfiguration"),
               lazarus ? QStringLiteral("Liest das Projekt im gewählten Build-Modus neu")
                       : QStringLiteral("Liest das Projekt in der gewählten Konfiguration neu"),
               project.configurations, current.configuration, false);
    // A Lazarus project without platforms gets no platform menu at all; for other kinds the menu
    // stays visible but disabled when it is empty.
    if (!lazarus || !project.platforms.empty()) {
        addChoices(QStringLiteral("&Plattform"), QStringLiteral("Liest das Projekt für die gewählte Plattform neu"),
                   project.platforms, current.platform, true);
    }
    // popup returns at once, so the menu has to outlive this function; it is replaced the next
    // time one is shown.
    m_projectMenu->popup(m_tree->viewport()->mapToGlobal(position));
}

void TProjectPanel::TakeEnd(TWalkEnd&& end)
{
    // The resolver is in place before Finished is emitted, so whoever listens can already ask it
    // for the new units.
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
    // An error takes the place of the count and hides the problems. Otherwise one problem gives a
    // line such as "120 Dateien, 1 Problem", with the problems listed in the tooltip; without any,
    // the tooltip is the path of the root.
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
    // Called directly, this makes a timeout still to come needless.
    m_filterTimer->stop();
    const QString text = m_filter->text().trimmed();
    // The comparison uses the trimmed text, so a space typed after "main" leaves the tree and its
    // folding alone.
    if (text == m_appliedFilter) {
        return;
    }
    m_appliedFilter = text;
    // Taken literally, so dots and stars in the text are not read as a pattern.
    m_proxy->setFilterFixedString(text);
    // The count stops at kExpandLimit + 1, so the test stays cheap however large the tree is.
    // Clearing the filter expands nothing.
    if (!text.isEmpty() && CountRows(*m_proxy, {}, kExpandLimit) <= kExpandLimit) {
        m_tree->expandAll();
    }
    // A wanted file that the former filter hid may be visible now.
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
        // Written straight into the label, so it stands only until ShowStatus next runs.
        m_status->setText(QStringLiteral("Nicht gefunden: %1").arg(NativePath::Display(path)));
        return;
    }
    emit OpenRequested(TFilePath(path));
}

void TProjectPanel::OpenCurrentOrFirst()
{
    // Text typed within the last moments is applied first, so that the file opened comes from the
    // tree as narrowed by it.
    ApplyFilter();
    QModelIndex index = m_tree->currentIndex();
    // Narrowed, a group's project row stands for the files found below it.
    const auto passOver = [this](const QModelIndex& row) {
        return row.data(TProjectTreeModel::kPathRole).toString().isEmpty() ||
               (!m_appliedFilter.isEmpty() && m_proxy->hasChildren(row));
    };
    if (!index.isValid() || passOver(index)) {
        // The first file in the tree's order.
        index = m_proxy->index(0, 0);
        // Goes down to the first child where there is one, otherwise on to the next sibling: from
        // src to src/app to src/app/main.pas. If no row is left the index is invalid, and
        // OpenIndex ignores it.
        while (index.isValid() && passOver(index)) {
            const QModelIndex child = m_proxy->index(0, 0, index);
            index = child.isValid() ? child : m_proxy->index(index.row() + 1, 0, index.parent());
        }
    }
    OpenIndex(index);
}

void TProjectPanel::SelectFile(const TFilePath& path)
{
    // Replaces an earlier request still waiting, so only the latest file is looked for.
    m_wanted = path.Native();
    SelectWanted();
}

void TProjectPanel::SelectWanted()
{
    if (m_wanted.empty()) {
        return;
    }
    // Invalid both when the file has not arrived and when the filter hides it. The request then
    // stays in m_wanted and is tried again after the next part, a change of filter or the end of
    // the walk.
    const QModelIndex index = m_proxy->mapFromSource(m_model->IndexOfPath(m_wanted));
    if (!index.isValid()) {
        return;
    }
    m_tree->setCurrentIndex(index);
    m_tree->scrollTo(index);
    // Found: the reader may move on in the tree while more files come.
    m_wanted.clear();
}
