#include "gui/main_window/title_scroller.h"

#include <QWidget>

#include "gui/guard.h"

namespace quorvex::gui {

QString rotate_title(const QString& text) {
    if (text.isEmpty()) return text;
    // A character outside the Basic Multilingual Plane is two UTF-16 units and moves as one.
    const qsizetype first = text.front().isHighSurrogate() && text.size() > 1 ? 2 : 1;
    return text.mid(first) + text.left(first);
}

TitleScroller::TitleScroller(QWidget* window, QString text, int interval_ms)
    : QObject(window), window_(window), text_(std::move(text)) {
    timer_.setInterval(interval_ms);
    on(&timer_, &QTimer::timeout, this, "title scroll", [this] { step(); });
}

void TitleScroller::start() {
    step();
    timer_.start();
}

void TitleScroller::step() {
    text_ = rotate_title(text_);
    window_->setWindowTitle(text_);
}

}  // namespace quorvex::gui
