// The HS-code file loader, and the file shipped with the program.

#include <set>
#include <string>
#include <vector>

#include "core/database/store_fixture.h"
#include "utils/json_text.h"

namespace quorvex::test {
namespace {

namespace fs = std::filesystem;
using Rows = std::vector<std::vector<std::string>>;

// Each test gets a fresh store opened on a seeded copy with an empty hs_codes table. table() reads
// through its own connection, so it sees only rows the store has committed.
class HsCodeFileTest : public StoreTest {
protected:
    void SetUp() override {
        StoreTest::SetUp();
        store_ = open_seeded_copy();  // made without an HS-code file: hs_codes is empty
    }
    // Sorted by code so results can be compared against each case's expected rows without
    // depending on insert order.
    Rows table() {
        RawDb raw(db_file());
        return raw.rows("SELECT code, description, uom FROM hs_codes ORDER BY code");
    }
    // Owns the store under test; resetting it closes the store and its connection.
    std::unique_ptr<database::DatabaseManager> store_;
};

// One loader scenario: the file text, the table expected afterwards, the number in the "Loaded"
// info line (or -1 for no such line) and whether an error line is expected.
struct LoadCase {
    const char* name;
    std::string file;
    Rows rows;       // hs_codes afterwards, by code
    int loaded;      // the number of the INFO line; -1 none
    bool error;      // an ERROR line
};

// Built once and returned by reference; the last entry is reused by the commit test. A heading
// whose description, once trimmed, is exactly "Unknown heading" takes its first sub-code's
// description cut to 80 characters, up to the first ".", stripped and title-cased. Example: "MEAT
// OF SWINE, FRESH, CHILLED OR FROZEN. - Carcasses" becomes "Meat Of Swine, Fresh, Chilled Or
// Frozen", and an apostrophe or digit starts a new word, as in "Men'S" and "2Nd". In the
// 80-character case, five blanks plus 80 a's lose their last five a's to the cut and their blanks
// to the strip, giving "A" plus 74 a's. Sub-code uom values are not stored. Flat records accept
// several key spellings, fall back to the next spelling when a value is empty, prefer "uom" over
// "UoM", turn numbers into text, and skip entries with no description, which also go uncounted.
const std::vector<LoadCase>& load_cases() {
    static const std::vector<LoadCase> cases = {
        {"placeholder heading repaired from its first sub-code",
         R"([{"code": "0203", "description": "Unknown heading", "matches": 3, "subCodes": [
              {"code": "0203.1100", "description": "MEAT OF SWINE, FRESH, CHILLED OR FROZEN. - Carcasses"}]}])",
         {{"0203", "Meat Of Swine, Fresh, Chilled Or Frozen", ""},
          {"0203.1100", "MEAT OF SWINE, FRESH, CHILLED OR FROZEN. - Carcasses", ""}},
         2, false},
        {"placeholder with white space around is repaired; other letter case is not",
         "[{\"code\": \"6203\", \"description\": \"\\u00a0 Unknown heading \", \"subCodes\": "
         "[{\"code\": \"6203.4200\", \"description\": \"MEN'S OR BOYS' SUITS, 2ND QUALITY. - Of cotton\"}]},"
         "{\"code\": \"6204\", \"description\": \"unknown heading\", \"subCodes\": "
         "[{\"code\": \"6204.1100\", \"description\": \"WOMEN'S SUITS. - Of wool\"}]}]",
         {{"6203", "Men'S Or Boys' Suits, 2Nd Quality", ""},
          {"6203.4200", "MEN'S OR BOYS' SUITS, 2ND QUALITY. - Of cotton", ""},
          {"6204", "unknown heading", ""},
          {"6204.1100", "WOMEN'S SUITS. - Of wool", ""}},
         4, false},
        {"placeholder kept: no sub-codes, no description, leading dot, blanks before the dot",
         R"([{"code": "0101", "description": "Unknown heading", "subCodes": []},
             {"code": "0102", "description": "Unknown heading", "subCodes": [{"code": "0102.2100"}]},
             {"code": "0103", "description": " Unknown heading", "subCodes": [{"code": "0103.1000", "description": ". Pure-bred"}]},
             {"code": "0104", "description": "Unknown heading", "subCodes": [{"code": "0104.1000", "description": "   . Sheep"}]}])",
         {{"0101", "Unknown heading", ""},
          {"0102", "Unknown heading", ""},
          {"0103", " Unknown heading", ""},
          {"0103.1000", ". Pure-bred", ""},
          {"0104", "Unknown heading", ""},
          {"0104.1000", "   . Sheep", ""}},
         6, false},
        {"the cut to 80 characters comes before the stripping and counts characters, not bytes",
         "[{\"code\": \"5208\", \"description\": \"Unknown heading\", \"subCodes\": [{\"code\": \"5208.1100\", "
         "\"description\": \"     " + std::string(80, 'a') + ". x\"}]},"
         "{\"code\": \"5209\", \"description\": \"Unknown heading\", \"subCodes\": [{\"code\": \"5209.1100\", "
         "\"description\": \"" + [] { std::string s; for (int i = 0; i < 85; ++i) s += "\\u00e9"; return s; }() + "\"}]}]",
         {{"5208", "A" + std::string(74, 'a'), ""},
          {"5208.1100", "     " + std::string(80, 'a') + ". x", ""},
          {"5209", [] { std::string s = "\xC3\x89"; for (int i = 1; i < 80; ++i) s += "\xC3\xA9"; return s; }(), ""},
          {"5209.1100", [] { std::string s; for (int i = 0; i < 85; ++i) s += "\xC3\xA9"; return s; }(), ""}},
         4, false},
        {"heading without code writes its sub-codes; a sub-code without description is skipped",
         R"([{"description": "COTTON", "subCodes": [{"code": "5201.0000", "description": "Cotton, not carded"},
                                                   {"code": "5202.1000"},
                                                   {"code": "5203.0000", "description": "Cotton, carded or combed", "uom": "KG"}]},
             {"code": "", "description": "Empty code", "subCodes": {}}])",
         {{"5201.0000", "Cotton, not carded", ""}, {"5203.0000", "Cotton, carded or combed", ""}},
         2, false},
        {"flat records under the authority's and the simpler names",
         R"([{"hS_CODE": "", "code": "8432.1010", "description": "CHISEL PLOUGHS"},
             {"hs_code": "0304.7400", "Description": "HAKE", "UoM": "KG"},
             {"hsCode": "5904.9000", "description": "LINOLEUM", "uom": "Square Metre", "UoM": "ignored"},
             {"code": "2523.2900", "description": "", "Description": "Portland cement"},
             {"code": "9999.0000"},
             {"code": 1006.2, "description": 7}])",
         {{"0304.7400", "HAKE", "KG"},
          {"1006.2", "7", ""},
          {"2523.2900", "Portland cement", ""},
          {"5904.9000", "LINOLEUM", "Square Metre"},
          {"8432.1010", "CHISEL PLOUGHS", ""}},
         5, false},
        {"a code twice: the later one stands, both are counted",
         R"([{"code": "2201.1020", "description": "First"}, {"code": "2201.1020", "description": "Aerated waters", "uom": "Litre"}])",
         {{"2201.1020", "Aerated waters", "Litre"}},
         2, false},
        {"members that are not read are passed over, however deep",
         R"([{"matches": {"a": [1, {"subCodes": [5]}], "b": []}, "code": "0409", "description": "HONEY",
              "subCodes": [{"code": "0409.0000", "notes": [[{}], {"x": null}], "description": "Natural honey"},
                           {"code": "0409.1000", "description": {}},
                           {"code": {}, "description": "No code"}]},
             {"code": [], "description": "A list that is empty is no code"}])",
         {{"0409", "HONEY", ""}, {"0409.0000", "Natural honey", ""}},
         2, false},
        {"empty list, empty object and empty text give nothing and log nothing", "[]", {}, -1, false},
        {"empty object", "{}", {}, -1, false},
        {"empty text", "\"\"", {}, -1, false},
        {"zero bytes are not JSON", "", {}, -1, true},
        {"not JSON", "[{\"code\": ", {}, -1, true},
        {"not UTF-8", "[{\"code\": \"0101\", \"description\": \"\xff\xfe\"}]", {}, -1, true},
        {"an element that is no object fails the whole file",
         R"([{"code": "0101.2100", "description": "Pure-bred horses"}, 5])", {}, -1, true},
        {"a non-empty object at the top fails", R"({"code": "0101"})", {}, -1, true},
        {"null at the top fails", "null", {}, -1, true},
        {"a number at the top fails", "12", {}, -1, true},
        {"a sub-code that is a list fails", R"([{"code": "0101", "description": "Horses", "subCodes": [[]]}])", {}, -1,
         true},
        {"a heading code that is an object cannot be stored",
         R"([{"code": {"x": 1}, "description": "Horses", "subCodes": []}])", {}, -1, true},
        {"subCodes that is not a list fails", R"([{"code": "0101", "description": "Horses", "subCodes": "abc"}])", {}, -1,
         true},
        {"subCodes null fails", R"([{"code": "0101", "description": "Horses", "subCodes": null}])", {}, -1, true},
        {"a heading description that is not text fails",
         R"([{"code": "0101", "description": null, "subCodes": []}])", {}, -1, true},
        {"a first sub-code description that is not text fails the repair",
         R"([{"code": "0101", "description": "Unknown heading", "subCodes": [{"code": "0101.2100", "description": 5}]}])",
         {}, -1, true},
        {"a file that cannot be walked keeps nothing, also after a row that cannot be stored",
         R"([{"code": "0401.1000", "description": "Milk"}, {"code": "0401.2000", "description": [1]},
             {"code": "0401.4000", "description": "Milk, fat above 6%"}, "not an object"])",
         {}, -1, true},
        {"a value that cannot be stored stops the write at its row; the rows before it stay",
         R"([{"code": "0401", "description": "MILK", "subCodes": [
               {"code": "0401.1000", "description": "Milk, fat not above 1%"},
               {"code": "0401.2000", "description": ["a list"]},
               {"code": "0401.4000", "description": "Milk, fat above 6%"}]}])",
         {{"0401", "MILK", ""}, {"0401.1000", "Milk, fat not above 1%", ""}},
         -1, true},
    };
    // Shapes that fail the walk keep no rows at all. A value that fails only when stored stops at
    // its row, keeping the rows before it and writing no info line.
    return cases;
}

