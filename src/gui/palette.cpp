/*
 * Builds the light and dark palettes from fixed colour values plus a theme's two accents, and
 * installs them together with ProgramStyle. apply_appearance() first calls system_appearance() so
 * that the desktop's palette is read and cached before setPalette replaces it. It then records the
 * choice, which current_appearance() reads. Until the first apply, current_appearance() falls back
 * to that cached desktop reading.
 */
#include "gui/palette.h"

#include <optional>

#include <QApplication>
#include "gui/program_style.h"

namespace quorvex::gui {
namespace {

// Function-local static, so it exists on first use whatever the initialisation order; empty until
// apply_appearance() runs.
std::optional<Appearance>& applied() {
    static std::optional<Appearance> value;
    return value;
}

}  // namespace

// The match is exact, so "Green" or "" falls through to the last return. The first colour fills
// accent_light and the second accent_dark.
ColorTheme color_theme(std::string_view name) {
    if (name == "green") return {QColor("#2CC985"), QColor("#2FA572")};
    if (name == "dark-blue") return {QColor("#3A7EBF"), QColor("#1F538D")};
    return {QColor("#3B8ED0"), QColor("#1F6AA5")};
}

// Both branches set the same roles, but the accents swap: dark uses accent_dark for Highlight and
// accent_light for Link, and light the reverse. Roles left unset keep QPalette's defaults.
QPalette make_palette(Appearance appearance, const ColorTheme& theme) {
    QPalette p;
    if (appearance == Appearance::Dark) {
        const QColor window("#242424"), base("#1d1e1e"), alternate("#2b2b2b"), button("#333333");
        const QColor text("#DCE4EE"), disabled("#7a7a7a");
        p.setColor(QPalette::Window, window);
        p.setColor(QPalette::WindowText, text);
        p.setColor(QPalette::Base, base);
        p.setColor(QPalette::AlternateBase, alternate);
        p.setColor(QPalette::ToolTipBase, alternate);
        p.setColor(QPalette::ToolTipText, text);
        p.setColor(QPalette::PlaceholderText, QColor("#8a8f94"));
        p.setColor(QPalette::Text, text);
        p.setColor(QPalette::Button, button);
        p.setColor(QPalette::ButtonText, text);
        p.setColor(QPalette::BrightText, Qt::white);
        p.setColor(QPalette::Light, QColor("#4a4a4a"));
        p.setColor(QPalette::Midlight, QColor("#3c3c3c"));
        p.setColor(QPalette::Mid, QColor("#2e2e2e"));
        p.setColor(QPalette::Dark, QColor("#1a1a1a"));
        p.setColor(QPalette::Shadow, QColor("#000000"));
        p.setColor(QPalette::Highlight, theme.accent_dark);
        p.setColor(QPalette::HighlightedText, Qt::white);
        p.setColor(QPalette::Link, theme.accent_light);
        // setColor(role, colour) above filled every colour group, so only these three text roles
        // get a separate Disabled colour.
        for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
            p.setColor(QPalette::Disabled, role, disabled);
    } else {
        const QColor window("#EBEBEB"), base("#F9F9FA"), alternate("#E2E2E2"), button("#DBDBDB");
        const QColor text("#1A1A1A"), disabled("#9a9a9a");
        p.setColor(QPalette::Window, window);
        p.setColor(QPalette::WindowText, text);
        p.setColor(QPalette::Base, base);
        p.setColor(QPalette::AlternateBase, alternate);
        p.setColor(QPalette::ToolTipBase, QColor("#ffffdc"));
        p.setColor(QPalette::ToolTipText, text);
        p.setColor(QPalette::PlaceholderText, QColor("#7a7f85"));
        p.setColor(QPalette::Text, text);
        p.setColor(QPalette::Button, button);
        p.setColor(QPalette::ButtonText, text);
        p.setColor(QPalette::BrightText, Qt::white);
        p.setColor(QPalette::Light, Qt::white);
        p.setColor(QPalette::Midlight, QColor("#f0f0f0"));
        p.setColor(QPalette::Mid, QColor("#b8b8b8"));
        p.setColor(QPalette::Dark, QColor("#9f9f9f"));
        p.setColor(QPalette::Shadow, QColor("#767676"));
        p.setColor(QPalette::Highlight, theme.accent_light);
        p.setColor(QPalette::HighlightedText, Qt::white);
        p.setColor(QPalette::Link, theme.accent_dark);
        for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
            p.setColor(QPalette::Disabled, role, disabled);
    }
    return p;
}

Appearance system_appearance() {
    // Qt 6.4 has no colour-scheme query; a dark desktop theme shows as a dark window colour in the
    // platform's palette, which is read once, before apply_appearance() replaces it.
    static const Appearance desktop = QGuiApplication::palette().color(QPalette::Window).lightness() < 128
                                          ? Appearance::Dark
                                          : Appearance::Light;
    return desktop;
}

void apply_appearance(Appearance appearance, const ColorTheme& theme) {
    // Called only for its side effect: its static samples the platform palette on the first call,
    // which has to happen before setPalette below overwrites it.
    system_appearance();
    // Each call makes a new ProgramStyle; QApplication takes ownership of it.
    QApplication::setStyle(new ProgramStyle);
    QApplication::setPalette(make_palette(appearance, theme));
    applied() = appearance;
}

Appearance current_appearance() { return applied().value_or(system_appearance()); }

}  // namespace quorvex::gui
