#pragma once
// Drives windows that run their own modal loop (QDialog::exec) from inside a test: the action runs
// on the GUI thread as soon as a visible top-level widget of the wanted type appears.

#include <functional>
#include <memory>

#include <QApplication>
#include <QTimer>
#include <QWidget>

namespace quorvex::test {

// The first visible top-level widget of type T, or null.
template <class T>
T* find_top_level() {
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* found = qobject_cast<T*>(widget); found && found->isVisible()) return found;
    return nullptr;
}

// Polls every 10 ms until a visible T exists, then runs `action` once with it. Gives up silently
// after `timeout_ms`; the test then fails on what the action would have done.
template <class T>
void when_shown(std::function<void(T&)> action, int timeout_ms = 10000) {
    auto* timer = new QTimer;
    auto waited = std::make_shared<int>(0);
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, waited, action = std::move(action), timeout_ms] {
        *waited += 10;
        if (T* widget = find_top_level<T>()) {
            timer->stop();
            timer->deleteLater();
            action(*widget);
        } else if (*waited > timeout_ms) {
            timer->stop();
            timer->deleteLater();
        }
    });
    timer->start();
}

}  // namespace quorvex::test
