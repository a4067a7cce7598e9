// The invoice history: saving with its JSON texts, the listing filters, fetching and deleting.

#include <sqlite3.h>

#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>

#include "core/database/query_fixture.h"

namespace quorvex::test {
namespace {

using database::DatabaseError;
using database::HistoryRow;
using log::Level;

// Builds a response that covers nesting, escaped non-ASCII text, a character outside the basic
// plane, floats of several sizes, a whole float, an int, a bool and null. The first test compares
// the exact text each one is stored as.
json::Value sample_response() {
    json::Value response;
    response["validationResponse"] = {{"statusCode", "00"},
                                      {"status", "Valid"},
                                      {"error", ""},
                                      {"invoiceStatuses", {{{"itemSNo", "1"}, {"statusCode", "00"}}}}};
    response["invoiceNumber"] = "7000007DI1747119701593";
    response["buyerBusinessName"] = "Zo\u00eb A\u011fa Traders \U0001F600";
    response["total"] = 1500.5;
    response["qty"] = 2.0;
    response["rate"] = 0.18;
    response["tiny"] = 1e-05;
    response["big"] = 1e16;
    response["count"] = 3;
    response["ok"] = true;
    response["none"] = nullptr;
    return response;
}

// One item in an array. 1.0 and 100000.0 are floats but discount is the int 0, so the stored text
// must keep ".0" on the first two and leave the last as "0".
json::Value sample_items() {
    json::Value item;
    item["hsCode"] = "0101.2100";
    item["productDescription"] = "Caf\u00e9 \u00fcber \u062e";
    item["quantity"] = 1.0;
    item["valueSalesExcludingST"] = 100000.0;
    item["salesTaxApplicable"] = 18000.0;
    item["discount"] = 0;
    return json::Value::array({item});
}

class HistoryTest : public QueryTest {
protected:
    // Saves a row with fbr "F-" + ref, buyer "Buyer " + ref, total 10, an empty object as response
    // and an empty array as items. That is why later snapshots show "F-R" and "{}".
    std::int64_t save(const std::string& ref, const std::string& status = "SUCCESS") {
        return store().save_history(ref, "F-" + ref, "Buyer " + ref, 10, status, json::Value::object(),
                                    json::Value::array());
    }
};

TEST_F(HistoryTest, StoresResponseAndItemsInThePythonJsonFormByteForByte) {
    // Passes all fourteen arguments: po number, note, branch 1, user 3, tax period, scenario and
    // invoice type after the JSON values.
    const std::int64_t id =
        store().save_history("INV-1", "7000007DI1747119701593", "Zoë Ağa", 118000, "SUCCESS", sample_response(),
                             sample_items(), "PO-9", "note ✓", 1, 3, "202405", "SN001", "Sale Invoice");
    const auto stored = raw().rows("SELECT json_response, items_json, typeof(total_amt), total_amt FROM history "
                                   "WHERE id=" + std::to_string(id));
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0][0],
              R"({"validationResponse": {"statusCode": "00", "status": "Valid", "error": "", "invoiceStatuses": )"
              R"([{"itemSNo": "1", "statusCode": "00"}]}, "invoiceNumber": "7000007DI1747119701593", )"
              R"("buyerBusinessName": "Zo\u00eb A\u011fa Traders \ud83d\ude00", "total": 1500.5, "qty": 2.0, )"
              R"("rate": 0.18, "tiny": 1e-05, "big": 1e+16, "count": 3, "ok": true, "none": null})");
    EXPECT_EQ(stored[0][1],
              R"([{"hsCode": "0101.2100", "productDescription": "Caf\u00e9 \u00fcber \u062e", "quantity": 1.0, )"
              R"("valueSalesExcludingST": 100000.0, "salesTaxApplicable": 18000.0, "discount": 0}])");
    // The int 118000 goes in as a total and comes out with SQLite type real.
    EXPECT_EQ(stored[0][2], "real");  // a whole total is stored as a real number
    // Parsing the stored text gives back a value equal to the one saved.
    EXPECT_EQ(json::loads(stored[0][0]), sample_response());

