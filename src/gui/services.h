#pragma once
// The services a window needs from outside the widget toolkit, handed to every window and dialog.
// The references must outlive the windows that hold them.

#include "gui/desktop_service.h"
#include "gui/dialog_service.h"

namespace quorvex::gui {

struct GuiServices {
    DialogService& dialogs;
    DesktopService& desktop;
};

}  // namespace quorvex::gui
