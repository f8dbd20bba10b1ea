// The find-in-files dialog: layout, checking what was entered, the folder history.
#include "app/FindInFilesDialog.h"

#include "app/FindDialog.h"
#include "coding/CodingCharStarts.h"
#include "grep/FileNamePatterns.h"
#include "grep/LineMatcher.h"
#include "platform/Win1252.h"
#include "project/DirectoryCache.h"
#include "shell/NativePath.h"
#include "shell/ViewerSettings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <string>

namespace {

// Collects what a search through a folder needs, checks it and hands it over as a byte pattern
// with options. SetSettings loads the folder history and the file patterns, Prepare sets up a run
// and keeps its coding, and accept passes the entries through Check: a reason leaves the dialog
// open, while success stores m_options and lets Remember update the history. The combo box itself
// is the history, newest folder first; the settings, when there are any, hold a copy for later
// runs.
constexpr std::string_view kSection = "Dateisuche";
constexpr std::string_view kPatternsKey = "Dateimuster";

// Keys count from 1: index 0 gives "Ordner1", and index 9, the last below kMaxHistory, gives
// "Ordner10".
std::string FolderKey(int i) { return "Ordner" + std::to_string(i + 1); }

} // namespace

TFindInFilesDialog::TFindInFilesDialog(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("In Dateien suchen"));
    setModal(true);

    auto* findLabel = new QLabel(QStringLiteral("Suchen &nach:"), this);
    m_findEdit = new QLineEdit(this);
    m_findEdit->setMaxLength(kMaxFindText);
    findLabel->setBuddy(m_findEdit);

    m_matchCase = new QCheckBox(QStringLiteral("Groß-/&Kleinschreibung beachten"), this);
    m_wholeWord = new QCheckBox(QStringLiteral("Nur &ganzes Wort"), this);
    m_regex = new QCheckBox(QStringLiteral("&Regulärer Ausdruck"), this);

    auto* folderLabel = new QLabel(QStringLiteral("&Ordner:"), this);
    m_folder = new QComboBox(this);
    // The box has no line edit until it is editable, and the loop below connects to that line
    // edit.
    m_folder->setEditable(true);
    // Enter in the field adds nothing to the list; a typed folder gets there through Remember,
    // once the check has passed.
    m_folder->setInsertPolicy(QComboBox::NoInsert);
    m_folder->setMaxCount(kMaxHistory);
    m_folder->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_folder->setMinimumContentsLength(40);
    folderLabel->setBuddy(m_folder);
    auto* browse = new QToolButton(this);
    browse->setText(QStringLiteral("…"));
    browse->setToolTip(QStringLiteral("Ordner wählen"));

    auto* patternsLabel = new QLabel(QStringLiteral("&Dateimuster:"), this);
    m_patterns = new QLineEdit(QString::fromLatin1(kPascalFilePatterns), this);
    m_patterns->setToolTip(QStringLiteral("Durch „;“ getrennt, zum Beispiel *.pas;*.dfm; leer für alle Dateien"));
    patternsLabel->setBuddy(m_patterns);

    m_error = new QLabel(this);
    m_error->setObjectName(QStringLiteral("FindInFilesError"));
    m_error->setWordWrap(true);
    m_error->setStyleSheet(QStringLiteral("color: #b00000"));
    m_error->hide();

    auto* buttons = new QDialogButtonBox(this);
    m_searchButton = buttons->addButton(QStringLiteral("&Suchen"), QDialogButtonBox::AcceptRole);
    m_searchButton->setDefault(true);
    buttons->addButton(QStringLiteral("Abbrechen"), QDialogButtonBox::RejectRole);

    auto* grid = new QGridLayout;
    grid->addWidget(findLabel, 0, 0);
    grid->addWidget(m_findEdit, 0, 1, 1, 2);
    auto* options = new QVBoxLayout;
    options->addWidget(m_matchCase);
    options->addWidget(m_wholeWord);
    options->addWidget(m_regex);
    grid->addLayout(options, 1, 1, 1, 2);
    grid->addWidget(folderLabel, 2, 0);
    grid->addWidget(m_folder, 2, 1);
    grid->addWidget(browse, 2, 2);
    grid->addWidget(patternsLabel, 3, 0);
    grid->addWidget(m_patterns, 3, 1, 1, 2);
    grid->setColumnStretch(1, 1);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(m_error);
    layout->addWidget(buttons);

    connect(buttons, &QDialogButtonBox::accepted, this, &TFindInFilesDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &TFindInFilesDialog::reject);
    connect(browse, &QToolButton::clicked, this, &TFindInFilesDialog::ChooseFolder);
    // A message about the last attempt goes once the reader changes something.
    for (QLineEdit* edit : {m_findEdit, m_patterns, m_folder->lineEdit()}) {
        // textEdited comes from the user's typing, not from setText, so Prepare and ChooseFolder
        // hide the message themselves.
        connect(edit, &QLineEdit::textEdited, m_error, &QLabel::hide);
    }
    connect(m_regex, &QCheckBox::toggled, m_error, &QLabel::hide);
}

