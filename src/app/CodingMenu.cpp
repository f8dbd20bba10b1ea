// The coding menu, its status field and where the choices are kept.
#include "app/CodingMenu.h"

#include "app/ActiveDocument.h"
#include "forms/FormFile.h"
#include "shell/ChildWin.h"
#include "shell/FileCodings.h"
#include "shell/ViewerSettings.h"

#include <QAction>
#include <QActionGroup>
#include <QLabel>
#include <QMenu>
#include <QStatusBar>

#include <array>

namespace {

// Where the default is kept in the viewer's settings.
constexpr std::string_view kReadingSection = "Ansicht";
constexpr std::string_view kCodingKey = "Kodierung";

QString Text(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

// Each script's submenu with an accelerator of its own, none taken by the entries around them.
QString GroupCaption(TCodingGroup group)
{
    // Indexed by the numeric value of TCodingGroup, so the order must match the enumeration, and a
    // new group needs its caption here or the lookup runs past the end.
    static constexpr std::array<std::string_view, 15> kCaptions = {
        "Un&icode",    "W&esteuropäisch", "&Mitteleuropäisch", "&Kyrillisch",           "&Griechisch",
        "&Türkisch",   "&Baltisch",       "&Hebräisch",        "A&rabisch",             "&Vietnamesisch",
        "Thai&ländisch", "&Chinesisch vereinfacht", "Chinesisch tra&ditionell", "&Japanisch", "K&oreanisch",
    };
    return Text(kCaptions[static_cast<std::size_t>(group)]);
}

// In a script's submenu the coding goes by what stands in its name's brackets: "Windows-1251".
// Its accelerator is the first letter or digit no entry above it in the submenu has taken.
QString CaptionInGroup(TTextCoding coding, QString& taken)
{
    // Takes the text after the opening bracket and drops the last character, so a name with a
    // bracket must end in the closing one. In "Kyrillisch (Windows-1251)" the bracket is at 11 of
    // 25 characters, and 25 - 11 - 2 = 12 leaves "Windows-1251". A name without a bracket is used
    // whole.
    const std::string_view name = coding.DisplayName();
    const std::size_t open = name.find('(');
    QString caption = Text(open == std::string_view::npos ? name : name.substr(open + 1, name.size() - open - 2));
    // With nothing taken, "Windows-1251" becomes "&Windows-1251"; a following "Windows-1250" finds
    // w taken and becomes "W&indows-1250". If every letter and digit is taken, the caption stays
    // without an accelerator.
    for (qsizetype i = 0; i < caption.size(); ++i) {
        const QChar c = caption[i].toLower();
        if (c.isLetterOrNumber() && !taken.contains(c)) {
            taken += c;
            return caption.insert(i, u'&');
        }
    }
    return caption;
}

} // namespace

TCodingMenu::TCodingMenu(QWidget* window) : QObject(window), m_window(window), m_group(new QActionGroup(this)) {}

TCodingMenu::~TCodingMenu() = default;

// Makes one checkable entry and records it in m_actions, where ActionFor finds it again by its
// choice.
QAction* TCodingMenu::AddChoice(QMenu* menu, const QString& caption, const QString& hint, TCodingChoice choice)
{
    auto* action = new QAction(caption, m_window);
    action->setStatusTip(hint);
    action->setCheckable(true);
    // One exclusive group spans the top entries and all submenus, so checking one entry unchecks
    // the one before, wherever it stands.
    action->setActionGroup(m_group);
    action->setChecked(choice == m_default);
    m_window->addAction(action);
    menu->addAction(action);
    // triggered comes from the user's pick and not from setChecked, so ShowActive can move the
    // check mark without emitting Chosen. The menu itself changes neither the default nor a window
    // here.
    connect(action, &QAction::triggered, this, [this, choice] { emit Chosen(choice); });
    m_actions.emplace_back(choice, action);
    return action;
}

void TCodingMenu::AddTo(QMenu* menu)
{
    m_menu = menu->addMenu(QStringLiteral("&Kodierung"));
    m_menu->menuAction()->setStatusTip(QStringLiteral("Wählt, wie die Bytes der Datei des aktiven Fensters als Zeichen erscheinen"));
    AddChoice(m_menu, QStringLiteral("&Windows-1252"), QStringLiteral("Zeigt jedes Byte als ein Zeichen aus Windows-1252"),
              TCodingChoice::Of(kDefaultCoding));
    AddChoice(m_menu, QStringLiteral("&UTF-8"), QStringLiteral("Zeigt den Text als UTF-8"), TCodingChoice::Of(kUtf8Coding));
    AddChoice(m_menu, QStringLiteral("&Automatisch"),
              QStringLiteral("Erkennt die Kodierung jeder Datei an ihren Bytes: Byte-Order-Mark, gültiges UTF-8, "
                             "sonst die passende Codepage; Windows-1252, wenn nichts darauf hinweist"),
              TCodingChoice::Automatic());
    m_menu->addSeparator();
    QMenu* groupMenu = nullptr;
    TCodingGroup group{};
    QString taken;
    for (const TTextCoding coding : AllTextCodings()) {
        if (IsReadAsIs(coding)) {
            continue; // at the top already
        }
        // The null test is needed for the first coding, whose group may equal the zero value of
        // group. A submenu opens whenever the group changes, so codings of one group must be
        // adjacent in AllTextCodings or the group would appear twice.
        if (groupMenu == nullptr || coding.Group() != group) {
            group = coding.Group();
            groupMenu = m_menu->addMenu(GroupCaption(group));
            // Accelerators need to differ only within one submenu.
            taken.clear();
            groupMenu->menuAction()->setStatusTip(QStringLiteral("Kodierungen für ") + Text(CodingGroupName(coding.Group())));
        }
        AddChoice(groupMenu, CaptionInGroup(coding, taken), QStringLiteral("Zeigt den Text als ") + Text(coding.DisplayName()),
                  TCodingChoice::Of(coding));
    }
    m_menu->addSeparator();
    m_forAll = new QAction(QStringLiteral("Für alle &Fenster"), m_window);
    m_forAll->setStatusTip(QStringLiteral("Zeigt alle Fenster in der Kodierung des aktiven und nimmt sie für jede weitere Datei"));
    m_window->addAction(m_forAll);
    m_menu->addAction(m_forAll);
    connect(m_forAll, &QAction::triggered, this, &TCodingMenu::ChosenForAll);
}

void TCodingMenu::AddStatusField(QStatusBar* bar)
{
    m_statusField = new QLabel(bar);
    m_statusField->setObjectName(QStringLiteral("EncodingField"));
    m_statusField->setToolTip(QStringLiteral("Kodierung des aktiven Fensters"));
    bar->addPermanentWidget(m_statusField);
}

// Returns nullptr for a choice without an entry, and for every choice before AddTo has run.
QAction* TCodingMenu::ActionFor(TCodingChoice choice) const
{
    for (const auto& [made, action] : m_actions) {
        if (made == choice) {
            return action;
        }
    }
    return nullptr;
}

// Before Restore the new default lives only in memory; afterwards it is also written to the
// settings. The check mark is left alone, as it follows the active window.
void TCodingMenu::SetDefault(TCodingChoice choice)
{
    m_default = choice;
    if (m_settings != nullptr) {
        m_settings->WriteString(kReadingSection, kCodingKey, CodingChoiceName(choice));
    }
}

// The first match wins: a choice remembered for this file, then UTF-8 for Lazarus forms if that is
// switched on, then the default. Before Restore there are no remembered choices, so the first step
// is skipped.
TCodingChoice TCodingMenu::ChoiceFor(const std::string& path) const
{
    if (m_files) {
        if (const std::optional<TCodingChoice> own = m_files->For(path)) {
            return *own;
        }
    }
    // Read as forms, Lazarus forms are UTF-8 whatever the other files open with.
    if (m_lazarusFormsUtf8 && IsUtf8FormFile(path)) {
        return TCodingChoice::Of(kUtf8Coding);
    }
    return m_default;
}

// True only for a remembered choice; a form read as UTF-8 by rule does not count.
bool TCodingMenu::ChosenFor(const std::string& path) const { return m_files && m_files->For(path).has_value(); }

void TCodingMenu::RememberFor(const std::string& path, TCodingChoice choice)
{
    if (m_files) {
        m_files->Remember(path, choice);
    }
}

void TCodingMenu::ForgetFor(const std::string& path)
{
    if (m_files) {
        m_files->Forget(path);
    }
}

void TCodingMenu::Restore(TViewerSettings& settings)
{
    // A missing or unknown name keeps the default already set.
    if (const auto choice = CodingChoiceFromName(settings.ReadString(kReadingSection, kCodingKey, {}))) {
        m_default = *choice;
    }
    // The pointer is kept for later SetDefault calls, so the settings must outlive their use here.
    m_settings = &settings;
    m_files = std::make_unique<TFileCodings>(settings);
    // Moves the check mark to the restored default if the menu is already built; if not, AddChoice
    // checks the right entry when it is.
    ShowActive(nullptr);
}

void TCodingMenu::Follow(const TActiveDocument& document)
{
    const auto show = [this, &document] { ShowActive(document.Window()); };
    connect(&document, &TActiveDocument::Changed, this, show);
    connect(&document, &TActiveDocument::DocumentShown, this, show);
    connect(&document, &TActiveDocument::LoadFinished, this, show);
}

void TCodingMenu::ShowActive(const TMDIChild* child)
{
    // The mark shows what was chosen, not what was detected: under the automatic choice that entry
    // stays checked while the status field names the coding in use. Without a window the default
    // is marked. A choice that has no entry leaves the previous mark standing.
    if (QAction* action = ActionFor(child != nullptr ? child->Coding().Choice() : m_default)) {
        action->setChecked(true);
    }
    // The status field is optional, so the menu also works without AddStatusField.
    if (m_statusField != nullptr) {
        m_statusField->setText(child != nullptr ? StatusText(*child) : QString());
    }
}

QString TCodingMenu::StatusText(const TMDIChild& child)
{
    const TTextCoding shown = child.Coding().Shown();
    QStringList notes;
    // An explicit choice adds no such note. Under the automatic one, "erkannt" means the coding
    // was detected and "Vorgabe" that it was not.
    if (child.Coding().Choice().automatic) {
        notes << (child.Coding().Detected() ? QStringLiteral("erkannt") : QStringLiteral("Vorgabe"));
    }
    if (shown.IsWide()) {
        notes << QStringLiteral("in UTF-8 umgewandelt");
    }
    const QString name = Text(shown.ShortName());
    // A detected wide coding reads as its short name followed by " (erkannt, in UTF-8
    // umgewandelt)"; with no notes the brackets are left out.
    return notes.isEmpty() ? name : name + QStringLiteral(" (") + notes.join(QStringLiteral(", ")) + u')';
}
