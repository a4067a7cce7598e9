#pragma once
// Installation constants of the program: its name and version, the files it installs and writes,
// the request time-out, the window and theme defaults, the invoice-reference prefix and the default
// units of measure. Paths are relative to the application folder (utils/frozen_path.h) unless a
// function returns a full path.
//
// Every function here may be called from any thread. The time-out can be replaced by the
// installation file (see config/api_endpoints.h).

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/ordered_map.hpp>

#include "quorvex_common_export.h"

namespace quorvex::config::settings {

inline constexpr std::string_view APP_NAME = "Quorvex FBR Enterprise System";
inline constexpr std::string_view APP_VERSION = "10.1";

// The SQLite database file. The store opens frozen_path::get_writable_path(DEFAULT_DB).
inline constexpr std::string_view DEFAULT_DB = "data/quorvex_fbr_data.db";
// The HS-code file installed with the program, read through frozen_path::get_resource_path.
inline constexpr std::string_view HS_JSON_FILE = "data/hs_codes.json";
// Writable logo images (PNG) beside the program; the settings tab replaces them.
inline constexpr std::string_view SELLER_LOGO_FILE = "assets/seller_logo.png";
inline constexpr std::string_view FBR_LOGO_FILE = "assets/fbr_logo.png";

// Width, a lower-case x, height: the main window's size before it is maximised.
inline constexpr std::string_view DEFAULT_WINDOW_SIZE = "1400x900";
// The appearance mode ("dark" or "light") and colour theme the GUI starts with.
inline constexpr std::string_view DEFAULT_THEME = "dark";
inline constexpr std::string_view DEFAULT_COLOR_THEME = "blue";
// One of the names of SKIN_THEMES().
inline constexpr std::string_view DEFAULT_SKIN = "Ocean Blue";

// The prefix of generated invoice references ("INV-20250521143005").
inline constexpr std::string_view INVOICE_REF_PREFIX = "INV";

// Seconds the client waits for connecting and for each answer: 30 unless the installation file
// gives "API_TIMEOUT" (a number above 0, whole or with a fraction).
QUORVEX_COMMON_EXPORT double API_TIMEOUT();

// <application folder>/storage/<name>; ".." gives the application folder itself. Creates nothing.
QUORVEX_COMMON_EXPORT std::filesystem::path get_storage_path(std::string_view name);

// Skin name -> colour theme name ("blue", "green", "dark-blue"), in the order of the skin menu.
QUORVEX_COMMON_EXPORT const nlohmann::ordered_map<std::string, std::string>& SKIN_THEMES();

// One unit of measure as the authority lists it (key names as in its answers).
struct UomCode {
    int uoM_ID;
    std::string description;
};

// The authority's units of measure, one entry per description, in the order of its list; seeding
// writes them when the store holds no units. Contains "Numbers, pieces, units".
QUORVEX_COMMON_EXPORT const std::vector<UomCode>& DEFAULT_UOM_CODES();

// The authority's province names in upper case, in menu order (the first is preselected).
QUORVEX_COMMON_EXPORT std::vector<std::string> get_province_names();

// The descriptions of DEFAULT_UOM_CODES(), in order: the unit menu when the store holds no units.
QUORVEX_COMMON_EXPORT std::vector<std::string> get_default_uom_descriptions();

}  // namespace quorvex::config::settings
