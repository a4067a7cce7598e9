// Product barcodes: single mappings, the uniqueness failure, the search, and the CSV-row import
// with its counts.

#include <sqlite3.h>

#include <string>

#include "core/database/query_fixture.h"

namespace quorvex::test {
namespace {

using database::BarcodeCsvRow;
using database::DatabaseError;
using database::IntegrityError;
using database::ProductBarcodeRow;
using log::Level;

// The unit stored when a mapping is added without one, and the one the import uses for a missing
// or empty unit.
constexpr const char* kDefaultUom = "Numbers, pieces, units";

class BarcodeTest : public QueryTest {
protected:
    // Every column comes back as text, ordered by id, so comparing with an earlier copy catches
    // any change to any row.
    std::vector<std::vector<std::string>> table() {
        return raw().rows("SELECT id, barcode, hs_code, description, price, uom FROM product_barcodes ORDER BY id");
    }
    std::vector<std::string> barcodes(const std::vector<ProductBarcodeRow>& rows) {
        std::vector<std::string> out;
        for (const auto& row : rows) out.push_back(row.barcode);
        return out;
    }
};

// With no price or unit given, the row gets 0.0 and the default unit, and the log line carries the
// new id. Lookup is exact and case-sensitive: spaces, a shorter barcode and "ABC-1" for "abc-1"
// all miss.
TEST_F(BarcodeTest, AddedMappingReadsBackWithTheDefaultPriceAndUnit) {
    LogCapture log;
    const std::int64_t id = store().add_product_barcode("8964000123456", "0101.2100", "Horse feed");
    EXPECT_TRUE(log.contains(Level::Info, "Product barcode added: 8964000123456 -> 0101.2100 (ID: " +
                                              std::to_string(id) + ")"));
    const auto row = store().get_product_barcode("8964000123456");
    ASSERT_TRUE(row);
    EXPECT_EQ(row->id, id);
    EXPECT_EQ(row->hs_code, "0101.2100");
    EXPECT_EQ(row->description, "Horse feed");
    EXPECT_EQ(row->price, 0.0);
    EXPECT_EQ(row->uom, kDefaultUom);
    EXPECT_TRUE(is_timestamp(raw().scalar("SELECT created_at FROM product_barcodes")));
    for (const char* other : {"8964000123456 ", " 8964000123456", "896400012345"}) {
        EXPECT_EQ(store().get_product_barcode(other), std::nullopt) << other;
    }
    store().add_product_barcode("abc-1", "1", "Lower", 1.5, "KG");
    EXPECT_EQ(store().get_product_barcode("ABC-1"), std::nullopt);  // case counts
}

// An empty string is a barcode like any other, so a second empty one fails as a duplicate. A
// failed add, or an update to another row's barcode, raises IntegrityError and logs nothing.
TEST_F(BarcodeTest, ABarcodeHeldByAnotherMappingFailsWithTheIntegrityError) {
    const std::int64_t first = store().add_product_barcode("111", "0101", "First", 10, "KG");
    const std::int64_t second = store().add_product_barcode("222", "0102", "Second", 20, "KG");
    store().add_product_barcode("", "0103", "Empty barcode is a barcode");
    const auto before = table();
    LogCapture log;
    EXPECT_THROW(store().add_product_barcode("111", "9999", "Again"), IntegrityError);
    EXPECT_THROW(store().add_product_barcode("", "9999", "Second empty"), IntegrityError);
    EXPECT_THROW(store().update_product_barcode(second, "111", "0102", "Second"), IntegrityError);
    EXPECT_TRUE(log.lines().empty());
    // A setting is written before the comparison, so that any change a failed write left on the
    // store's connection would be written along with it before the table is read again.
    store().save_setting("pos_id", "1");
    EXPECT_EQ(table(), before);

    // Keeping the row's own barcode passes the uniqueness rule. The unit is left out here, so it
    // falls back to the default even though the row held KG.
    store().update_product_barcode(first, "111", "0101.9", "First, changed", 12.75);
    EXPECT_EQ(table()[0], (std::vector<std::string>{std::to_string(first), "111", "0101.9", "First, changed", "12.75",
                                                    kDefaultUom}));
    // Any other failure is a database error but not the uniqueness one.
    store().close();
    // IntegrityError is caught first, so the check can tell a uniqueness failure apart from the
    // plain DatabaseError a closed store must raise.
    try {
        store().add_product_barcode("333", "1", "Closed");
        FAIL() << "no error";
    } catch (const IntegrityError&) {
        FAIL() << "a closed store is no uniqueness failure";
    } catch (const DatabaseError&) {
    }
}

// A missing id changes no row, yet the update and the delete both still log their line.
TEST_F(BarcodeTest, UpdateAndDeleteOfAMissingIdChangeNothingButLog) {
    store().add_product_barcode("111", "0101", "Kept");
    const auto before = table();
    LogCapture log;
    store().update_product_barcode(999, "999", "1", "x");
    store().delete_product_barcode(999);
    EXPECT_EQ(table(), before);
    EXPECT_TRUE(log.contains(Level::Info, "Product barcode updated: ID 999"));
    EXPECT_TRUE(log.contains(Level::Info, "Product barcode deleted: ID 999"));
    store().delete_product_barcode(std::stoll(before[0][0]));
    EXPECT_TRUE(table().empty());
}

// The listing sorts by bytes: "APPLE" before "Zebra", then "apple juice", with "Çay" last.
TEST_F(BarcodeTest, SearchAndListingOrderByDescription) {
    store().add_product_barcode("5000", "0101.2100", "Zebra stripes");
    store().add_product_barcode("ABC_1", "8471.3010", "apple juice");
    store().add_product_barcode("6000", "0201", "APPLE 100% pure");
    store().add_product_barcode("7000", "0301", "Çay leaves");
    EXPECT_EQ(barcodes(store().get_all_product_barcodes()), (std::vector<std::string>{"6000", "5000", "ABC_1", "7000"}));
    struct Case {
        const char* query;
        std::vector<std::string> expected;
    };
    // Each column is matched on its own, so "0%p" finds "APPLE 100% pure" but not 5000, whose 0s
    // and p sit in different columns. Case folding covers only ASCII letters, so "çay" misses.
    const Case cases[] = {
        {"", {"6000", "5000", "ABC_1", "7000"}},
        {"apple", {"6000", "ABC_1"}},  // A to Z in any case
        {"0101", {"5000"}},            // the HS code
        {"C_1", {"ABC_1"}},
        {"Z_bra", {"5000"}},  // "_" is any one character
        {"0%p", {"6000"}},                  // "%" any run
        {"çay", {}},
        {"Çay", {"7000"}},
    };
    for (const Case& c : cases) EXPECT_EQ(barcodes(store().search_product_barcodes(c.query)), c.expected) << c.query;

    // This adds 210 rows. The search stops at 200, ending at "gen 199" in description order, while
    // the listing has no limit and returns 4 + 210 = 214.
    raw().exec("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 209) "
               "INSERT INTO product_barcodes (barcode, description) SELECT 'G' || i, printf('gen %03d', i) FROM n");
    const auto many = store().search_product_barcodes("gen ");
    ASSERT_EQ(many.size(), 200u);
    EXPECT_EQ(many.back().description, "gen 199");
    EXPECT_EQ(store().get_all_product_barcodes().size(), 214u);
}

class BarcodeImportTest : public BarcodeTest {};

TEST_F(BarcodeImportTest, ImportsEachRowAndCountsAndExplainsTheFailedOnes) {
    const std::int64_t existing = store().add_product_barcode("111", "old", "Old", 1, "KG");
    raw().exec("UPDATE product_barcodes SET created_at='2020-01-01 00:00:00'");
    // Rows are numbered from 1. Fields are trimmed, including non-breaking and em spaces, and
    // unknown columns are ignored. A price may carry thousands separators: "1,200" gives 1200.0
    // and "12,345.50" gives 12345.5, but "1,20" is refused. The empty row and the blank barcode
    // count as missing barcodes.
    const std::vector<BarcodeCsvRow> rows = {
        {{"barcode", " 111 "}, {"hs_code", " 0101.2100 "}, {"description", " Horse feed "}, {"price", " 12.5 "},
         {"uom", " KG "}, {"extra", "ignored"}},
        {{"barcode", "  "}, {"hs_code", "0101"}},
        {{"barcode", "333"}, {"price", "1,200"}},
        {{"barcode", "444"}, {"price", "abc"}},
        {{"barcode", "555"}, {"price", ""}, {"uom", ""}},
        {{"barcode", "666"}, {"price", "-3"}, {"uom", "   "}},
        {{"barcode", "777"}, {"price", "1,20"}},
        {{"barcode", "ürün-ß\u00a0"}, {"description", "\u00a0Çay\u2003"}, {"price", "12,345.50"}},
        {{"barcode", "555"}, {"description", "later row wins"}},
        {},
    };
    LogCapture log;
    const auto result = store().import_product_barcodes_csv(rows);
    // Both 555 rows count as successes, so six successes leave five stored rows: 111, 333, 555,
    // 666 and ürün-ß.
    EXPECT_EQ(result.succeeded, 6);
    EXPECT_EQ(result.failed, 4);
    EXPECT_EQ(result.errors, (std::vector<std::string>{
                                 "Row 2: missing barcode, skipped",
                                 "Row 4 (barcode 444): price is not a number: abc",
                                 "Row 7 (barcode 777): price is not a number: 1,20",
                                 "Row 10: missing barcode, skipped",
                             }));
    EXPECT_TRUE(log.contains(Level::Info, "Barcode CSV import: 6 succeeded, 4 failed"));

    const auto stored = raw().rows("SELECT id, barcode, hs_code, description, price, uom, created_at "
                                   "FROM product_barcodes ORDER BY barcode");
    ASSERT_EQ(stored.size(), 5u);
    // The existing barcode 111 is updated in place: its id stays, every field is replaced with the
    // trimmed values, and created_at moves to the import time.
    EXPECT_EQ(stored[0], (std::vector<std::string>{std::to_string(existing), "111", "0101.2100", "Horse feed", "12.5",
                                                   "KG", stored[0][6]}));
    EXPECT_NE(stored[0][6], "2020-01-01 00:00:00");  // the time of the import
    EXPECT_EQ(stored[1][1], "333");
    EXPECT_EQ(stored[1][4], "1200.0");
    EXPECT_EQ(stored[1][5], kDefaultUom);
    EXPECT_EQ(stored[2][1], "555");
    EXPECT_EQ(stored[2][3], "later row wins");
    EXPECT_EQ(stored[2][4], "0.0");
    EXPECT_EQ(stored[2][5], kDefaultUom);
    EXPECT_EQ(stored[3][4], "-3.0");
    // A unit of spaces trims to an empty string and is stored as that. Only a missing or empty
    // field gets the default.
    EXPECT_EQ(stored[3][5], "");  // only a missing or empty unit takes the default
    EXPECT_EQ(stored[4][1], "ürün-ß");
    EXPECT_EQ(stored[4][3], "Çay");
    EXPECT_EQ(stored[4][4], "12345.5");
}

TEST_F(BarcodeImportTest, AnEmptyListCommitsAndReportsNothing) {
    LogCapture log;
    const auto result = store().import_product_barcodes_csv({});
    EXPECT_EQ(result.succeeded, 0);
    EXPECT_EQ(result.failed, 0);
    EXPECT_TRUE(result.errors.empty());
    EXPECT_TRUE(log.contains(Level::Info, "Barcode CSV import: 0 succeeded, 0 failed"));
}

// RAISE(ABORT) undoes only the refused statement. The other rows stay, and the error text is the
// database's own message.
TEST_F(BarcodeImportTest, AFailedWriteCountsItsRowAndTheOthersAreSaved) {
    raw().exec("CREATE TRIGGER refuse BEFORE INSERT ON product_barcodes WHEN NEW.barcode = 'BAD' "
               "BEGIN SELECT RAISE(ABORT, 'refused by the database'); END");
    const auto result = store().import_product_barcodes_csv(
        {{{"barcode", "A1"}}, {{"barcode", "BAD"}}, {{"barcode", "A3"}}});
    EXPECT_EQ(result.succeeded, 2);
    EXPECT_EQ(result.failed, 1);
    EXPECT_EQ(result.errors, (std::vector<std::string>{"Row 2 (barcode BAD): refused by the database"}));
    EXPECT_EQ(raw().rows("SELECT barcode FROM product_barcodes ORDER BY barcode"),
              (std::vector<std::vector<std::string>>{{"A1"}, {"A3"}}));
}

TEST_F(BarcodeImportTest, RowsTakenAwayBySqlitesOwnRollbackAreCountedAsFailed) {
    // RAISE(ROLLBACK) ends the whole transaction, as SQLite does itself after some disk and lock
    // errors.
    raw().exec("CREATE TRIGGER trouble BEFORE INSERT ON product_barcodes WHEN NEW.barcode = 'BOOM' "
               "BEGIN SELECT RAISE(ROLLBACK, 'disk I/O error'); END");
    // The rollback removes B1 and B3, which were written before row 4. They are reported as failed
    // along with the skipped row 2 and row 4 itself, so 4 fail. The later rows B5 and B6 are
    // saved, so 2 succeed.
    const auto result = store().import_product_barcodes_csv(
        {{{"barcode", "B1"}}, {{"barcode", ""}}, {{"barcode", "B3"}}, {{"barcode", "BOOM"}}, {{"barcode", "B5"}},
         {{"barcode", "B6"}}});
    EXPECT_EQ(result.succeeded, 2);
    EXPECT_EQ(result.failed, 4);
    EXPECT_EQ(result.errors, (std::vector<std::string>{
                                 "Row 1 (barcode B1): not saved, the import was rolled back after row 4 failed",
                                 "Row 2: missing barcode, skipped",
                                 "Row 3 (barcode B3): not saved, the import was rolled back after row 4 failed",
                                 "Row 4 (barcode BOOM): disk I/O error",
                             }));
    EXPECT_EQ(raw().rows("SELECT barcode FROM product_barcodes ORDER BY barcode"),
              (std::vector<std::vector<std::string>>{{"B5"}, {"B6"}}));
}

TEST_F(BarcodeImportTest, AFailingCommitThrowsAndSavesNothing) {
    // A reader holding its shared lock keeps the commit from writing the file.
    sqlite3_busy_timeout(store().conn().handle(), 0);
    sqlite3_stmt* reading = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(raw().handle(), "SELECT * FROM settings", -1, &reading, nullptr), SQLITE_OK);
    // The stepped statement keeps its shared lock until sqlite3_finalize, so the import's commit
    // cannot write the file.
    ASSERT_EQ(sqlite3_step(reading), SQLITE_ROW);
    EXPECT_THROW(store().import_product_barcodes_csv({{{"barcode", "C1"}}, {{"barcode", "C2"}}}), DatabaseError);
    sqlite3_finalize(reading);
    // Once the lock is released, a setting write and a count of zero show that none of the
    // import's rows were kept after the commit failed.
    store().save_setting("pos_id", "1");
    EXPECT_EQ(count("product_barcodes"), 0);
}

}  // namespace
}  // namespace quorvex::test
