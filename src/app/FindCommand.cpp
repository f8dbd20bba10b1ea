// The find button's and F3's handler: map the options, find in the view, report a miss.
#include "app/FindCommand.h"

#include "platform/Messages.h"
#include "view/TextView.h"

#include <QApplication>
#include <QMessageBox>

namespace {

constexpr std::string_view kNotFound = "\"%s\" kann nicht gefunden werden!";

} // namespace

bool TFindCommand::Run(const QString& text, TFindOptions options, TTextView* view)
{
    if (text.isEmpty() || view == nullptr) {
        Beep();
        return false;
    }
    // A character the view's coding lacks cannot occur in its document: not found.
    const std::optional<std::string> pattern = EncodeSearchText(text, view->CellCoding());
    if (pattern && view->FindAndSelect(*pattern, SearchOptionsFor(options))) {
        return true;
    }
    Beep();
    ShowNotFound(NotFoundMessage(text));
    return false;
}

bool TFindCommand::Find(const QString& text, TFindOptions options, TTextView* view)
{
    m_lastText = text;
    m_lastOptions = options;
    return Run(text, options, view);
}

bool TFindCommand::FindAgain(bool down, TTextView* view)
{
    TFindOptions options = m_lastOptions;
    if (down) {
        options.Include(TFindOption::frDown);
    } else {
        options.Exclude(TFindOption::frDown);
    }
    // A find goes on from the caret, which after a find in the other direction
    // stands at the match's near end.
    if (view != nullptr && view->SelAvail()) {
        const TBufferCoord begin = view->BlockBegin();
        const TBufferCoord end = view->BlockEnd();
        if (down) {
            view->SetSelection(begin, end);
        } else {
            view->SetSelection(end, begin);
        }
    }
    return Find(m_lastText, options, view);
}

QString TFindCommand::NotFoundMessage(const QString& text)
{
    return QString::fromStdString(Messages::Format(kNotFound, {text.toStdString()}));
}

void TFindCommand::Beep() { QApplication::beep(); }

void TFindCommand::ShowNotFound(const QString& message)
{
    QMessageBox box(QMessageBox::NoIcon, QApplication::applicationName(), message, QMessageBox::Ok, m_messageParent);
    // The search text is shown as typed, markup included.
    box.setTextFormat(Qt::PlainText);
    box.exec();
}
