#pragma once
// Handing a worker thread's result back to the GUI thread.
//
// A ResultPoster is created on the GUI thread for a context object (usually the window that started
// the work) and may then be copied into worker threads. post() may be called from any thread: the
// call runs later on the GUI thread, inside the guard, and only if the context still exists; a
// result for a closed window is dropped.
//
// The call is queued on a relay object that lives as long as the process, not on the context
// itself, so a worker never touches a window that the GUI thread may be destroying at that moment.

#include <string>
#include <utility>

#include <QMetaObject>
#include <QObject>
#include <QPointer>

#include "gui/guard.h"

namespace quorvex::gui {

// The process-wide relay on the GUI thread (created by the first call, which must be on that thread).
QObject* gui_relay();

class ResultPoster {
public:
    explicit ResultPoster(QObject* context) : context_(context) { gui_relay(); }

    template <class F>
    void post(std::string where, F f) const {
        QMetaObject::invokeMethod(
            gui_relay(),
            [context = context_, where = std::move(where), f = std::move(f)]() mutable {
                if (context.isNull()) return;
                run_guarded(where, [&] { f(); });
            },
            Qt::QueuedConnection);
    }

private:
    QPointer<QObject> context_;
};

}  // namespace quorvex::gui
