#pragma once
// Shows a file in the system's file manager (one implementation file per platform).

#include <QString>

namespace quorvex::gui::platform {

// True when the file manager could be started.
bool show_in_file_manager(const QString& path);

}  // namespace quorvex::gui::platform
