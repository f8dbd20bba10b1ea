// The coding and zoom commands and what they do to the views.
#include "app/ReadingOptions.h"

#include "shell/ChildWin.h"
#include "shell/ViewerSettings.h"
#include "view/ViewStyle.h"

#include <QAction>
#include <QActionGroup>
#include <QLabel>
#include <QMenu>
#include <QStatusBar>

#include <algorithm>
#include <charconv>
#include <string>

namespace {

// Where the coding and the font size of every view are kept in the viewer's settings.
constexpr std::string_view kReadingSection = "Ansicht";
constexpr std::string_view kCodingKey = "Kodierung";
constexpr std::string_view kFontSizeKey = "Schriftgrad";

constexpr std::array<std::string_view, 3> kChoiceNames = {"Windows-1252", "UTF-8", "Automatisch"};

} // namespace

TReadingOptions::TReadingOptions(QWidget* window)
    : QObject(window), m_window(window), m_fontSize(TViewStyle::kDefaultPointSize)
{
    m_encodingGroup = new QActionGroup(this);
    const std::array<std::pair<QString, QString>, 3> encodings = {{
        {QStringLiteral("&Windows-1252"), QStringLiteral("Zeigt jedes Byte als ein Zeichen aus Windows-1252")},
        {QStringLiteral("&UTF-8"), QStringLiteral("Zeigt den Text als UTF-8")},
        {QStringLiteral("&Automatisch"),
         QStringLiteral("UTF-8 für Dateien mit Byte-Order-Mark oder gültigem UTF-8, sonst Windows-1252")},
    }};
    for (std::size_t i = 0; i < encodings.size(); ++i) {
        QAction* action = CreateAction(encodings[i].first, encodings[i].second);
        action->setCheckable(true);
        action->setActionGroup(m_encodingGroup);
        const auto choice = static_cast<TEncodingChoice>(i);
        connect(action, &QAction::triggered, this, [this, choice] { SetEncoding(choice); });
        m_encodingActions[i] = action;
    }
    m_encodingActions[0]->setChecked(true);

    m_zoomIn = CreateAction(QStringLiteral("&Vergrößern"), QStringLiteral("Vergrößert die Schrift aller Fenster"));
    m_zoomIn->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Plus), QKeySequence(Qt::CTRL | Qt::Key_Equal)});
    m_zoomOut = CreateAction(QStringLiteral("Ver&kleinern"), QStringLiteral("Verkleinert die Schrift aller Fenster"));
    m_zoomOut->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Minus));
    m_zoomReset = CreateAction(QStringLiteral("&Normalgröße"), QStringLiteral("Zeigt die Schrift wieder in normaler Größe"));
    m_zoomReset->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_0));
    connect(m_zoomIn, &QAction::triggered, this, [this] { ZoomBy(1); });
    connect(m_zoomOut, &QAction::triggered, this, [this] { ZoomBy(-1); });
    connect(m_zoomReset, &QAction::triggered, this, [this] { SetFontSize(TViewStyle::kDefaultPointSize); });
}

QAction* TReadingOptions::CreateAction(const QString& caption, const QString& hint)
{
    auto* action = new QAction(caption, m_window);
    action->setStatusTip(hint);
    action->setShortcutContext(Qt::WindowShortcut);
    m_window->addAction(action);
    return action;
}

void TReadingOptions::AddToMenu(QMenu* menu)
{
    menu->addSeparator();
    QMenu* coding = menu->addMenu(QStringLiteral("&Kodierung"));
    coding->menuAction()->setStatusTip(QStringLiteral("Wählt, wie die Bytes der Dateien als Zeichen erscheinen"));
    for (QAction* action : m_encodingActions) {
        coding->addAction(action);
    }
    menu->addActions({m_zoomIn, m_zoomOut, m_zoomReset});
}

void TReadingOptions::AddStatusField(QStatusBar* bar)
{
    m_statusField = new QLabel(bar);
    m_statusField->setObjectName(QStringLiteral("EncodingField"));
    m_statusField->setToolTip(QStringLiteral("Kodierung des aktiven Fensters"));
    bar->addPermanentWidget(m_statusField);
}

void TReadingOptions::SetEncoding(TEncodingChoice encoding)
{
    EncodingAction(encoding)->setChecked(true);
    if (encoding != m_encoding) {
        m_encoding = encoding;
        emit Changed();
    }
}

void TReadingOptions::SetFontSize(int points)
{
    points = std::clamp(points, kMinFontSize, kMaxFontSize);
    m_zoomIn->setEnabled(points < kMaxFontSize);
    m_zoomOut->setEnabled(points > kMinFontSize);
    if (points != m_fontSize) {
        m_fontSize = points;
        emit Changed();
    }
}

TCellCoding TReadingOptions::CodingFor(const TMDIChild& child) const
{
    switch (m_encoding) {
    case TEncodingChoice::ecUtf8: return TCellCoding::ccUtf8;
    case TEncodingChoice::ecAutomatic: return child.DetectedCoding();
    case TEncodingChoice::ecWindows1252: break;
    }
    return TCellCoding::ccWindows1252;
}

void TReadingOptions::Apply(TMDIChild& child)
{
    child.SetReading(CodingFor(child), m_fontSize);
    connect(&child, &TMDIChild::ZoomRequested, this, &TReadingOptions::ZoomBy, Qt::UniqueConnection);
}

void TReadingOptions::ShowCodingOf(const TMDIChild* child)
{
    if (m_statusField != nullptr) {
        // Under Automatisch the field says that the window's bytes chose the coding.
        const QString detected = m_encoding == TEncodingChoice::ecAutomatic ? QStringLiteral(" (erkannt)") : QString();
        m_statusField->setText(child != nullptr ? CodingName(child->CellCoding()) + detected : QString());
    }
}

QString TReadingOptions::ChoiceName(TEncodingChoice encoding)
{
    const std::string_view name = kChoiceNames[static_cast<std::size_t>(encoding)];
    return QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
}

std::optional<TEncodingChoice> TReadingOptions::ChoiceByName(std::string_view name)
{
    for (std::size_t i = 0; i < kChoiceNames.size(); ++i) {
        if (name == kChoiceNames[i]) {
            return static_cast<TEncodingChoice>(i);
        }
    }
    // Earlier versions kept the choice's position in the menu.
    int ordinal = -1;
    const auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), ordinal);
    if (error == std::errc() && end == name.data() + name.size() && ordinal >= 0 &&
        ordinal < static_cast<int>(kChoiceNames.size())) {
        return static_cast<TEncodingChoice>(ordinal);
    }
    return std::nullopt;
}

void TReadingOptions::Restore(TViewerSettings& settings)
{
    const std::string coding = settings.ReadString(kReadingSection, kCodingKey, {});
    if (const std::optional<TEncodingChoice> choice = ChoiceByName(coding)) {
        SetEncoding(*choice);
    }
    SetFontSize(settings.ReadInteger(kReadingSection, kFontSizeKey, m_fontSize));
    m_settings = &settings;
    connect(this, &TReadingOptions::Changed, this, &TReadingOptions::Store);
}

void TReadingOptions::Store()
{
    m_settings->WriteString(kReadingSection, kCodingKey, ChoiceName(m_encoding).toStdString());
    m_settings->WriteInteger(kReadingSection, kFontSizeKey, m_fontSize);
}

QString TReadingOptions::CodingName(TCellCoding coding)
{
    return coding == TCellCoding::ccUtf8 ? QStringLiteral("UTF-8") : QStringLiteral("Windows-1252");
}