    const auto row = store().get_history_item(id);
    ASSERT_TRUE(row);
    // The timestamp is filled in by the store, so only its format is checked.
    EXPECT_TRUE(row->timestamp && is_timestamp(*row->timestamp));
    EXPECT_EQ(row->ref_no, "INV-1");
    EXPECT_EQ(row->fbr_no, "7000007DI1747119701593");
    EXPECT_EQ(row->buyer, "Zoë Ağa");
    EXPECT_EQ(row->total_amt, 118000.0);
    EXPECT_EQ(row->status, "SUCCESS");
    EXPECT_EQ(row->json_response, stored[0][0]);
    EXPECT_EQ(row->items_json, stored[0][1]);
    EXPECT_EQ(row->po_number, "PO-9");
    EXPECT_EQ(row->custom_note, "note ✓");
    EXPECT_EQ(row->branch_id, 1);
    EXPECT_EQ(row->user_id, 3);
    EXPECT_EQ(row->tax_period, "202405");
    EXPECT_EQ(row->scenario_id, "SN001");
    EXPECT_EQ(row->invoice_type, "Sale Invoice");
}

TEST_F(HistoryTest, ARejectedInvoiceSavedWithNineValuesTakesTheDefaults) {
    LogCapture log;
    // Nine arguments: the po number and note are passed as "", and everything after them takes its
    // default.
    const std::int64_t id =
        store().save_history("INV-2", "FAILED", "B", 5.25, "FAILED", sample_response(), sample_items(), "", "");
    EXPECT_TRUE(log.contains(Level::Info, "History saved: INV-2 - FAILED"));
    const auto row = store().get_history_item(id);
    ASSERT_TRUE(row);
    EXPECT_EQ(row->branch_id, 1);
    EXPECT_EQ(row->user_id, 1);
    EXPECT_EQ(row->tax_period, "");
    EXPECT_EQ(row->scenario_id, "");
    EXPECT_EQ(row->invoice_type, "Sale Invoice");
}

// Each bad call must throw before any insert. An array as response or an object as items throws
// invalid_argument, a NaN throws domain_error, and bytes that are not UTF-8 throw
// invalid_argument. The zero count shows none of them left a row.
TEST_F(HistoryTest, ValuesWithoutAJsonFormFailBeforeAnythingIsWritten) {
    json::Value nan_items = sample_items();
    nan_items[0]["quantity"] = std::numeric_limits<double>::quiet_NaN();
    json::Value bad_text = sample_response();
    bad_text["buyerBusinessName"] = std::string("\xff\xfe");
    EXPECT_THROW(store().save_history("R", "F", "B", 1, "SUCCESS", json::Value::array(), json::Value::array()),
                 std::invalid_argument);
    EXPECT_THROW(store().save_history("R", "F", "B", 1, "SUCCESS", json::Value::object(), json::Value::object()),
                 std::invalid_argument);
    EXPECT_THROW(store().save_history("R", "F", "B", 1, "SUCCESS", sample_response(), nan_items), std::domain_error);
    EXPECT_THROW(store().save_history("R", "F", "B", 1, "SUCCESS", bad_text, sample_items()), std::invalid_argument);
    EXPECT_EQ(count("history"), 0);
}

TEST_F(HistoryTest, FailedInsertPassesTheErrorAndLeavesNothingForALaterCommit) {
    // The trigger aborts every insert, so save_history fails inside SQLite and must report it as
    // DatabaseError.
    raw().exec("CREATE TRIGGER refuse BEFORE INSERT ON history BEGIN SELECT RAISE(ABORT, 'refused'); END");
    EXPECT_THROW(save("R1"), DatabaseError);
    raw().exec("DROP TRIGGER refuse");
    // A successful write after the failure; if the failed insert were still pending, it would be
    // committed here. The zero count shows it was not.
    store().save_setting("pos_id", "2");
    EXPECT_EQ(count("history"), 0);
}

