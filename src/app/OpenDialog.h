// The file-open dialog: the four German filters, several files at once.
#pragma once

#include <QFileDialog>

class TOpenDialog : public QFileDialog {
    Q_OBJECT
public:
    explicit TOpenDialog(QWidget* parent = nullptr);

    // The filter texts as the user sees them, first selected.
    static QStringList FilterTexts();
    // The patterns of one filter, as the file list applies them.
    static QStringList FilterPatterns(int index);

private:
    void ApplyPatterns();
};
