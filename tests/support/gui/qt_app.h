#pragma once
// The one QApplication of a GUI test program, made on first use (offscreen, as the test main sets).

#include <functional>

#include <QApplication>

namespace quorvex::test {

QApplication& qt_app();

// Runs the event loop until `done()` or `timeout_ms` passed; returns done().
bool process_events_until(const std::function<bool()>& done, int timeout_ms = 5000);

}  // namespace quorvex::test
