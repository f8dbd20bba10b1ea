// The file-open dialog: the German filters, several files at once.
#include "app/OpenDialog.h"

#include "app/GermanFileDetails.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>
#include <array>

namespace {

struct TFilter {
    const char* text;
    const char* patterns;
};

constexpr std::array<TFilter, 5> kFilters = {{
    {"Delphi-Dateien (*.pas; *.dpr; *.dpk; *.inc; *.dfm; *.nfm; *.frm)", "*.pas;*.dpr;*.dpk;*.inc;*.dfm;*.nfm;*.frm"},
    {"Pascal-Dateien (*.pas; *.dpr; *.dpk; *.inc)", "*.pas;*.dpr;*.dpk;*.inc"},
    {"Formular-Dateien (*.dfm; *.nfm; *.frm)", "*.dfm;*.nfm;*.frm"},
    {"Alle Dateien (*.*)", "*"},
    {"Free-Pascal-/Lazarus-Dateien (*.pp; *.lpr; *.inc; *.lfm)", "*.pp;*.lpr;*.inc;*.lfm"},
}};

} // namespace

TOpenDialog::TOpenDialog(QWidget* parent) : QFileDialog(parent)
{
    // Qt's own dialog, so that the patterns below are the ones applied.
    setOption(QFileDialog::DontUseNativeDialog);
    setFileMode(QFileDialog::ExistingFiles);
    setAcceptMode(QFileDialog::AcceptOpen);
    setProxyModel(new TGermanFileDetails(this));
    setNameFilters(FilterTexts());
    selectNameFilter(FilterTexts().first());
    connect(this, &QFileDialog::filterSelected, this, &TOpenDialog::ApplyPatterns);
    ApplyPatterns();
    // Qt's dialog disables its button for a name that does not exist; this
    // connection comes after its own, so it has the last word.
    if (auto* edit = findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))) {
        connect(edit, &QLineEdit::textChanged, this, &TOpenDialog::EnableOpenForTypedNames);
        m_completer = edit->completer();
    }
}

void TOpenDialog::done(int result)
{
    // The folder of a typed path is read on a thread. When it arrives after Enter closed
    // the dialog, the completion would open its list again over the main window, where it
    // takes every key and the next click; without its field it cannot.
    auto* edit = findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    if (edit != nullptr && m_completer != nullptr && edit->completer() == m_completer) {
        m_completer->popup()->hide();
        edit->setCompleter(nullptr);
    }
    QFileDialog::done(result);
}

void TOpenDialog::showEvent(QShowEvent* event)
{
    auto* edit = findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    if (edit != nullptr && m_completer != nullptr && edit->completer() == nullptr) {
        edit->setCompleter(m_completer);
    }
    QFileDialog::showEvent(event);
}

void TOpenDialog::EnableOpenForTypedNames()
{
    auto* edit = findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    auto* buttons = findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
    if (edit == nullptr || buttons == nullptr || edit->text().trimmed().isEmpty()) {
        return;
    }
    if (QPushButton* open = buttons->button(QDialogButtonBox::Open)) {
        open->setEnabled(true);
    }
}

void TOpenDialog::accept()
{
    const QStringList files = selectedFiles();
    // Folders are entered and wildcards are no names: both stay with Qt's dialog.
    const bool anyFolder = std::any_of(files.begin(), files.end(), [](const QString& file) {
        return QFileInfo(file).isDir() || file.contains(u'*') || file.contains(u'?');
    });
    const bool allExist = std::all_of(files.begin(), files.end(),
                                      [](const QString& file) { return QFileInfo::exists(file); });
    if (files.isEmpty() || anyFolder || allExist) {
        QFileDialog::accept();
        return;
    }
    QDialog::accept();
}

QStringList TOpenDialog::FilterTexts()
{
    QStringList texts;
    for (const TFilter& filter : kFilters) {
        texts << QString::fromUtf8(filter.text);
    }
    return texts;
}

QStringList TOpenDialog::FilterPatterns(int index)
{
    if (index < 0 || index >= static_cast<int>(kFilters.size())) {
        return {};
    }
    return QString::fromLatin1(kFilters[static_cast<std::size_t>(index)].patterns).split(u';');
}

void TOpenDialog::ApplyPatterns()
{
    // The dialog reads the patterns from the text in brackets and splits them at
    // blanks, which leaves "*.pas;" for these texts. Put the real ones in place.
    if (auto* model = findChild<QFileSystemModel*>()) {
        model->setNameFilters(FilterPatterns(static_cast<int>(nameFilters().indexOf(selectedNameFilter()))));
    }
}
