#pragma once
// The program's colours: the palette table shared by every window, the light and dark palettes on
// the Fusion style, and the colour themes that the skins name.

#include <string_view>

#include <QColor>
#include <QPalette>

namespace quorvex::gui {

// The palette table (windows repeat these values where they name a colour).
namespace colors {
inline constexpr const char* primary = "#3B8ED0";
inline constexpr const char* success = "#2CC985";
inline constexpr const char* warning = "#E5A010";
inline constexpr const char* danger = "#C0392B";
inline constexpr const char* info = "#8E44AD";
inline constexpr const char* secondary = "#555555";
inline constexpr const char* light = "#f8f9fa";
inline constexpr const char* dark = "#2b2b2b";
}  // namespace colors

enum class Appearance { Light, Dark };

// A colour theme: the accent of selections, focus and default buttons, in each appearance.
struct ColorTheme {
    QColor accent_light;
    QColor accent_dark;
};

// "blue", "green" and "dark-blue"; any other name gives "blue".
ColorTheme color_theme(std::string_view name);

// The palette of one appearance with the theme's accent.
QPalette make_palette(Appearance appearance, const ColorTheme& theme);

// The desktop's appearance, read from the platform's own palette before ours replaces it.
Appearance system_appearance();

// Sets the Fusion style and the palette on the running application (GUI thread, QApplication alive).
void apply_appearance(Appearance appearance, const ColorTheme& theme);

// The appearance last applied (the desktop's until then).
Appearance current_appearance();

}  // namespace quorvex::gui
