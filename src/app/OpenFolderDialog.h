// The dialog of "Ordner öffnen...": a folder, or a project file of Delphi or Lazarus.
#pragma once

#include <QFileDialog>

class QPushButton;

// Shows the project files (and, on request, all files) of a folder. "Öffnen" takes
// the chosen project file, or goes into the chosen folder as usual; "Ordner
// öffnen" takes the chosen folder, or the one shown when none is chosen.
class TOpenFolderDialog : public QFileDialog {
    Q_OBJECT
public:
    explicit TOpenFolderDialog(QWidget* parent = nullptr);

    // The folder or project file taken; empty when the dialog was cancelled.
    const QString& Chosen() const { return m_chosen; }
    QPushButton* FolderButton() const { return m_folderButton; }

    void accept() override;

private:
    void TakeFolder();

    QPushButton* m_folderButton = nullptr;
    QString m_chosen;
};