void TFindInFilesDialog::SetSettings(TViewerSettings* settings)
{
    m_settings = settings;
    if (m_settings == nullptr) {
        return;
    }
    m_folder->clear();
    for (int i = 0; i < kMaxHistory; ++i) {
        const std::string folder = m_settings->ReadString(kSection, FolderKey(i), {});
        // Remember writes empty entries for unused places; skipping them here leaves no blank
        // lines in the list.
        if (!folder.empty()) {
            m_folder->addItem(NativePath::Decode(folder));
        }
    }
    const std::string patterns = m_settings->ReadString(kSection, kPatternsKey, kPascalFilePatterns);
    m_patterns->setText(QString::fromStdString(patterns));
}

void TFindInFilesDialog::Prepare(const QString& text, const QString& proposed, const QString& project, TCodingChoice coding)
{
    if (!text.isEmpty()) {
        m_findEdit->setText(text.left(kMaxFindText));
    }
    if (const QString folder = StartFolder(proposed, project); !folder.isEmpty()) {
        m_folder->setEditText(folder);
    }
    // Kept for Check, which needs it when the user accepts.
    m_coding = coding;
    m_error->hide();
    m_findEdit->setFocus();
    m_findEdit->selectAll();
}

QString TFindInFilesDialog::StartFolder(const QString& proposed, const QString& project) const
{
    // The history's first entry is the folder searched last, in this run or an earlier one.
    const QString last = m_folder->count() > 0 ? m_folder->itemText(0) : QString();
    if (last.isEmpty() || !IsFolder(NativePath::Encode(last))) {
        return proposed;
    }
    if (project.isEmpty()) {
        return last;
    }
    // Another project was opened since: its folder, unless the last search lay within it.
    const QString root = NativePath::Absolute(project);
    const QString folder = NativePath::Absolute(last);
    // The slash keeps sibling folders apart: with root /src/app, /src/app/ui lies inside and
    // /src/app2 does not. A root that already ends in a slash, such as / itself, gets no second
    // one, since no folder would start with //.
    const bool inside = folder == root || folder.startsWith(root.endsWith(u'/') ? root : root + u'/');
    return inside ? last : proposed;
}

QString TFindInFilesDialog::Folder() const { return m_folder->currentText().trimmed(); }

