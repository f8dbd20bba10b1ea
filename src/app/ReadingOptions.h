// How every document view shows its text: the character coding and the font size, with their menu commands.
#pragma once

#include "view/TextCells.h"

#include <QObject>
#include <QString>

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

class QAction;
class QActionGroup;
class QLabel;
class QMenu;
class QStatusBar;
class QWidget;
class TMDIChild;
class TViewerSettings;

enum class TEncodingChoice : std::uint8_t { ecWindows1252, ecUtf8, ecAutomatic };

// One setting for all views, like word wrap. The actions live on the window
// given to the constructor, so their shortcuts work wherever the focus is in it.
class TReadingOptions : public QObject {
    Q_OBJECT
public:
    static constexpr int kMinFontSize = 6;
    static constexpr int kMaxFontSize = 48;

    explicit TReadingOptions(QWidget* window);

    // A separator, the "Kodierung" submenu and the zoom commands, at the menu's end.
    void AddToMenu(QMenu* menu);
    // A permanent field at the right of the status bar naming the active view's coding.
    void AddStatusField(QStatusBar* bar);
    QLabel* StatusField() const { return m_statusField; }

    TEncodingChoice Encoding() const { return m_encoding; }
    void SetEncoding(TEncodingChoice encoding);
    int FontSize() const { return m_fontSize; }
    void SetFontSize(int points);

    // Takes the coding and the font size of the last run from the settings, and
    // from then on writes every change there. The coding is kept by its name; a
    // number, as earlier versions wrote it, still reads.
    void Restore(TViewerSettings& settings);
    static QString ChoiceName(TEncodingChoice encoding);
    static std::optional<TEncodingChoice> ChoiceByName(std::string_view name);

    // Gives the window the coding and the font size, and lets Ctrl+wheel over it zoom all windows.
    void Apply(TMDIChild& child);
    // The coding a window gets under the current choice.
    TCellCoding CodingFor(const TMDIChild& child) const;
    // Shows the window's coding in the status field; empty without a window.
    void ShowCodingOf(const TMDIChild* child);
    static QString CodingName(TCellCoding coding);
    // Enlarges (steps > 0) or shrinks the font of all views.
    void ZoomBy(int steps) { SetFontSize(m_fontSize + steps); }

    QAction* EncodingAction(TEncodingChoice encoding) const { return m_encodingActions[static_cast<std::size_t>(encoding)]; }
    QAction* ZoomIn() const { return m_zoomIn; }
    QAction* ZoomOut() const { return m_zoomOut; }
    QAction* ZoomReset() const { return m_zoomReset; }

signals:
    // The coding or the font size changed: apply to every view again.
    void Changed();

private:
    QAction* CreateAction(const QString& caption, const QString& hint);
    void Store();

    QWidget* m_window;
    QActionGroup* m_encodingGroup = nullptr;
    std::array<QAction*, 3> m_encodingActions{};
    QAction* m_zoomIn = nullptr;
    QAction* m_zoomOut = nullptr;
    QAction* m_zoomReset = nullptr;
    QLabel* m_statusField = nullptr;
    TViewerSettings* m_settings = nullptr;
    TEncodingChoice m_encoding = TEncodingChoice::ecWindows1252;
    int m_fontSize;
};
