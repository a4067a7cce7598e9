#pragma once
// The widget toolkit's side of the skin setting.

#include <optional>
#include <string_view>

#include "gui/palette.h"

namespace quorvex::gui {

// Applies the colour theme that SKIN_THEMES() holds under `skin_name` (DEFAULT_SKIN for "" or a name
// it lacks) on the Fusion style, in `appearance` or, when none is given, the desktop's appearance.
// Never fails on a name. GUI thread, QApplication alive, before the first window is shown.
void apply_skin_theme(std::string_view skin_name, std::optional<Appearance> appearance = std::nullopt);

}  // namespace quorvex::gui
