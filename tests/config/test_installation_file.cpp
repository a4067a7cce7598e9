/*
 * Tests how an endpoints.json file in the application folder overrides the built-in endpoint
 * tables and settings. SetUp points the application path at a fresh temporary folder; install
 * writes the file and reloads it, and TearDown removes it and reloads so the built-in values
 * return for the next test. Values are read through the accessor functions of api_endpoints and
 * settings, and LogCapture records the warnings.
 */
#include <filesystem>
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "config/api_endpoints.h"
#include "config/settings.h"
#include "support/log_capture.h"
#include "support/temp_dir.h"
#include "utils/frozen_path.h"

namespace settings = quorvex::config::settings;
namespace endpoints = quorvex::config::api_endpoints;
using quorvex::log::Level;
using quorvex::test::LogCapture;
using quorvex::test::TempDir;
using quorvex::test::write_file;

namespace {

// The built-in sandbox post URL, expected whenever no valid file applies.
constexpr const char* BUILT_IN_POST = "https://gw.fbr.gov.pk/di_data/v1/di/postinvoicedata_sb";

class InstallationFile : public testing::Test {
protected:
    void SetUp() override { quorvex::utils::frozen_path::set_app_path(app_.path()); }
    void TearDown() override {
        // Reloading after the removal brings back the built-in values before the next test starts.
        std::filesystem::remove_all(app_ / "endpoints.json");
        endpoints::reload_installation_file();
    }
    void install(const std::string& text) {
        write_file(app_ / "endpoints.json", text);
        endpoints::reload_installation_file();
    }
    TempDir app_{"app"};
};

}  // namespace

TEST_F(InstallationFile, MissingOrUnreadableMeansTheBuiltInValuesSilently) {
    LogCapture log;
    endpoints::reload_installation_file();
    EXPECT_EQ(endpoints::get_api_url("post", "sandbox"), BUILT_IN_POST);
    EXPECT_EQ(settings::API_TIMEOUT(), 30.0);

    std::filesystem::create_directory(app_ / "endpoints.json");  // a folder in the file's place
    endpoints::reload_installation_file();
    EXPECT_EQ(endpoints::get_api_url("post", "sandbox"), BUILT_IN_POST);
    // A missing file, or a folder in its place, falls back without any warning, unlike a file with
    // bad content.
    EXPECT_FALSE(log.contains(Level::Warning, "endpoints.json"));
}

TEST_F(InstallationFile, ReplacesEachGivenTableWholeAndKeepsTheOthers) {
    install(R"({"FBR_INVOICE_APIS": {"post_sandbox": "http://127.0.0.1:9/post", "validate_sandbox": "http://127.0.0.1:9/validate"},
                "API_TIMEOUT": 2.5, "PUBLIC_IP_URL": "http://127.0.0.1:9/ip", "CONNECTIVITY_CHECK_URL": "http://127.0.0.1:9/"})");
    EXPECT_EQ(endpoints::get_api_url("post", "sandbox"), "http://127.0.0.1:9/post");
    EXPECT_EQ(endpoints::get_api_url("validate", "sandbox"), "http://127.0.0.1:9/validate");
    // The table was replaced whole: the production entries are gone, not mixed in from the built-ins.
    EXPECT_THROW(endpoints::get_api_url("post", "production"), std::out_of_range);
    // Two entries, exactly the keys of the file's table.
    EXPECT_EQ(endpoints::FBR_INVOICE_APIS().size(), 2u);
    EXPECT_EQ(settings::API_TIMEOUT(), 2.5);
    EXPECT_EQ(endpoints::PUBLIC_IP_URL(), "http://127.0.0.1:9/ip");
    EXPECT_EQ(endpoints::CONNECTIVITY_CHECK_URL(), "http://127.0.0.1:9/");
    EXPECT_EQ(endpoints::FBR_REFERENCE_APIS().at("provinces"), "https://gw.fbr.gov.pk/pdi/v1/provinces");
    EXPECT_EQ(endpoints::FBR_STATL_APIS().at("registration_type"), "https://gw.fbr.gov.pk/dist/v1/Get_Reg_Type");

    // This file lacks FBR_INVOICE_APIS, and the built-in invoice table returns, so each reading
    // starts from the built-ins and not from the file read before.
    install(R"({"FBR_REFERENCE_APIS": {"provinces": "http://127.0.0.1:9/p"}, "FBR_STATL_APIS": {"registration_type": "http://127.0.0.1:9/r"}, "API_TIMEOUT": 7})");
    EXPECT_EQ(endpoints::FBR_REFERENCE_APIS().size(), 1u);
    EXPECT_EQ(endpoints::FBR_STATL_APIS().at("registration_type"), "http://127.0.0.1:9/r");
    EXPECT_EQ(settings::API_TIMEOUT(), 7.0);
    EXPECT_EQ(endpoints::get_api_url("post", "sandbox"), BUILT_IN_POST);  // this file left the invoice table alone
}

TEST_F(InstallationFile, MalformedFileIsLoggedAndIgnoredWhole) {
    // Every case must leave all values at their built-ins, so the file is refused whole even when
    // entries such as API_TIMEOUT 2.5 are valid; a timeout of 0 or -1 is refused like text.
    const char* cases[] = {
        "{\"API_TIMEOUT\": 2.5,",                                              // not JSON
        "[\"http://127.0.0.1:9/post\"]",                                       // not an object
        R"({"API_TIMEOUT": 2.5, "FBR_INVOICE_APIS": "http://127.0.0.1:9/"})",  // a table that is not one
        R"({"API_TIMEOUT": 2.5, "FBR_INVOICE_APIS": {"post_sandbox": 9}})",    // a URL that is not text
        R"({"API_TIMEOUT": "fast"})",
        R"({"API_TIMEOUT": 0})",
        R"({"API_TIMEOUT": -1})",
        R"({"API_TIMEOUT": 2.5, "PUBLIC_IP_URL": null})",
    };
    for (const char* text : cases) {
        // A fresh capture for each case, so each warning is checked against its own file.
        LogCapture log;
        install(text);
        EXPECT_TRUE(log.contains(Level::Warning, "endpoints.json")) << text;
        EXPECT_EQ(settings::API_TIMEOUT(), 30.0) << text;
        EXPECT_EQ(endpoints::get_api_url("post", "sandbox"), BUILT_IN_POST) << text;
        EXPECT_EQ(endpoints::PUBLIC_IP_URL(), "https://api.ipify.org") << text;
    }
    install(R"({"API_TIMEOUT": 4})");  // once mended, the next reading applies it
    EXPECT_EQ(settings::API_TIMEOUT(), 4.0);
}
