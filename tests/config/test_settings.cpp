/*
 * Checks the built-in configuration when no installation file is present: storage paths under the
 * application folder, the default units of measure, provinces, skins and timeout, the invoice,
 * reference and registration endpoint tables, and the error messages. Before each test the fixture
 * points the application path at a fresh temporary folder and then reloads the installation file.
 * Each test therefore sees the built-in values whatever ran before it.
 */
#include <algorithm>
#include <cctype>
#include <set>
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "config/api_endpoints.h"
#include "config/settings.h"
#include "support/temp_dir.h"
#include "utils/frozen_path.h"

namespace settings = quorvex::config::settings;
namespace endpoints = quorvex::config::api_endpoints;
using quorvex::test::TempDir;

namespace {

// The reload runs after the path is set, so it looks in the new, empty temporary folder rather
// than one left by an earlier test.
class BuiltInConfig : public testing::Test {
protected:
    void SetUp() override {
        quorvex::utils::frozen_path::set_app_path(app_.path());
        endpoints::reload_installation_file();  // no file in this folder: the built-in values
    }
    // Each test gets its own temporary folder, created when the fixture is constructed and so
    // before SetUp uses it.
    TempDir app_{"app"};
};

}  // namespace

// get_storage_path joins the name under "storage" and normalises it lexically, so ".." climbs back
// to the application folder itself. Resolving a path creates no folder on disk.
TEST_F(BuiltInConfig, StoragePathsLieUnderTheApplicationFolderAndAreNotCreated) {
    const struct { const char* name; std::filesystem::path expected; } cases[] = {
        {"backups", app_.path() / "storage" / "backups"},
        {"pdf_exports", app_.path() / "storage" / "pdf_exports"},
        {"..", app_.path()},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(settings::get_storage_path(c.name), c.expected.lexically_normal()) << c.name;
    }
    EXPECT_EQ(settings::get_storage_path("invoices") / "a.html", app_.path() / "storage" / "invoices" / "a.html");
    EXPECT_FALSE(std::filesystem::exists(app_.path() / "storage"));
}

TEST_F(BuiltInConfig, UnitsHoldEachDescriptionOnceAndTheItemRowDefault) {
    const auto& units = settings::DEFAULT_UOM_CODES();
    std::set<int> ids;
    std::set<std::string> descriptions;
    for (const auto& unit : units) {
        // A set insert reports false in .second when the value is already present, so any repeated
        // unit id or description fails here.
        EXPECT_TRUE(ids.insert(unit.uoM_ID).second) << unit.uoM_ID;
        EXPECT_TRUE(descriptions.insert(unit.description).second) << unit.description;
    }
    EXPECT_TRUE(descriptions.count("Numbers, pieces, units"));
    EXPECT_TRUE(descriptions.count("KG"));
    // get_default_uom_descriptions mirrors DEFAULT_UOM_CODES one for one and in the same order.
    const auto offered = settings::get_default_uom_descriptions();
    ASSERT_EQ(offered.size(), units.size());
    for (std::size_t i = 0; i < units.size(); ++i) EXPECT_EQ(offered[i], units[i].description);
}

TEST_F(BuiltInConfig, ProvincesAndSkins) {
    const auto provinces = settings::get_province_names();
    ASSERT_EQ(provinces.size(), 7u);
    EXPECT_EQ(provinces.front(), "PUNJAB");
    // Every province name is upper case: none may contain a lowercase letter.
    for (const auto& name : provinces) {
        EXPECT_TRUE(std::none_of(name.begin(), name.end(), [](unsigned char c) { return std::islower(c); })) << name;
    }
    // DEFAULT_SKIN must name one of the keys of SKIN_THEMES.
    EXPECT_EQ(settings::SKIN_THEMES().count(std::string(settings::DEFAULT_SKIN)), 1u);
    EXPECT_EQ(settings::API_TIMEOUT(), 30.0);
}

// The URL depends on both the kind and the environment. An unknown environment, the empty string
// included, throws out_of_range instead of falling back to one of the two.
TEST_F(BuiltInConfig, InvoiceUrlsPerKindAndEnvironment) {
    const struct { const char* kind; const char* environment; const char* url; } cases[] = {
        {"post", "sandbox", "https://gw.fbr.gov.pk/di_data/v1/di/postinvoicedata_sb"},
        {"validate", "sandbox", "https://gw.fbr.gov.pk/di_data/v1/di/validateinvoicedata_sb"},
        {"post", "production", "https://gw.fbr.gov.pk/di_data/v1/di/postinvoicedata"},
        {"validate", "production", "https://gw.fbr.gov.pk/di_data/v1/di/validateinvoicedata"},
    };
    for (const auto& c : cases) EXPECT_EQ(endpoints::get_api_url(c.kind, c.environment), c.url) << c.kind << c.environment;
    EXPECT_EQ(endpoints::FBR_INVOICE_APIS().size(), 4u);
    EXPECT_THROW(endpoints::get_api_url("post", "staging"), std::out_of_range);
    EXPECT_THROW(endpoints::get_api_url("post", ""), std::out_of_range);
}

TEST_F(BuiltInConfig, ReferenceAndRegistrationEndpoints) {
    const auto references = endpoints::FBR_REFERENCE_APIS();
    EXPECT_EQ(references.at("provinces"), "https://gw.fbr.gov.pk/pdi/v1/provinces");
    EXPECT_EQ(references.at("hs_codes"), "https://gw.fbr.gov.pk/pdi/v1/itemdesccode");
    EXPECT_EQ(references.at("uom_codes"), "https://gw.fbr.gov.pk/pdi/v1/uom");
    EXPECT_EQ(endpoints::FBR_STATL_APIS().at("registration_type"), "https://gw.fbr.gov.pk/dist/v1/Get_Reg_Type");
    EXPECT_EQ(endpoints::PUBLIC_IP_URL().rfind("https://", 0), 0u);
}

// There are 86 codes, each exactly four digits, and each message is plain text with no '{'
// placeholder. get_error_message returns the mapped text, or "Unknown error code: " followed by
// the code.
TEST(ErrorCodes, EverySalesCodeHasAMessage) {
    const auto& codes = endpoints::FBR_ERROR_CODES();
    EXPECT_EQ(codes.size(), 86u);
    for (const auto& [code, message] : codes) {
        EXPECT_EQ(code.size(), 4u) << code;
        EXPECT_TRUE(std::all_of(code.begin(), code.end(), [](unsigned char c) { return std::isdigit(c); })) << code;
        EXPECT_FALSE(message.empty()) << code;
        EXPECT_EQ(message.find('{'), std::string::npos) << code;  // no server-side placeholders
    }
    for (const char* code : {"0001", "0046", "0052", "0099", "0300", "0401", "0402"}) EXPECT_EQ(codes.count(code), 1u) << code;
    EXPECT_EQ(codes.count("0156"), 0u);  // purchase codes are not ours
    EXPECT_EQ(endpoints::get_error_message("0401"), codes.at("0401"));
    EXPECT_EQ(endpoints::get_error_message("9999"), "Unknown error code: 9999");
}
