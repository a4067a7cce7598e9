#pragma once
// The installation file endpoints.json beside the program (format in config/api_endpoints.h).
// Internal to quorvex_common.

#include <optional>
#include <string>

#include "config/api_endpoints.h"

namespace quorvex::config::installation {

// What the file gives; an absent member means the built-in value.
struct Overrides {
    std::optional<api_endpoints::UrlTable> invoice_apis;
    std::optional<api_endpoints::UrlTable> reference_apis;
    std::optional<api_endpoints::UrlTable> statl_apis;
    std::optional<double> api_timeout;
    std::optional<std::string> public_ip_url;
    std::optional<std::string> connectivity_check_url;
};

// A copy of the overrides, reading the file on the first call.
Overrides current();

// Reads the file again from the current application folder.
void reload();

}  // namespace quorvex::config::installation
