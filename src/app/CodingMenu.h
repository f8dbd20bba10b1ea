// Ansicht → Kodierung: the coding of the active window, every coding by script,
// "Für alle Fenster", the choice kept per file, and the status field naming the coding.
#pragma once

#include "coding/CodingChoice.h"

#include <QObject>

#include <memory>
#include <string>
#include <vector>

class QAction;
class QActionGroup;
class QLabel;
class QMenu;
class QStatusBar;
class QWidget;
class TActiveDocument;
class TFileCodings;
class TMDIChild;
class TViewerSettings;

// A choice from the menu is for the active window and its file; "Für alle Fenster"
// gives the active window's choice to every window and to files opened later. The
// actions live on the given window, as the other commands do.
class TCodingMenu : public QObject {
    Q_OBJECT
public:
    explicit TCodingMenu(QWidget* window);
    ~TCodingMenu() override;

    // Adds the "Kodierung" submenu at the end of menu.
    void AddTo(QMenu* menu);
    QMenu* Menu() const { return m_menu; }
    // A permanent field at the right of the status bar naming the active window's coding.
    void AddStatusField(QStatusBar* bar);
    QLabel* StatusField() const { return m_statusField; }

    // The choice for files without one of their own; Windows-1252 at first.
    TCodingChoice Default() const { return m_default; }
    void SetDefault(TCodingChoice choice);
    // The choice a file opens with: its own, else UTF-8 for a Lazarus form when those are
    // read as forms (SetLazarusFormsUtf8), else the default.
    TCodingChoice ChoiceFor(const std::string& path) const;
    void SetLazarusFormsUtf8(bool on) { m_lazarusFormsUtf8 = on; }
    // The file has a choice of its own, not the default.
    bool ChosenFor(const std::string& path) const;
    void RememberFor(const std::string& path, TCodingChoice choice);
    void ForgetFor(const std::string& path);

    // Takes the default of the last run and the files' choices from the settings,
    // and from then on writes every change there.
    void Restore(TViewerSettings& settings);

    // Checks the active window's choice (the default without one) and names its coding.
    void ShowActive(const TMDIChild* child);
    static QString StatusText(const TMDIChild& child);
    // From now on shows the choice of whichever window is in front, and its coding
    // whenever it shows a text (under Automatisch the coding depends on that text).
    void Follow(const TActiveDocument& document);

    QAction* ActionFor(TCodingChoice choice) const;
    QAction* ForAllWindows() const { return m_forAll; }

signals:
    // An entry was picked: for the active window, or the default without one.
    void Chosen(TCodingChoice choice);
    void ChosenForAll();

private:
    QAction* AddChoice(QMenu* menu, const QString& caption, const QString& hint, TCodingChoice choice);

    QWidget* m_window;
    QMenu* m_menu = nullptr;
    QActionGroup* m_group;
    std::vector<std::pair<TCodingChoice, QAction*>> m_actions;
    QAction* m_forAll = nullptr;
    QLabel* m_statusField = nullptr;
    TCodingChoice m_default;
    TViewerSettings* m_settings = nullptr;
    std::unique_ptr<TFileCodings> m_files;
    bool m_lazarusFormsUtf8 = false;
};
