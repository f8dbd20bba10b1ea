// The gutter widget of the text view.
#include "view/Gutter.h"

#include "view/TextView.h"

#include <QPaintEvent>
#include <QPainter>

TGutter::TGutter(TTextView* view) : QWidget(view), m_view(view)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TGutter::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    m_view->PaintGutter(painter, event->rect());
}
