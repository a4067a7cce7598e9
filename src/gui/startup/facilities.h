#pragma once
// The facilities the program cannot run without, probed at start-up so that a broken installation
// says what it lacks instead of failing later in the middle of an invoice.

#include <functional>
#include <string>
#include <vector>

namespace quorvex::gui::startup {

struct Facility {
    std::string name;  // as listed to the user when missing
    bool required = true;
    std::function<bool()> available;
};

// The widget toolkit, the image formats, the HTTP client, the PDF writer and the QR encoder
// (required), and the number-to-words converter (optional). Needs the QApplication.
std::vector<Facility> program_facilities();

struct ProbeResult {
    bool all_required = true;
    std::vector<std::string> missing_required;
    std::vector<std::string> missing_optional;
};

// The names as one line, separated by ", " (as the missing facilities are listed to the user).
std::string join_names(const std::vector<std::string>& names);

// Probes each facility (a probe that throws counts as missing) and logs the missing optional ones:
// WARNING "Optional packages not installed: {names}" and WARNING "Some features may be unavailable.".
ProbeResult check_dependencies(const std::vector<Facility>& facilities);

}  // namespace quorvex::gui::startup