// Rows with known timestamps, so the filters can be checked one by one.
class HistoryFilterTest : public HistoryTest {
protected:
    // Rows 1 and 2 sit at the first and last second of one day. Row 4 has empty text fields, row 5
    // has a timestamp that is not a date, and row 5's buyer is row 1's in lower case. Users and
    // branches are split between 1 and 2.
    void SetUp() override {
        HistoryTest::SetUp();
        raw().exec(
            "INSERT INTO history (id, timestamp, ref_no, fbr_no, buyer, total_amt, status, user_id, branch_id) VALUES "
            "(1, '2024-03-01 00:00:00', 'INV-ABC-001', 'FBR100', 'Alpha Traders', 1, 'SUCCESS', 1, 1),"
            "(2, '2024-03-01 23:59:59', 'INV-ABC-002', 'FAILED', 'Beta 50% Off', 1, 'FAILED', 2, 1),"
            "(3, '2024-03-02 10:00:00', 'INV_X-003', 'DRAFT', 'Çelik Ünal', 1, 'DRAFT', 2, 2),"
            "(4, '2024-03-03 12:00:00', '', '', '', 1, '', 1, 2),"
            "(5, 'not a date', 'INV-ABC-005', 'FBR500', 'alpha traders', 1, 'SUCCESS', 1, 1)");
    }
};

// Results come newest id first. The search covers ref_no, fbr_no and buyer: "50%" finds row 5 only
// through "FBR500", and "ALPHA" only through the buyer. "All" switches the status filter off only
// in that exact case, while "" is a real status (row 4). "_" needs at least one character, so the
// all-empty row 4 drops out. A "to" date includes its whole day, up to row 2's last second. A
// non-date timestamp falls outside any date range. User 0 and branch 0 mean no filter.
TEST_F(HistoryFilterTest, EachFilterAndTheirCombination) {
    using Ids = std::vector<std::int64_t>;
    using Text = std::optional<std::string>;
    using Number = std::optional<std::int64_t>;
    struct Case {
        const char* what;
        std::string search;
        std::string status;
        Text from;
        Text to;
        Number user;
        Number branch;
        Ids expected;
    };
    const Case cases[] = {
        {"no filter", "", "All", {}, {}, {}, {}, {5, 4, 3, 2, 1}},
        {"empty status is a status", "", "", {}, {}, {}, {}, {4}},
        {"'all' is not All", "", "all", {}, {}, {}, {}, {}},
        {"exact status", "", "SUCCESS", {}, {}, {}, {}, {5, 1}},
        {"ASCII letters in any case", "abc", "All", {}, {}, {}, {}, {5, 2, 1}},
        {"buyer in lower case", "ALPHA", "All", {}, {}, {}, {}, {5, 1}},
        {"other letters exactly", "çelik", "All", {}, {}, {}, {}, {}},
        {"unicode name", "Çelik", "All", {}, {}, {}, {}, {3}},
        {"% is a wildcard", "%", "All", {}, {}, {}, {}, {5, 4, 3, 2, 1}},
        {"_ is any one character", "_", "All", {}, {}, {}, {}, {5, 3, 2, 1}},
        {"50% also finds FBR500", "50%", "All", {}, {}, {}, {}, {5, 2}},
        {"INV_ABC matches INV-ABC", "INV_ABC", "All", {}, {}, {}, {}, {5, 2, 1}},
        {"quotes are text", "' OR 1=1 --", "All", {}, {}, {}, {}, {}},
        {"one day, both ends included", "", "All", "2024-03-01", "2024-03-01", {}, {}, {2, 1}},
        {"from a day; no date is out", "", "All", "2024-03-02", {}, {}, {}, {4, 3}},
        {"empty dates filter nothing", "", "All", "", "", {}, {}, {5, 4, 3, 2, 1}},
        {"user", "", "All", {}, {}, 2, {}, {3, 2}},
        {"user 0 is none", "", "All", {}, {}, 0, {}, {5, 4, 3, 2, 1}},
        {"branch", "", "All", {}, {}, {}, 2, {4, 3}},
        {"branch 0 is none", "", "All", {}, {}, {}, 0, {5, 4, 3, 2, 1}},
        {"all together", "abc", "SUCCESS", {}, "2024-03-01", 1, 1, {1}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ids_of(store().get_history(c.search, c.status, c.from, c.to, c.user, c.branch)), c.expected) << c.what;
    }
}

