// The file-open dialog: the four German filters, several files at once.
#include "app/OpenDialog.h"

#include <QFileSystemModel>

#include <array>

namespace {

struct TFilter {
    const char* text;
    const char* patterns;
};

constexpr std::array<TFilter, 4> kFilters = {{
    {"Delphi-Dateien (*.pas; *.dpr; *.dpk; *.inc; *.dfm; *.nfm; *.frm)", "*.pas;*.dpr;*.dpk;*.inc;*.dfm;*.nfm;*.frm"},
    {"Pascal-Dateien (*.pas; *.dpr; *.dpk; *.inc)", "*.pas;*.dpr;*.dpk;*.inc"},
    {"Formular-Dateien (*.dfm; *.nfm; *.frm)", "*.dfm;*.nfm;*.frm"},
    {"Alle Dateien (*.*)", "*"},
}};

} // namespace

TOpenDialog::TOpenDialog(QWidget* parent) : QFileDialog(parent)
{
    // Qt's own dialog, so that the patterns below are the ones applied.
    setOption(QFileDialog::DontUseNativeDialog);
    setFileMode(QFileDialog::ExistingFiles);
    setAcceptMode(QFileDialog::AcceptOpen);
    setNameFilters(FilterTexts());
    selectNameFilter(FilterTexts().first());
    connect(this, &QFileDialog::filterSelected, this, &TOpenDialog::ApplyPatterns);
    ApplyPatterns();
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
