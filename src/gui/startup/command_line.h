#pragma once
// The program's command line: "--help"/"-h", "--version"/"-v", or nothing for a normal start. Only
// the first argument is looked at; further ones are ignored. The widget toolkit's own options
// ("-platform offscreen", "-style fusion", ...) are the toolkit's, not commands: they are set aside
// before the first argument is read, so they never make a normal start an "Unknown command".

#include <string>
#include <vector>

namespace quorvex::gui::startup {

// The arguments after the program name without the widget toolkit's own options and their values.
std::vector<std::string> without_toolkit_options(const std::vector<std::string>& arguments);

struct CommandOutcome {
    bool start = false;    // true: run the start-up sequence
    std::string output;    // what to print to standard output otherwise
    int exit_status = 0;
};

// Reads the arguments after the program name (toolkit options already removed).
CommandOutcome read_command_line(const std::vector<std::string>& arguments);

std::string usage_text();
std::string version_text();

}  // namespace quorvex::gui::startup
