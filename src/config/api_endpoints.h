#pragma once
// The tax authority's endpoints and error texts, and the public-IP echo service.
//
// Built-in values are the authority's published addresses. An installation file
// <application folder>/endpoints.json can replace them, so that a test or an installation points
// every network call elsewhere:
//
//   {"FBR_INVOICE_APIS": {...}, "FBR_REFERENCE_APIS": {...}, "FBR_STATL_APIS": {...},
//    "API_TIMEOUT": 2.5, "PUBLIC_IP_URL": "http://127.0.0.1:8080/ip",
//    "CONNECTIVITY_CHECK_URL": "http://127.0.0.1:8080/"}
//
// Every key is optional; a table given replaces the built-in one whole (its values must be text).
// The file is read on first use. A missing or unreadable file means the built-in values; a
// malformed one (not JSON, not an object, a value of the wrong type, a time-out not above 0) is
// logged as a WARNING and ignored whole.
//
// Every function is thread-safe; the tables are returned as copies.

#include <string>
#include <string_view>

#include <nlohmann/ordered_map.hpp>

#include "quorvex_common_export.h"

namespace quorvex::config::api_endpoints {

using UrlTable = nlohmann::ordered_map<std::string, std::string>;

// Keys post_sandbox, validate_sandbox, post_production, validate_production.
QUORVEX_COMMON_EXPORT UrlTable FBR_INVOICE_APIS();
// Keys provinces, hs_codes, uom_codes (the same in both environments).
QUORVEX_COMMON_EXPORT UrlTable FBR_REFERENCE_APIS();
// Key registration_type (the authority's Get_Reg_Type call).
QUORVEX_COMMON_EXPORT UrlTable FBR_STATL_APIS();

// The authority's sales error codes ("0052", as its errorCode field carries them) -> message.
QUORVEX_COMMON_EXPORT const nlohmann::ordered_map<std::string, std::string>& FBR_ERROR_CODES();

// The FBR_INVOICE_APIS() entry "<kind>_<environment>" (kind "post" or "validate", environment
// "sandbox" or "production"). Throws std::out_of_range when the table has no such entry.
QUORVEX_COMMON_EXPORT std::string get_api_url(std::string_view kind, std::string_view environment);

// The message of FBR_ERROR_CODES() for the code; "Unknown error code: <code>" for any other code.
QUORVEX_COMMON_EXPORT std::string get_error_message(std::string_view code);

// The echo service that answers a GET with the caller's public address as plain text.
QUORVEX_COMMON_EXPORT std::string PUBLIC_IP_URL();
// The web site whose answer to a HEAD request tells that the internet is reachable.
QUORVEX_COMMON_EXPORT std::string CONNECTIVITY_CHECK_URL();

// Reads the installation file again from the current application folder (tests write the file
// into their own folder, then call this).
QUORVEX_COMMON_EXPORT void reload_installation_file();

}  // namespace quorvex::config::api_endpoints
