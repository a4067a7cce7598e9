#pragma once
// The scrolling window title: every step moves the first character of the text to its end.

#include <QObject>
#include <QString>
#include <QTimer>

class QWidget;

namespace quorvex::gui {

class TitleScroller : public QObject {
public:
    // Scrolls `window`'s title through `text`, one step every `interval_ms`, for as long as the
    // window lives (the scroller is its child). start() makes the first step at once.
    TitleScroller(QWidget* window, QString text, int interval_ms = 200);

    void start();
    void step();
    const QString& text() const { return text_; }

private:
    QWidget* window_;
    QString text_;
    QTimer timer_;
};

// One step of the scroll: the first character (code point) moved to the end.
QString rotate_title(const QString& text);

}  // namespace quorvex::gui
