// The dialog of "In Dateien suchen": search text, options, the folder with its history, the file patterns.
#pragma once

#include "coding/CodingChoice.h"
#include "grep/FolderGrep.h"

#include <QDialog>
#include <QString>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TViewerSettings;

// Modal. "Suchen" checks what was entered (text, folder, the expression through the
// search engine itself) and closes only when a search can start; otherwise the
// reason shows in the dialog in red and the dialog stays. The folder's history and
// the file patterns are kept in the viewer's settings.
class TFindInFilesDialog : public QDialog {
    Q_OBJECT
public:
    static constexpr int kMaxHistory = 10;
    static constexpr int kMaxFindText = 255;

    explicit TFindInFilesDialog(QWidget* parent = nullptr);

    // Takes the folder history and the patterns from there, and writes them back after each accepted search.
    void SetSettings(TViewerSettings* settings);
    // Before each run: the search text when not empty (else the last one stays), the
    // folder, and the coding files are read in: UTF-8, a code page, or Windows-1252 (for
    // Automatisch too). The folder is the last one searched while it exists and lies in
    // `project` (the open project's folder), or no project is open; else `proposed`
    // (the project's folder, or the active file's), also when nothing was searched yet.
    void Prepare(const QString& text, const QString& proposed, const QString& project, TCodingChoice coding);

    // What an accepted dialog asks for: the query and the file patterns, in bytes.
    const TFolderGrepOptions& Options() const { return m_options; }
    // The folder to search, as entered.
    QString Folder() const;

    QLineEdit* FindEdit() const { return m_findEdit; }
    QCheckBox* MatchCaseBox() const { return m_matchCase; }
    QCheckBox* WholeWordBox() const { return m_wholeWord; }
    QCheckBox* RegexBox() const { return m_regex; }
    QComboBox* FolderBox() const { return m_folder; }
    QLineEdit* PatternsEdit() const { return m_patterns; }
    QLabel* ErrorLabel() const { return m_error; }
    QPushButton* SearchButton() const { return m_searchButton; }

    void accept() override;

private:
    // The options for what is entered, or the reason there can be no search.
    QString Check(TFolderGrepOptions& options) const;
    void ShowError(const QString& message);
    QString StartFolder(const QString& proposed, const QString& project) const;
    void Remember();
    void ChooseFolder();

    QLineEdit* m_findEdit = nullptr;
    QCheckBox* m_matchCase = nullptr;
    QCheckBox* m_wholeWord = nullptr;
    QCheckBox* m_regex = nullptr;
    QComboBox* m_folder = nullptr;
    QLineEdit* m_patterns = nullptr;
    QLabel* m_error = nullptr;
    QPushButton* m_searchButton = nullptr;
    TViewerSettings* m_settings = nullptr;
    TFolderGrepOptions m_options;
    TCodingChoice m_coding;
};