// An empty id list gives no rows. Repeats collapse to one row, rows come back in ascending id, and
// unknown or negative ids are skipped.
TEST_F(HistoryFilterTest, FetchingByIdsGivesEachRowOnceInAscendingOrder) {
    EXPECT_TRUE(store().get_history_by_ids({}).empty());
    EXPECT_EQ(ids_of(store().get_history_by_ids({5, 3, 5})), (std::vector<std::int64_t>{3, 5}));
    EXPECT_EQ(ids_of(store().get_history_by_ids({42, 1, -7})), (std::vector<std::int64_t>{1}));
    EXPECT_EQ(store().get_history_item(42), std::nullopt);
}

TEST_F(HistoryTest, ALongListOfIdsIsSplitBelowTheVariableLimit) {
    std::vector<std::int64_t> saved;
    for (int i = 0; i < 25; ++i) saved.push_back(save("R" + std::to_string(i)));
    // Lowers SQLite's bound-parameter limit on the store's connection to 7. The 31 ids asked for
    // (25 reversed, 5 repeats and 9999) can then only be fetched in several batches, which must
    // merge into the 25 saved ids, once each, ascending.
    sqlite3_limit(store().conn().handle(), SQLITE_LIMIT_VARIABLE_NUMBER, 7);
    std::vector<std::int64_t> asked(saved.rbegin(), saved.rend());
    asked.insert(asked.end(), saved.begin(), saved.begin() + 5);  // some twice
    asked.push_back(9999);
    EXPECT_EQ(ids_of(store().get_history_by_ids(asked)), saved);
}

// Two rows may share a ref. Deleting writes its log line even for an id that doesn't exist, and
// doesn't throw. The final count of 2 is first plus NEXT.
TEST_F(HistoryTest, DeletingIsFinalAndIdsAreNeverReused) {
    const std::int64_t first = save("SAME");
    const std::int64_t second = save("SAME");
    EXPECT_NE(first, second);
    LogCapture log;
    store().delete_history_item(second);
    EXPECT_TRUE(log.contains(Level::Info, "History deleted: ID " + std::to_string(second)));
    EXPECT_EQ(store().get_history_item(second), std::nullopt);
    EXPECT_GT(save("NEXT"), second);
    EXPECT_NO_THROW(store().delete_history_item(9999));
    EXPECT_TRUE(log.contains(Level::Info, "History deleted: ID 9999"));
    EXPECT_EQ(count("history"), 2);
}

// The status is always written. fbr_no and json_response change only when the number is a
// non-empty text and the response is a non-empty object. So the empty object in the first call
// leaves "F-R" and "{}" in place, as do a missing number and an empty one. Only the fourth call
// stores both.
TEST_F(HistoryTest, StatusUpdateStoresNumberAndResponseOnlyWhenBothAreGiven) {
    const std::int64_t id = save("R", "FAILED");
    const auto snapshot = [&] {
        return raw().rows("SELECT status, fbr_no, json_response FROM history WHERE id=" + std::to_string(id))[0];
    };
    store().update_history_status(id, "DRAFT", "NEW-1", json::Value::object());
    EXPECT_EQ(snapshot(), (std::vector<std::string>{"DRAFT", "F-R", "{}"}));
    store().update_history_status(id, "PENDING", std::nullopt, sample_response());
    EXPECT_EQ(snapshot(), (std::vector<std::string>{"PENDING", "F-R", "{}"}));
    store().update_history_status(id, "SUCCESS", "", sample_response());
    EXPECT_EQ(snapshot()[1], "F-R");
    store().update_history_status(id, "SUCCESS", "7000-9", json::Value{{"invoiceNumber", "7000-9"}, {"x", 0.5}});
    EXPECT_EQ(snapshot(), (std::vector<std::string>{"SUCCESS", "7000-9", R"({"invoiceNumber": "7000-9", "x": 0.5})"}));
    // An array response throws invalid_argument before anything is written, so the status is still
    // SUCCESS.
    EXPECT_THROW(store().update_history_status(id, "X", "N", json::Value::array({1})), std::invalid_argument);
    EXPECT_EQ(snapshot()[0], "SUCCESS");
    // A missing id with only a status neither throws nor needs the optional arguments.
    EXPECT_NO_THROW(store().update_history_status(9999, "X"));
}

}  // namespace
}  // namespace quorvex::test
