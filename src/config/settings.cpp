/*
 * Supplies the installation settings that need code rather than constants: the request time-out,
 * with a built-in fallback when the installation file gives none, storage paths under the
 * application folder, and the fixed skin, unit and province tables. The tables are created on
 * first call as heap objects that are never deleted, so the references handed out stay valid for
 * the whole run.
 */
#include "config/settings.h"

#include "config/installation_file.h"
#include "utils/frozen_path.h"

namespace quorvex::config::settings {
namespace fs = std::filesystem;

double API_TIMEOUT() {
    constexpr double built_in = 30.0;
    // An absent installation value yields the built-in 30.0 seconds.
    return installation::current().api_timeout.value_or(built_in);
}

fs::path get_storage_path(std::string_view name) {
    // The normalisation is textual only and touches no disk: "backups" gives
    // "<app>/storage/backups", and "." gives "<app>/storage/".
    fs::path path = (utils::frozen_path::get_app_path() / "storage" / fs::path(name)).lexically_normal();
    // "a/storage/.." normalises to "a/"; callers join file names to it, so drop the trailing separator.
    if (!path.has_filename() && path.has_parent_path()) path = path.parent_path();
    return path;
}

const nlohmann::ordered_map<std::string, std::string>& SKIN_THEMES() {
    // Insertion order is the menu order that the ordered_map keeps when iterated.
    static const auto* skins = new nlohmann::ordered_map<std::string, std::string>{
        {"Ocean Blue", "blue"},
        {"Emerald Green", "green"},
        {"Midnight Navy", "dark-blue"},
    };
    return *skins;
}

const std::vector<UomCode>& DEFAULT_UOM_CODES() {
    // The authority's list, each description once (its list repeats several under later ids).
    static const auto* codes = new std::vector<UomCode>{
        {3, "MT"}, {4, "Bill of lading"}, {5, "SET"}, {6, "KWH"}, {8, "40KG"}, {9, "Liter"},
        {11, "SqY"}, {12, "Bag"}, {13, "KG"}, {46, "MMBTU"}, {48, "Meter"}, {50, "Pcs"},
        {53, "Carat"}, {55, "Cubic Metre"}, {57, "Dozen"}, {59, "Gram"}, {61, "Gallon"},
        {63, "Kilogram"}, {65, "Pound"}, {67, "Timber Logs"}, {69, "Numbers, pieces, units"},
        {71, "Packs"}, {73, "Pair"}, {75, "Square Foot"}, {77, "Square Metre"}, {79, "Thousand Unit"},
        {81, "Mega Watt"}, {83, "Foot"}, {85, "Barrels"}, {87, "NO"}, {88, "Others"}, {96, "1000 kWh"},
    };
    return *codes;
}

std::vector<std::string> get_province_names() {
    return {"PUNJAB", "SINDH", "KHYBER PAKHTUNKHWA", "BALOCHISTAN", "CAPITAL TERRITORY",
            "AZAD JAMMU AND KASHMIR", "GILGIT BALTISTAN"};
}

// Rebuilt on every call in table order, so entry i matches DEFAULT_UOM_CODES()[i].
std::vector<std::string> get_default_uom_descriptions() {
    std::vector<std::string> descriptions;
    for (const UomCode& code : DEFAULT_UOM_CODES()) descriptions.push_back(code.description);
    return descriptions;
}

}  // namespace quorvex::config::settings