TEST_F(HsCodeFileTest, EveryShapeOfTheFileLoadsAsItShould) {
    // Each case first empties the table through a separate connection, closed at the end of the
    // inner block before the store loads. The error line is expected exactly when the case says
    // so.
    for (const LoadCase& c : load_cases()) {
        SCOPED_TRACE(c.name);
        {
            RawDb raw(db_file());
            raw.exec("DELETE FROM hs_codes");
        }
        write_file(hs_file(), c.file);
        LogCapture log;
        store_->seed_data();
        EXPECT_EQ(table(), c.rows);
        if (c.loaded >= 0) {
            EXPECT_TRUE(log.contains(log::Level::Info, "Loaded " + std::to_string(c.loaded) + " HS code entries from file"));
        } else {
            // Failing and empty files must not produce even part of the info line, at any level.
            EXPECT_FALSE(log.any_contains("HS code entries from file"));
        }
        EXPECT_EQ(log.contains(log::Level::Error, "Failed to load HS codes from file: "), c.error);
    }
}

// Uses the last case, whose first two rows were written before the failing one. Closing the store
// right away, with no further write, still leaves them, so the loader commits them itself.
TEST_F(HsCodeFileTest, KeptRowsOfAFailedWriteAreCommitted) {
    write_file(hs_file(), load_cases().back().file);
    store_->seed_data();
    store_.reset();  // the process ends without another commit
    EXPECT_EQ(table(), load_cases().back().rows);
}

