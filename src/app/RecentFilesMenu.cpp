// The recent-files submenu: numbered entries, greyed when the file is gone.
#include "app/RecentFilesMenu.h"

#include "shell/NativePath.h"
#include "shell/ViewerSettings.h"

#include <QAction>
#include <QMenu>

TRecentFilesMenu::TRecentFilesMenu(QMenu* parentMenu)
    : QObject(parentMenu), m_menu(parentMenu->addMenu(QStringLiteral("&Zuletzt geöffnet")))
{
    m_menu->setObjectName(QStringLiteral("FileRecentMenu"));
    m_menu->menuAction()->setStatusTip(QStringLiteral("Eine der zuletzt geöffneten Dateien wieder öffnen"));
    connect(m_menu, &QMenu::aboutToShow, this, &TRecentFilesMenu::Fill);
}

void TRecentFilesMenu::Remember(const QString& path)
{
    if (m_settings != nullptr && NativePath::IsFile(path)) {
        m_settings->AddRecentFile(NativePath::Absolute(path));
    }
}

void TRecentFilesMenu::Fill()
{
    m_menu->clear();
    const QStringList files = m_settings != nullptr ? m_settings->RecentFiles() : QStringList();
    for (int i = 0; i < files.size(); ++i) {
        const QString& path = files[i];
        // "&1" to "&9", then "1&0": each entry has its own key while the menu is open.
        const QString number = i < 9 ? QStringLiteral("&%1").arg(i + 1) : QStringLiteral("1&0");
        QString caption = NativePath::Display(path);
        caption.replace(u'&', QStringLiteral("&&"));
        QAction* entry = m_menu->addAction(number + u' ' + caption);
        entry->setStatusTip(QStringLiteral("Öffnet %1").arg(NativePath::Display(path)));
        // A file that is gone stays listed, greyed, so the list keeps its order.
        entry->setEnabled(NativePath::Exists(path));
        connect(entry, &QAction::triggered, this, [this, path] { emit OpenRequested(TFilePath::Entered(path)); });
    }
    if (files.isEmpty()) {
        m_menu->addAction(QStringLiteral("(leer)"))->setEnabled(false);
    }
}
