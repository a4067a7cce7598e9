#pragma once
// The one guard around everything the event loop runs for us: slots, posted calls and event
// handlers. An exception that escapes the guarded code is logged at ERROR and swallowed, so the
// window stays usable and the action simply ends (Qt must never see an exception leave a slot).

#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include <QApplication>
#include <QObject>

namespace quorvex::gui {

// Runs `action`; an escaping exception is logged as "Unhandled error in {where}: {what}".
// Returns false when the action ended by an exception.
bool run_guarded(std::string_view where, const std::function<void()>& action) noexcept;

// A callable that runs `f` inside run_guarded(), with the arguments it is given when `f` takes them
// (a slot may ignore what its signal carries).
template <class F>
auto guarded(std::string where, F f) {
    return [where = std::move(where), f = std::move(f)](auto&&... args) mutable {
        run_guarded(where, [&] {
            if constexpr (std::is_invocable_v<F&, decltype(args)...>)
                f(std::forward<decltype(args)>(args)...);
            else
                f();
        });
    };
}

// QObject::connect with the slot inside the guard; the connection ends with `context`.
template <class Sender, class Signal, class F>
QMetaObject::Connection on(Sender* sender, Signal signal, const QObject* context, std::string where, F f) {
    return QObject::connect(sender, signal, context, guarded(std::move(where), std::move(f)));
}

// The application object of the program: the last net under every event handler.
class GuardedApplication : public QApplication {
public:
    GuardedApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};

}  // namespace quorvex::gui