// No file is written here, so loading finds none. The stored row stays as it was, and seed_data
// logs nothing at all.
TEST_F(HsCodeFileTest, NoFileChangesNothingAndLogsNothing) {
    {
        RawDb raw(db_file());
        raw.exec("INSERT INTO hs_codes VALUES ('0101.2100', 'Synced', '')");
    }
    LogCapture log;
    store_->seed_data();
    EXPECT_EQ(table(), (Rows{{"0101.2100", "Synced", ""}}));
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(HsCodeFileTest, ByteOrderMarkIsSkippedAndTheFileOverridesStoredCodesButDeletesNone) {
    {
        RawDb raw(db_file());
        raw.exec("INSERT INTO hs_codes VALUES ('0101.2100', 'From the sync', 'X'), ('9999.9999', 'Only stored', '')");
    }
    // The file starts with a UTF-8 byte order mark and uses the "hS_CODE" key.
    write_file(hs_file(), "\xEF\xBB\xBF[{\"hS_CODE\": \"0101.2100\", \"description\": \"Pure-bred breeding horses\"}]");
    store_->seed_data();
    // The file's entry replaces the stored description and clears its uom. The code found only in
    // the table is kept, so loading adds and overwrites but never deletes.
    EXPECT_EQ(table(), (Rows{{"0101.2100", "Pure-bred breeding horses", ""}, {"9999.9999", "Only stored", ""}}));
}

// The file installed with the program.
TEST_F(HsCodeFileTest, ShippedFileLoadsWithTheAuthoritysCodes) {
    // Reads the data file from the source tree and loads it the same way as the cases above.
    const std::string shipped = read_file(fs::path(QUORVEX_SOURCE_DIR) / "data" / "hs_codes.json");
    write_file(hs_file(), shipped);
    LogCapture log;
    store_->seed_data();
    EXPECT_FALSE(log.contains(log::Level::Error, "HS codes"));

    const auto rows = table();
    // Every loaded code is either a four-digit heading or four digits, a dot and four digits; has
    // a description; and is no longer the unrepaired placeholder. The listed codes and two-digit
    // chapters must all be present.
    EXPECT_GE(rows.size(), 400u);
    std::set<std::string> codes;
    std::set<std::string> chapters;
    for (const auto& row : rows) {
        const std::string& code = row[0];
        codes.insert(code);
        const bool heading = code.size() == 4;
        const bool sub_code = code.size() == 9 && code[4] == '.';
        EXPECT_TRUE(heading || sub_code) << code;
        for (std::size_t i = 0; i < code.size(); ++i) {
            // Position 4 is the dot in a sub-code and does not exist in a heading, so it is
            // skipped in the digit check.
            if (i != 4) {
                EXPECT_TRUE(std::isdigit(static_cast<unsigned char>(code[i]))) << code;
            }
        }
        EXPECT_FALSE(row[1].empty()) << code;
        EXPECT_NE(row[1], "Unknown heading") << code;
        chapters.insert(code.substr(0, 2));
    }
    for (const char* code : {"0101.2100", "0304.7400", "8432.1010", "5904.9000", "3304.1000", "4819.1000", "2523.2900",
                             "2829.1100", "0402.1000", "0401.1000", "5203.0000", "2402.2000", "2716.0000", "2710.1210",
                             "2711.2100", "3305.1000", "1006.2000", "2201.1020", "3104.2000"}) {
        EXPECT_TRUE(codes.count(code)) << code;
    }
    for (const char* chapter : {"04", "10", "22", "24", "25", "27", "28", "30", "33", "38", "39", "48", "52", "61", "62",
                                "63", "72", "73", "84", "85", "87"}) {
        EXPECT_TRUE(chapters.count(chapter)) << chapter;
    }
}

}  // namespace
}  // namespace quorvex::test
