/*
 * Serves the endpoint tables and URLs. Each call takes a fresh copy of the installation overrides
 * and falls back to the built-in table or URL for any member the file does not give. A table from
 * the file replaces the built-in one whole, so a file table that lacks a key makes get_api_url
 * throw rather than fall back for that key.
 */
#include "config/api_endpoints.h"

#include <stdexcept>

#include "config/installation_file.h"

namespace quorvex::config::api_endpoints {
namespace {

constexpr const char* GATEWAY = "https://gw.fbr.gov.pk";

UrlTable built_in_invoice_apis() {
    const std::string base = std::string(GATEWAY) + "/di_data/v1/di/";
    return {
        {"post_sandbox", base + "postinvoicedata_sb"},
        {"validate_sandbox", base + "validateinvoicedata_sb"},
        {"post_production", base + "postinvoicedata"},
        {"validate_production", base + "validateinvoicedata"},
    };
}

UrlTable built_in_reference_apis() {
    const std::string base = std::string(GATEWAY) + "/pdi/v1/";
    return {
        {"provinces", base + "provinces"},
        {"hs_codes", base + "itemdesccode"},
        {"uom_codes", base + "uom"},
    };
}

UrlTable built_in_statl_apis() {
    return {{"registration_type", std::string(GATEWAY) + "/dist/v1/Get_Reg_Type"}};
}

}  // namespace

// value_or evaluates its argument first, so the built-in table is built on every call, even when
// the file's table is used.
UrlTable FBR_INVOICE_APIS() { return installation::current().invoice_apis.value_or(built_in_invoice_apis()); }

UrlTable FBR_REFERENCE_APIS() { return installation::current().reference_apis.value_or(built_in_reference_apis()); }

UrlTable FBR_STATL_APIS() { return installation::current().statl_apis.value_or(built_in_statl_apis()); }

std::string get_api_url(std::string_view kind, std::string_view environment) {
    // Example: kind "post" and environment "sandbox" give the key "post_sandbox", which the
    // built-in table maps to the postinvoicedata_sb URL.
    const std::string key = std::string(kind) + "_" + std::string(environment);
    const UrlTable table = FBR_INVOICE_APIS();
    const auto found = table.find(key);
    if (found == table.end()) throw std::out_of_range("No invoice endpoint for " + key);
    return found->second;
}

std::string get_error_message(std::string_view code) {
    const auto& codes = FBR_ERROR_CODES();
    const auto found = codes.find(std::string(code));
    // Unlike get_api_url, an unknown code gives text and does not throw.
    if (found == codes.end()) return "Unknown error code: " + std::string(code);
    return found->second;
}

std::string PUBLIC_IP_URL() { return installation::current().public_ip_url.value_or("https://api.ipify.org"); }

std::string CONNECTIVITY_CHECK_URL() {
    return installation::current().connectivity_check_url.value_or("https://www.google.com");
}

void reload_installation_file() { installation::reload(); }

}  // namespace quorvex::config::api_endpoints
