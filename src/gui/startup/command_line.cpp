/*
 * Separates the widget toolkit's options from the program's own arguments and turns what is left
 * into a start decision or a text to print. without_toolkit_options filters the arguments with the
 * two name tables. read_command_line then looks only at the first argument that remains and
 * chooses a normal start, usage_text, version_text or an unknown-command message. Nothing here
 * prints or exits: the caller acts on the returned CommandOutcome.
 */
#include "gui/startup/command_line.h"

#include <array>
#include <string_view>

#include "config/settings.h"

namespace quorvex::gui::startup {
namespace {

// The options that QGuiApplication, QApplication and the X11 platform take from the command line
// (single or double dash), with and without a value.
constexpr std::array<std::string_view, 19> kWithValue = {
    "platform", "platformpluginpath", "platformtheme", "plugin", "qwindowgeometry", "qwindowtitle",
    "qwindowicon", "geometry", "title", "icon", "display", "name", "session", "style", "stylesheet",
    "visual", "ncols", "im", "inputstyle"};
constexpr std::array<std::string_view, 8> kFlags = {"reverse", "testability", "widgetcount", "nograb",
                                                    "dograb", "sync", "cmap", "qmljsdebugger"};

// Strips one or two leading dashes, so "-style" and "--style" both give "style". A lone "-" or an
// argument without a dash gives an empty view, which the caller keeps as an ordinary argument.
std::string_view option_name(std::string_view argument) {
    if (argument.size() < 2 || argument[0] != '-') return {};
    argument.remove_prefix(argument[1] == '-' ? 2 : 1);
    return argument;
}

template <std::size_t N>
bool listed(const std::array<std::string_view, N>& names, std::string_view name) {
    for (std::string_view candidate : names)
        if (candidate == name) return true;
    return false;
}

}  // namespace

// Keeps the order of the arguments: {"-platform", "offscreen", "--help"} becomes {"--help"}. When
// a value option is the last argument, the skipped index just ends the loop.
std::vector<std::string> without_toolkit_options(const std::vector<std::string>& arguments) {
    std::vector<std::string> kept;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string_view name = option_name(arguments[i]);
        if (!name.empty()) {
            if (listed(kWithValue, name)) {
                ++i;  // its value
                continue;
            }
            if (listed(kFlags, name)) continue;
            // "-style=fusion", "-qmljsdebugger=port:1234"
            const auto equals = name.find('=');
            // Here the value sits inside the same argument, so nothing after it is skipped.
            if (equals != std::string_view::npos) {
                const std::string_view head = name.substr(0, equals);
                if (listed(kWithValue, head) || listed(kFlags, head)) continue;
            }
        }
        kept.push_back(arguments[i]);
    }
    return kept;
}

std::string usage_text() {
    std::string text;
    text += "\n";
    text += "QUORVEX FBR ENTERPRISE SYSTEM V" + std::string(config::settings::APP_VERSION) + "\n";
    text += "\n";
    text += "Usage:\n";
    text += "    QuorvexFBR [command]\n";
    text += "\n";
    text += "Commands:\n";
    text += "    --help          Show this help message\n";
    text += "    --version       Show version information\n";
    text += "\n";
    return text;
}

std::string version_text() {
    // The version block carries its own number, which is not the release number of the banners.
    return "\n"
           "QUORVEX FBR ENTERPRISE SYSTEM\n"
           "Version: 10.0\n"
           "Technical Spec: PRAL V1.12\n"
           "Compliance: SRO 69(I)/2025\n"
           "Scenarios: All 28 FBR Scenarios + Debit Note\n"
           "\n";
}

// An empty list starts normally with status 0. Help and version print with status 0, and anything
// else prints the unknown-command message with status 1.
CommandOutcome read_command_line(const std::vector<std::string>& arguments) {
    if (arguments.empty()) return {true, {}, 0};
    const std::string& command = arguments.front();
    if (command == "--help" || command == "-h") return {false, usage_text(), 0};
    if (command == "--version" || command == "-v") return {false, version_text(), 0};
    return {false, "Unknown command: " + command + "\nUse --help for usage information\n", 1};
}

}  // namespace quorvex::gui::startup
