/*
 * Provides the test program's single GuardedApplication and a loop that pumps its events until a
 * condition holds or time runs out.
 */
#include "support/gui/qt_app.h"

#include <QElapsedTimer>
#include <QThread>

#include "gui/guard.h"

namespace quorvex::test {

QApplication& qt_app() {
    // Static, because the application keeps using argc and argv for its whole life.
    static int argc = 1;
    static char name[] = "quorvex-gui-test";
    static char* argv[] = {name, nullptr};
    // Never destroyed: widgets of a failed test may outlive it.
    static auto* app = new gui::GuardedApplication(argc, argv);
    return *app;
}

bool process_events_until(const std::function<bool()>& done, int timeout_ms) {
    qt_app();
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < timeout_ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(2);
    }
    // Asks done() once more, so a condition met during the last pass still counts.
    return done();
}

}  // namespace quorvex::test
