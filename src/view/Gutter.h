// The strip left of a text view's text: it asks the view to paint it.
#pragma once

#include <QWidget>

class TTextView;

class TGutter : public QWidget {
    Q_OBJECT
public:
    explicit TGutter(TTextView* view);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TTextView* m_view;
};
