/*
 * Installs an application-wide event filter that watches only top-level widgets. A window
 * inheriting FirstRunDialog is accepted as soon as it is shown. The first paint of a window of the
 * chosen class writes the line "SHOWN" to standard error and ends the process with _exit, so no
 * normal teardown runs.
 */
#include "startup_shown_hook.h"

#include <unistd.h>

#include <QCoreApplication>
#include <QEvent>
#include <QMetaObject>
#include <QWidget>

namespace {

class ShownHook : public QObject {
public:
    explicit ShownHook(const char* class_name) : class_name_(class_name) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (!watched->isWidgetType()) return false;
        auto* widget = static_cast<QWidget*>(watched);
        if (!widget->isWindow()) return false;
        if (event->type() == QEvent::Show && widget->inherits("quorvex::gui::FirstRunDialog")) {
            // Queued, so the accept runs from the event loop after this Show event has finished
            // dispatching, not inside it.
            QMetaObject::invokeMethod(widget, "accept", Qt::QueuedConnection);
        } else if (event->type() == QEvent::Paint && widget->inherits(class_name_)) {
            static const char line[] = "SHOWN\n";
            [[maybe_unused]] const ssize_t ignored = ::write(STDERR_FILENO, line, sizeof line - 1);
            ::_exit(0);
        }
        return false;
    }

private:
    const char* class_name_;
};

}  // namespace

void install_startup_shown_hook(const char* class_name) {
    QCoreApplication::instance()->installEventFilter(new ShownHook(class_name));
}
