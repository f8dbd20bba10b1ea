// The file-open dialog: the German filters, several files at once.
#pragma once

#include <QFileDialog>
#include <QPointer>

class QCompleter;

class TOpenDialog : public QFileDialog {
    Q_OBJECT
public:
    explicit TOpenDialog(QWidget* parent = nullptr);

    // The filter texts as the user sees them, first selected.
    static QStringList FilterTexts();
    // The patterns of one filter, as the file list applies them.
    static QStringList FilterPatterns(int index);

    // Returns typed names of files that do not exist as well; folders are still
    // opened in the dialog rather than returned.
    void accept() override;
    // Takes the name completion off the name field while the dialog is closed.
    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void ApplyPatterns();
    void EnableOpenForTypedNames();

    // The dialog's own name completion, owned by the dialog.
    QPointer<QCompleter> m_completer;
};
