/*
 * Reads endpoints.json from the application folder into an Overrides record and caches it in one
 * process-wide State guarded by a mutex. current() loads the file on its first call and returns
 * copies afterwards. reload() reads the file again and replaces the cache. parse checks the whole
 * file before returning, so any bad member makes load log a warning and return empty overrides,
 * never a partial set.
 */
#include "config/installation_file.h"

#include <cmath>
#include <fstream>
#include <mutex>
#include <sstream>
#include <stdexcept>
#include <system_error>

#include "utils/frozen_path.h"
#include "utils/json_text.h"
#include "utils/log.h"

namespace quorvex::config::installation {
namespace fs = std::filesystem;
namespace {

constexpr const char* FILE_NAME = "endpoints.json";

struct State {
    std::mutex lock;
    bool loaded = false;
    Overrides overrides;
};

State& state() {
    static State* s = new State;  // never destroyed: worker threads may read it while the process ends
    return *s;
}

api_endpoints::UrlTable read_table(const json::Value& value, const char* key) {
    if (!value.is_object()) throw std::invalid_argument(std::string(key) + " is not an object");
    api_endpoints::UrlTable table;
    // UrlTable is an ordered map, so the file's key order is kept. One value that is not text
    // rejects the whole table, and through parse the whole file.
    for (const auto& [name, url] : value.items()) {
        if (!url.is_string()) throw std::invalid_argument(std::string(key) + "." + name + " is not text");
        table[name] = url.get<std::string>();
    }
    return table;
}

std::string read_text(const json::Value& value, const char* key) {
    if (!value.is_string()) throw std::invalid_argument(std::string(key) + " is not text");
    return value.get<std::string>();
}

Overrides parse(const std::string& text) {
    const json::Value root = json::loads(text);
    if (!root.is_object()) throw std::invalid_argument("the file does not hold a JSON object");
    Overrides result;
    if (root.contains("FBR_INVOICE_APIS")) result.invoice_apis = read_table(root["FBR_INVOICE_APIS"], "FBR_INVOICE_APIS");
    if (root.contains("FBR_REFERENCE_APIS")) result.reference_apis = read_table(root["FBR_REFERENCE_APIS"], "FBR_REFERENCE_APIS");
    if (root.contains("FBR_STATL_APIS")) result.statl_apis = read_table(root["FBR_STATL_APIS"], "FBR_STATL_APIS");
    if (root.contains("API_TIMEOUT")) {
        const json::Value& timeout = root["API_TIMEOUT"];
        // The negated comparison also rejects NaN, because NaN > 0 is false, and isfinite rejects
        // infinity. Example: 2.5 passes, while 0 and -1 throw.
        if (!timeout.is_number() || !(timeout.get<double>() > 0) || !std::isfinite(timeout.get<double>())) {
            throw std::invalid_argument("API_TIMEOUT is not a number of seconds above 0");
        }
        result.api_timeout = timeout.get<double>();
    }
    if (root.contains("PUBLIC_IP_URL")) result.public_ip_url = read_text(root["PUBLIC_IP_URL"], "PUBLIC_IP_URL");
    if (root.contains("CONNECTIVITY_CHECK_URL")) {
        result.connectivity_check_url = read_text(root["CONNECTIVITY_CHECK_URL"], "CONNECTIVITY_CHECK_URL");
    }
    return result;
}

Overrides load() {
    const fs::path path = utils::frozen_path::get_app_path() / FILE_NAME;
    std::error_code probe;
    if (!fs::is_regular_file(path, probe)) return {};  // no installation file: the built-in values
    std::ifstream in(path, std::ios::binary);
    if (!in) return {};  // unreadable: the built-in values as well
    std::ostringstream contents;
    contents << in.rdbuf();
    // A read that fails partway also falls back to the built-in values instead of parsing
    // truncated text.
    if (in.bad()) return {};
    try {
        Overrides overrides = parse(contents.str());
        log::info("Endpoint settings read from " + path.string());
        return overrides;
    } catch (const std::exception& e) {
        log::warning("Ignoring malformed installation file " + path.string() + ": " + e.what());
        return {};
    }
}

}  // namespace

Overrides current() {
    State& s = state();
    std::lock_guard guard(s.lock);
    // loaded is set even when load returned empty overrides, so a missing or malformed file is
    // probed only once until reload is called.
    if (!s.loaded) {
        s.overrides = load();
        s.loaded = true;
    }
    // Returns a copy, so callers never hold a reference into state that reload may replace.
    return s.overrides;
}

void reload() {
    // The file is read before the lock is taken, so a slow read does not block callers of
    // current(); the lock guards only the swap.
    Overrides fresh = load();
    State& s = state();
    std::lock_guard guard(s.lock);
    s.overrides = std::move(fresh);
    s.loaded = true;
}

}  // namespace quorvex::config::installation
