// "Zuletzt geöffnet": the files opened last, kept in the viewer's settings, offered again.
#pragma once

#include "shell/FilePath.h"

#include <QObject>
#include <QString>

class QMenu;
class TViewerSettings;

// Owns its submenu, filled afresh each time it opens. Choosing an entry only asks
// for the file; the window opens it.
class TRecentFilesMenu : public QObject {
    Q_OBJECT
public:
    // Adds the submenu at the end of `parentMenu`.
    explicit TRecentFilesMenu(QMenu* parentMenu);

    QMenu* Menu() const { return m_menu; }
    // Without settings (they could not be set up) the list stays empty.
    void SetSettings(TViewerSettings* settings) { m_settings = settings; }
    // Puts a file that was opened at the front; anything but an existing file is not remembered.
    void Remember(const QString& path);

signals:
    // An entry was chosen: its file, as entered.
    void OpenRequested(const TFilePath& path);

private:
    void Fill();

    QMenu* m_menu;
    TViewerSettings* m_settings = nullptr;
};
