// The zoom commands and what they do to the views.
#include "app/ReadingOptions.h"

#include "shell/ChildWin.h"
#include "shell/ViewerSettings.h"
#include "view/ViewStyle.h"

#include <QAction>
#include <QMenu>

#include <algorithm>

namespace {

// Where the font size of every view is kept in the viewer's settings.
constexpr std::string_view kReadingSection = "Ansicht";
constexpr std::string_view kFontSizeKey = "Schriftgrad";

} // namespace

// The three actions exist from here on because SetFontSize uses m_zoomIn and m_zoomOut without a
// null check. The size starts at the default through the initializer, so no Changed goes out
// during construction.
TReadingOptions::TReadingOptions(QWidget* window)
    : QObject(window), m_window(window), m_fontSize(TViewStyle::kDefaultPointSize)
{
    m_zoomIn = CreateAction(QStringLiteral("&Vergrößern"), QStringLiteral("Vergrößert die Schrift aller Fenster"));
    // Ctrl+= works too, for keyboards where plus is the shifted = key.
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

void TReadingOptions::AddToMenu(QMenu* menu) { menu->addActions({m_zoomIn, m_zoomOut, m_zoomReset}); }

// The value is clamped before it is compared, so zooming past a limit emits nothing: at 48,
// ZoomBy(1) asks for 49, gets 48 again and stays silent.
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

void TReadingOptions::Apply(TMDIChild& child)
{
    child.SetFontSize(m_fontSize);
    // Apply may run again for the same window after each Changed. Without Qt::UniqueConnection
    // every run would add a connection, and one wheel step would zoom several times. It needs a
    // member function here, since Qt cannot recognise equal lambdas.
    connect(&child, &TMDIChild::ZoomRequested, this, &TReadingOptions::ZoomBy, Qt::UniqueConnection);
}

void TReadingOptions::Restore(TViewerSettings& settings)
{
    // Read before Store is connected, so the restored size is not written straight back. A stored
    // 200 comes out as 48.
    SetFontSize(settings.ReadInteger(kReadingSection, kFontSizeKey, m_fontSize));
    // Set before the connect, as Store uses the pointer unchecked. Only the address is kept, so
    // the settings must outlive further changes of the size.
    m_settings = &settings;
    connect(this, &TReadingOptions::Changed, this, &TReadingOptions::Store);
}

void TReadingOptions::Store()
{
    m_settings->WriteInteger(kReadingSection, kFontSizeKey, m_fontSize);
}
