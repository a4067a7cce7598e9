/*
 * Finds a skin's colour theme in the settings table by looking up the given name, then
 * DEFAULT_SKIN. When both lookups miss, it uses DEFAULT_COLOR_THEME.
 */
#include "gui/skin_theme.h"

#include <string>

#include "config/settings.h"
#include "utils/log.h"

namespace quorvex::gui {

void apply_skin_theme(std::string_view skin_name, std::optional<Appearance> appearance) {
    namespace settings = config::settings;
    const auto& skins = settings::SKIN_THEMES();
    auto found = skins.find(std::string(skin_name));
    if (found == skins.end()) found = skins.find(std::string(settings::DEFAULT_SKIN));
    const std::string theme = found != skins.end() ? found->second : std::string(settings::DEFAULT_COLOR_THEME);
    apply_appearance(appearance.value_or(system_appearance()), color_theme(theme));
    // Logs the skin actually found, or DEFAULT_SKIN when neither lookup hit.
    log::debug("Skin theme applied: " + (found != skins.end() ? found->first : std::string(settings::DEFAULT_SKIN)));
}

}  // namespace quorvex::gui