// An empty result means success. options is filled as the checks go on, so it may be half set when
// a reason comes back.
QString TFindInFilesDialog::Check(TFolderGrepOptions& options) const
{
    const QString text = m_findEdit->text();
    if (text.isEmpty()) {
        return QStringLiteral("Bitte einen Suchbegriff eingeben.");
    }
    const QString folder = Folder();
    if (folder.isEmpty() || !IsFolder(NativePath::Encode(NativePath::Resolve(folder)))) {
        return QStringLiteral("Den Ordner „%1“ gibt es nicht.").arg(NativePath::Display(folder));
    }
    // Text is searched in the coding new windows show it in: the find text goes into
    // that coding, and in a double-byte code page matches start only at characters.
    const TTextCoding coding = m_coding.automatic || m_coding.coding.IsWide() ? kDefaultCoding : m_coding.coding;
    const bool utf8 = coding == kUtf8Coding;
    std::optional<std::string> pattern;
    if (utf8) {
        pattern = text.toStdString();
    } else if (coding == kDefaultCoding) {
        pattern = Win1252::FromUtf8(text.toStdString());
    } else {
        pattern = TCodingConverter(coding).Encode(text.toStdString());
        if (NeedsCharStarts(coding)) {
            // The lambda holds its own copy of coding because it stays in the options after this
            // call has returned; each call of it makes a new object.
            options.query.charStarts = [coding] { return std::make_unique<TCodingCharStarts>(coding); };
        }
    }
    if (!pattern) {
        // Files are searched in the default coding, which the coding menu's last entry sets.
        return QStringLiteral("Der Suchbegriff enthält Zeichen, die es in %1 nicht gibt. Wählen Sie unter "
                              "Ansicht → Kodierung eine andere Kodierung und dann „Für alle Fenster“.")
            .arg(QString::fromUtf8(coding.ShortName().data(), static_cast<qsizetype>(coding.ShortName().size())));
    }
    options.query.pattern = *pattern;
    options.query.matchCase = m_matchCase->isChecked();
    options.query.wholeWord = m_wholeWord->isChecked();
    options.query.regex = m_regex->isChecked();
    options.query.utf8 = utf8;
    options.fileNames = TFileNamePatterns(m_patterns->text().toStdString());
    try {
        // The matcher is built only as a check and dropped at once: an expression the engine
        // refuses throws EGrepPattern, and its message becomes the reason shown. The query's
        // pattern and flags must therefore be set before this point.
        MakeLineMatcher(options.query);
    } catch (const EGrepPattern& e) {
        return QString::fromStdString(e.Message());
    }
    return {};
}

void TFindInFilesDialog::accept()
{
    // A local set, so that a refused attempt leaves the options of the last accepted search as
    // they were.
    TFolderGrepOptions options;
    if (const QString error = Check(options); !error.isEmpty()) {
        ShowError(error);
        return;
    }
    m_options = std::move(options);
    Remember();
    // The base class closes the dialog with the accepted result; the early return above skips this
    // and so keeps it open.
    QDialog::accept();
}

void TFindInFilesDialog::ShowError(const QString& message)
{
    m_error->setText(message);
    m_error->show();
    m_findEdit->setFocus();
}

void TFindInFilesDialog::Remember()
{
    // Read before the list changes, since removing or inserting items can change the edit text it
    // comes from.
    const QString folder = Folder();
    // A folder already listed is moved, not doubled: from A, B, C a search in C gives C, A, B.
    // With the list full, a new folder at the front pushes out the last one, as the box keeps to
    // its maximum count.
    if (const int old = m_folder->findText(folder); old >= 0) {
        m_folder->removeItem(old);
    }
    m_folder->insertItem(0, folder);
    m_folder->setCurrentIndex(0);
    if (m_settings == nullptr) {
        return;
    }
    // Every place is written, with an empty entry past the end of the list, so that no folder of
    // an earlier list stays behind in the settings.
    for (int i = 0; i < kMaxHistory; ++i) {
        // A name a line of the file cannot hold is kept for this run only.
        const std::string entry = i < m_folder->count() ? NativePath::Encode(m_folder->itemText(i)) : std::string();
        // A folder name with a line break is stored as an empty entry; the others keep their
        // numbers, and SetSettings passes over the gap.
        m_settings->WriteString(kSection, FolderKey(i), entry.find('\n') == std::string::npos ? entry : std::string());
    }
    m_settings->WriteString(kSection, kPatternsKey, m_patterns->text().toStdString());
}

void TFindInFilesDialog::ChooseFolder()
{
    const QString chosen = QFileDialog::getExistingDirectory(this, QStringLiteral("Ordner wählen"), Folder());
    // A cancelled choice returns an empty string; the entered folder and any message then stay.
    if (!chosen.isEmpty()) {
        m_folder->setEditText(chosen);
        m_error->hide();
    }
}
