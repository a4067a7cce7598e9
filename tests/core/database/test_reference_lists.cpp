// The authority's reference lists: provinces and units replaced whole, HS codes inserted or
// replaced, and nothing of a failed save left behind.

#include <functional>
#include <stdexcept>
#include <string>

#include "core/database/query_fixture.h"

namespace quorvex::test {
namespace {

using database::DatabaseError;
using database::DatabaseManager;
using log::Level;

// Provinces and units share their rules; each case runs for both.
struct ReplacedList {
    // Table name, also used as the test-name suffix and in failure output.
    const char* table;
    // JSON keys the save reads the code and the name from.
    const char* code_key;
    const char* name_key;
    // Noun the save logs after "Saved N ".
    const char* log_word;
    // Wraps the matching DatabaseManager save so one test body can call either.
    std::function<void(DatabaseManager&, const json::Value&)> save;
    std::string select;  // the stored (code, name) pairs in id order
};

// One entry per list; the suite runs each test once for each entry.
const ReplacedList kLists[] = {
    {"provinces", "stateProvinceCode", "stateProvinceDesc", "provinces",
     [](DatabaseManager& store, const json::Value& list) { store.save_provinces(list); },
     "SELECT id, code, name FROM provinces ORDER BY id"},
    {"uom_codes", "uoM_ID", "description", "UOM codes",
     [](DatabaseManager& store, const json::Value& list) { store.save_uom_codes(list); },
     "SELECT id, uom_id, description FROM uom_codes ORDER BY id"},
};

// Lets googletest print a parameter as its table name instead of its raw bytes.
void PrintTo(const ReplacedList& list, std::ostream* out) { *out << list.table; }

class ReferenceListTest : public QueryTest, public ::testing::WithParamInterface<ReplacedList> {
protected:
    // Builds one record; passing kAbsent leaves that key out entirely, so a missing key is tested
    // apart from a null or false value.
    json::Value record(json::Value code, json::Value name) {
        json::Value out = json::Value::object();
        if (!code.is_discarded()) out[GetParam().code_key] = std::move(code);
        if (!name.is_discarded()) out[GetParam().name_key] = std::move(name);
        return out;
    }
    std::vector<std::vector<std::string>> stored() { return raw().rows(GetParam().select); }
};

// The discarded kind serves only as record()'s marker for a key to omit.
const json::Value kAbsent = json::Value(json::Value::value_t::discarded);

TEST_P(ReferenceListTest, ReplacesTheTableWithTheUsableRecordsInListOrder) {
    const ReplacedList& list = GetParam();
    // This earlier row takes id 1; the expected rows below start at id 1 again, so it is removed
    // rather than kept beside the new ones.
    list.save(store(), json::Value::array({record(9, "OLD")}));
    // Only three of these ten are stored; missing, zero, null and false codes, and empty, missing
    // or list names, are dropped.
    json::Value records = json::Value::array({
        record(7, "SINDH"),
        record(kAbsent, "NO CODE"),
        record(0, "ZERO CODE"),
        record(nullptr, "NULL CODE"),
        record(false, "FALSE CODE"),
        record(3, ""),
        record(4, kAbsent),
        record(5, json::Value::array()),
        record("8", "KHYBER PAKHTUNKHWA"),  // stored as received; the integer column makes it 8
        record(2, "BALOCHISTAN ✓"),
    });
    records.back()["ignored"] = "extra keys are ignored";
    LogCapture log;
    list.save(store(), records);
    // Stored rows keep list order, codes 7, 8, 2, with ids 1 to 3.
    EXPECT_EQ(stored(), (std::vector<std::vector<std::string>>{
                            {"1", "7", "SINDH"}, {"2", "8", "KHYBER PAKHTUNKHWA"}, {"3", "2", "BALOCHISTAN ✓"}}));
    // The logged count is the ten records received, not the three stored.
    EXPECT_TRUE(log.contains(Level::Info, std::string("Saved 10 ") + list.log_word));

    log.clear();
    // An empty list clears the table instead of being refused.
    list.save(store(), json::Value::array());
    EXPECT_TRUE(stored().empty());
    EXPECT_TRUE(log.contains(Level::Info, std::string("Saved 0 ") + list.log_word));
}

TEST_P(ReferenceListTest, ANonListIsRefusedBeforeAnythingChanges) {
    const ReplacedList& list = GetParam();
    list.save(store(), json::Value::array({record(1, "KEPT")}));
    // An object, a string that reads like a list, null and a number are each refused; the string
    // shows that text is not parsed as JSON.
    for (const json::Value& value : {json::Value::object(), json::Value("[]"), json::Value(nullptr), json::Value(3)}) {
        EXPECT_THROW(list.save(store(), value), std::invalid_argument) << value.dump();
    }
    // The row saved before the refusals is unchanged, so no refusal deleted anything first.
    EXPECT_EQ(stored(), (std::vector<std::vector<std::string>>{{"1", "1", "KEPT"}}));
}

TEST_P(ReferenceListTest, AFailurePartWayLeavesTheStoredListAsItWas) {
    const ReplacedList& list = GetParam();
    list.save(store(), json::Value::array({record(1, "KEPT"), record(2, "ALSO KEPT")}));
    const auto before = stored();
    // Both lists start with a usable record, so each failure comes after one record has been
    // written.
    const json::Value not_object = json::Value::array({record(3, "NEW"), json::Value("text")});
    const json::Value not_storable = json::Value::array({record(3, "NEW"), record(json::Value::array({1}), "LIST")});
    // A non-object element is refused with invalid_argument; an array code reaches the database
    // and fails there as DatabaseError.
    EXPECT_THROW(list.save(store(), not_object), std::invalid_argument);
    EXPECT_THROW(list.save(store(), not_storable), DatabaseError);
    store().save_setting("pos_id", "1");  // the next commit on the connection takes nothing with it
    EXPECT_EQ(stored(), before);
}

// Names each instance by its table, so failures read as provinces or uom_codes.
INSTANTIATE_TEST_SUITE_P(Lists, ReferenceListTest, ::testing::ValuesIn(kLists),
                         [](const auto& info) { return std::string(info.param.table); });

class ReferenceReadTest : public QueryTest {};

TEST_F(ReferenceReadTest, ProvincesAndUnitsReadBackInNameOrder) {
    // Provinces start empty while units hold the seeded defaults.
    EXPECT_TRUE(store().get_provinces().empty());
    EXPECT_FALSE(store().get_uom_codes().empty());  // seeded defaults
    store().save_provinces(json::Value::parse(R"([{"stateProvinceCode": 7, "stateProvinceDesc": "SINDH"},
        {"stateProvinceCode": 2, "stateProvinceDesc": "BALOCHISTAN"}, {"stateProvinceCode": 8, "stateProvinceDesc": "PUNJAB"}])"));
    // Saved as ids 1, 2, 3 in list order, then read back sorted by name: BALOCHISTAN (id 2, code
    // 2), PUNJAB, SINDH.
    const auto provinces = store().get_provinces();
    ASSERT_EQ(provinces.size(), 3u);
    EXPECT_EQ(provinces[0].id, 2);
    EXPECT_EQ(provinces[0].code, 2);
    EXPECT_EQ(provinces[0].name, "BALOCHISTAN");
    EXPECT_EQ(provinces[2].name, "SINDH");

    store().save_uom_codes(json::Value::parse(R"([{"uoM_ID": 13, "description": "KG"},
        {"uoM_ID": 77, "description": "Bill of lading"}, {"uoM_ID": 69, "description": "Numbers, pieces, units"}])"));
    // Stored as KG id 1, Bill of lading id 2, Numbers id 3; sorted by name, "Bill" precedes "KG"
    // precedes "Numbers", so the last entry has id 3.
    const auto units = store().get_uom_codes();
    ASSERT_EQ(units.size(), 3u);
    EXPECT_EQ(units[0].description, "Bill of lading");
    EXPECT_EQ(units[0].uom_id, 77);
    EXPECT_EQ(units[1].description, "KG");
    EXPECT_EQ(units[2].id, 3);

    // The empty replace also removes the seeded defaults.
    store().save_uom_codes(json::Value::array());
    EXPECT_TRUE(store().get_uom_codes().empty());
}

class HsCodeSaveTest : public QueryTest {};

TEST_F(HsCodeSaveTest, InsertsOrReplacesTheUsableCodesAndKeepsTheOthers) {
    // Two rows present before the save: the list names one of them and never mentions the other.
    raw().exec("INSERT INTO hs_codes VALUES ('0101.2100', 'From the file', 'KG'), ('0201.1000', 'Untouched', 'KG')");
    const json::Value list = json::Value::parse(R"([
        {"hS_CODE": "0101.2100", "description": "First description"},
        {"hS_CODE": "8471.3010", "description": "Laptops"},
        {"hS_CODE": "", "description": "no code"},
        {"hS_CODE": "1234.5678"},
        {"description": "no code key"},
        {"hS_CODE": "0101.2100", "description": "Later description wins", "uom": "ignored"}])");
    LogCapture log;
    // Three records have both a code and a description; 0101.2100 is counted twice and its later
    // description wins. The replaced row's 'KG' uom becomes empty, while the unnamed row keeps its
    // own.
    EXPECT_EQ(store().save_hs_codes(list), 3);
    EXPECT_TRUE(log.contains(Level::Info, "Saved 3 HS codes"));
    EXPECT_EQ(raw().rows("SELECT * FROM hs_codes ORDER BY code"),
              (std::vector<std::vector<std::string>>{{"0101.2100", "Later description wins", ""},
                                                     {"0201.1000", "Untouched", "KG"},
                                                     {"8471.3010", "Laptops", ""}}));
}

TEST_F(HsCodeSaveTest, NothingUsableWritesNothingAndABadRecordFailsBeforeAnyWrite) {
    LogCapture log;
    EXPECT_EQ(store().save_hs_codes(json::Value::array()), 0);
    // Records missing either key are skipped, so nothing is written and no "Saved" line is logged.
    EXPECT_EQ(store().save_hs_codes(json::Value::parse(R"([{"hS_CODE": "1"}, {"description": "d"}, {}])")), 0);
    EXPECT_FALSE(log.any_contains("Saved"));
    EXPECT_THROW(store().save_hs_codes(json::Value::object()), std::invalid_argument);
    // The number follows a usable record, yet the whole call is refused before writing.
    EXPECT_THROW(store().save_hs_codes(json::Value::parse(R"([{"hS_CODE": "1111", "description": "d"}, 5])")),
                 std::invalid_argument);
    // A nested object as the code fails in the database after the first record was written.
    EXPECT_THROW(store().save_hs_codes(json::Value::parse(R"([{"hS_CODE": "1111", "description": "d"},
        {"hS_CODE": {"nested": 1}, "description": "d"}])")),
                 DatabaseError);
    store().save_setting("pos_id", "1");
    // After the next commit the table is still empty, so neither failing call left its first
    // record behind.
    EXPECT_EQ(count("hs_codes"), 0);
}

}  // namespace
}  // namespace quorvex::test
