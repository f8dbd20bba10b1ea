// The "Ordner öffnen" dialog: a file dialog with a button that takes the folder itself.
#include "app/OpenFolderDialog.h"

#include "shell/NativePath.h"

#include <QDialogButtonBox>
#include <QFileInfo>
#include <QPushButton>

TOpenFolderDialog::TOpenFolderDialog(QWidget* parent) : QFileDialog(parent)
{
    setObjectName(QStringLiteral("OpenFolderDialog"));
    setWindowTitle(QStringLiteral("Ordner oder Projekt öffnen"));
    // The platform's dialog cannot take a folder and a file in one.
    setOption(QFileDialog::DontUseNativeDialog, true);
    setFileMode(QFileDialog::ExistingFile);
    setAcceptMode(QFileDialog::AcceptOpen);
    setNameFilters({QStringLiteral("Projekte (*.dpr *.dpk *.lpr *.lpi *.lpk *.dproj *.groupproj *.DPR *.DPK *.LPR "
                                   "*.LPI *.LPK *.DPROJ *.GROUPPROJ)"),
                    QStringLiteral("Alle Dateien (*)")});
    if (auto* buttons = findChild<QDialogButtonBox*>()) {
        m_folderButton = buttons->addButton(QStringLiteral("&Ordner öffnen"), QDialogButtonBox::ActionRole);
        m_folderButton->setObjectName(QStringLiteral("OpenFolderButton"));
        m_folderButton->setToolTip(QStringLiteral("Öffnet den gewählten Ordner, sonst den angezeigten"));
        connect(m_folderButton, &QPushButton::clicked, this, &TOpenFolderDialog::TakeFolder);
    }
}

void TOpenFolderDialog::TakeFolder()
{
    const QStringList selected = selectedFiles();
    const QString candidate = selected.isEmpty() ? QString() : NativePath::Resolve(selected.first());
    m_chosen = !candidate.isEmpty() && QFileInfo(candidate).isDir() ? candidate : directory().absolutePath();
    QDialog::accept();
}

void TOpenFolderDialog::accept()
{
    const QStringList selected = selectedFiles();
    if (selected.size() == 1) {
        const QString resolved = NativePath::Resolve(selected.first());
        if (NativePath::IsFile(resolved)) {
            m_chosen = resolved;
            QDialog::accept();
            return;
        }
    }
    // A folder the dialog goes into, or a name that is not there, which it reports.
    m_chosen.clear();
    QFileDialog::accept();
}
