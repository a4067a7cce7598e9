#include "gui/post.h"

namespace quorvex::gui {

QObject* gui_relay() {
    // Never destroyed: workers may post while the process ends.
    static QObject* relay = new QObject;
    return relay;
}

}  // namespace quorvex::gui
