// The layout of the file: the ten tables, their columns, and the additions for older files.

#include <string>
#include <vector>

#include "core/database/store_fixture.h"

namespace quorvex::test {
namespace {

using database::DatabaseError;
using database::DatabaseManager;

// PRAGMA table_info as "name type notnull default pk", one entry per column in order.
std::vector<std::string> layout(RawDb& raw, const std::string& table) {
    std::vector<std::string> out;
    for (const auto& row : raw.rows("PRAGMA table_info(" + table + ")")) {
        out.push_back(row[1] + " " + row[2] + " " + row[3] + " " + row[4] + " " + row[5]);
    }
    return out;
}

// Every schema object with the SQL that made it, in creation order, so any change to the layout
// changes the text.
std::string schema_text(RawDb& raw) {
    std::string text;
    for (const auto& row : raw.rows("SELECT type, name, sql FROM sqlite_master ORDER BY rowid")) {
        text += row[0] + "|" + row[1] + "|" + row[2] + "\n";
    }
    return text;
}

// Every row of the ten tables, prefixed by its table name, so any added or changed row changes the
// text.
std::string contents(RawDb& raw) {
    std::string text;
    for (const char* table : {"settings", "users", "branches", "buyers", "history", "hs_codes", "provinces", "uom_codes",
                              "product_barcodes", "audit_logs"}) {
        for (const auto& row : raw.rows(std::string("SELECT * FROM ") + table)) {
            text += table;
            for (const auto& value : row) text += "|" + value;
            text += "\n";
        }
    }
    return text;
}

class SchemaTest : public StoreTest {};

TEST_F(SchemaTest, SeededFileHasTheTenTablesInOrderWithEveryColumn) {
    auto store = open_seeded_copy();
    RawDb raw(db_file());
    std::vector<std::string> tables;
    // Leaves out SQLite's own tables, such as the one holding AUTOINCREMENT counters; rowid order
    // is creation order.
    for (const auto& row : raw.rows("SELECT name FROM sqlite_master WHERE type='table' AND name NOT LIKE 'sqlite_%' "
                                    "ORDER BY rowid")) {
        tables.push_back(row[0]);
    }
    EXPECT_EQ(tables, (std::vector<std::string>{"settings", "users", "branches", "buyers", "history", "hs_codes",
                                                "provinces", "uom_codes", "product_barcodes", "audit_logs"}));

    // Defaults appear as their SQL text, so 'Cashier' keeps its quotes and numbers have none; a
    // last field of 1 marks the primary key.
    const std::vector<std::pair<std::string, std::vector<std::string>>> expected = {
        {"settings", {"key TEXT 0 NULL 1", "value TEXT 0 NULL 0"}},
        {"users",
         {"id INTEGER 0 NULL 1", "username TEXT 1 NULL 0", "password_hash TEXT 1 NULL 0", "full_name TEXT 0 NULL 0",
          "email TEXT 0 NULL 0", "role TEXT 0 'Cashier' 0", "branch_id INTEGER 0 1 0", "is_active INTEGER 0 1 0",
          "created_at TEXT 0 NULL 0", "last_login TEXT 0 NULL 0"}},
        {"branches",
         {"id INTEGER 0 NULL 1", "name TEXT 1 NULL 0", "address TEXT 0 NULL 0", "pos_id TEXT 0 NULL 0",
          "is_active INTEGER 0 1 0", "created_at TEXT 0 NULL 0", "phone TEXT 0 NULL 0", "email TEXT 0 NULL 0"}},
        {"buyers",
         {"id INTEGER 0 NULL 1", "ntn TEXT 0 NULL 0", "name TEXT 0 NULL 0", "province TEXT 0 NULL 0",
          "type TEXT 0 'Registered' 0", "is_mapped INTEGER 0 0 0", "email TEXT 0 NULL 0", "website TEXT 0 NULL 0",
          "phone TEXT 0 NULL 0", "address TEXT 0 NULL 0", "cnic TEXT 0 NULL 0", "verified INTEGER 0 0 0",
          "verified_date TEXT 0 NULL 0", "verification_response TEXT 0 NULL 0", "branch_id INTEGER 0 1 0"}},
        {"history",
         {"id INTEGER 0 NULL 1", "timestamp TEXT 0 NULL 0", "ref_no TEXT 0 NULL 0", "fbr_no TEXT 0 NULL 0",
          "buyer TEXT 0 NULL 0", "total_amt REAL 0 NULL 0", "status TEXT 0 NULL 0", "json_response TEXT 0 NULL 0",
          "items_json TEXT 0 NULL 0", "po_number TEXT 0 NULL 0", "custom_note TEXT 0 NULL 0",
          "branch_id INTEGER 0 1 0", "user_id INTEGER 0 1 0", "tax_period TEXT 0 NULL 0", "scenario_id TEXT 0 NULL 0",
          "invoice_type TEXT 0 'Sale Invoice' 0"}},
        {"hs_codes", {"code TEXT 0 NULL 1", "description TEXT 0 NULL 0", "uom TEXT 0 NULL 0"}},
        {"provinces", {"id INTEGER 0 NULL 1", "code INTEGER 0 NULL 0", "name TEXT 0 NULL 0"}},
        {"uom_codes", {"id INTEGER 0 NULL 1", "uom_id INTEGER 0 NULL 0", "description TEXT 0 NULL 0"}},
        {"product_barcodes",
         {"id INTEGER 0 NULL 1", "barcode TEXT 1 NULL 0", "hs_code TEXT 0 NULL 0", "description TEXT 0 NULL 0",
          "price REAL 0 0 0", "uom TEXT 0 'Numbers, pieces, units' 0", "created_at TEXT 0 NULL 0"}},
        {"audit_logs",
         {"id INTEGER 0 NULL 1", "timestamp TEXT 1 NULL 0", "user_id INTEGER 0 NULL 0", "username TEXT 0 NULL 0",
          "action TEXT 1 NULL 0", "table_name TEXT 0 NULL 0", "record_id INTEGER 0 NULL 0", "old_value TEXT 0 NULL 0",
          "new_value TEXT 0 NULL 0", "ip_address TEXT 0 NULL 0", "details TEXT 0 NULL 0"}},
    };
    // The streamed table name tells which table differs.
    for (const auto& [table, columns] : expected) EXPECT_EQ(layout(raw, table), columns) << table;

    // AUTOINCREMENT tables and the unique columns, nothing more.
    EXPECT_EQ(raw.scalar("SELECT group_concat(name, ',') FROM (SELECT name FROM sqlite_master WHERE type='index' "
                         "ORDER BY name)"),
              "sqlite_autoindex_hs_codes_1,sqlite_autoindex_product_barcodes_1,sqlite_autoindex_settings_1,"
              "sqlite_autoindex_users_1");
    // The layout holds no triggers and no views.
    EXPECT_EQ(raw.scalar("SELECT count(*) FROM sqlite_master WHERE type IN ('trigger', 'view')"), "0");
}

TEST_F(SchemaTest, SecondStartAndSecondRunChangeNothing) {
    std::string schema_before;
    std::string rows_before;
    {
        // The scope closes this store and raw connection before the second start opens the file
        // afresh.
        auto store = open_seeded_copy();
        RawDb raw(db_file());
        schema_before = schema_text(raw);
        rows_before = contents(raw);

        // Runs each start-up step again on the open store; none may add a column or seed a row.
        LogCapture log;
        store->create_tables();
        store->check_schema_updates();
        store->seed_data();
        EXPECT_TRUE(log.contains(log::Level::Debug, "All database tables created/verified"));
        EXPECT_FALSE(log.any_contains("Added column"));
        EXPECT_FALSE(log.any_contains("seeded"));
        EXPECT_FALSE(log.any_contains("Seeded"));
        // A store opened on an already seeded copy has no credentials left to give.
        EXPECT_EQ(store->take_first_run_credentials(), "");
    }
    // A second full construction on the same file must leave schema text and row contents exactly
    // as they were.
    DatabaseManager second_start(db_file());
    RawDb raw(db_file());
    EXPECT_EQ(schema_text(raw), schema_before);
    EXPECT_EQ(contents(raw), rows_before);
}

TEST_F(SchemaTest, OlderFileGainsItsColumnsAndOldRowsReadTheDefaults) {
    {
        // Builds a file by hand with five tables, fewer columns and one row in each: buyers has
        // ten columns, history eleven, hs_codes two.
        RawDb raw(db_file());
        raw.exec("CREATE TABLE settings (key TEXT PRIMARY KEY, value TEXT);"
                 "INSERT INTO settings VALUES ('seller_name', 'Old Seller');"
                 "CREATE TABLE users (id INTEGER PRIMARY KEY AUTOINCREMENT, username TEXT UNIQUE NOT NULL, "
                 "password_hash TEXT NOT NULL, full_name TEXT, email TEXT, role TEXT DEFAULT 'Cashier', "
                 "branch_id INTEGER DEFAULT 1, is_active INTEGER DEFAULT 1, created_at TEXT, last_login TEXT);"
                 "INSERT INTO users (username, password_hash, role) VALUES ('admin', '', 'Admin');"
                 "CREATE TABLE buyers (id INTEGER PRIMARY KEY AUTOINCREMENT, ntn TEXT, name TEXT, province TEXT, "
                 "type TEXT DEFAULT 'Registered', is_mapped INTEGER DEFAULT 0, email TEXT, website TEXT, phone TEXT, "
                 "address TEXT);"
                 "INSERT INTO buyers (ntn, name) VALUES ('1234567', 'Old Buyer');"
                 "CREATE TABLE history (id INTEGER PRIMARY KEY AUTOINCREMENT, timestamp TEXT, ref_no TEXT, "
                 "fbr_no TEXT, buyer TEXT, total_amt REAL, status TEXT, json_response TEXT, items_json TEXT, "
                 "po_number TEXT, custom_note TEXT);"
                 "INSERT INTO history (ref_no, status) VALUES ('INV-1', 'SUCCESS');"
                 "CREATE TABLE hs_codes (code TEXT PRIMARY KEY, description TEXT);"
                 "INSERT INTO hs_codes VALUES ('0101.2100', 'Horses');");
    }
    LogCapture log;
    // Opening the file must add the missing columns without falling back to recovery.
    DatabaseManager store(db_file());
    EXPECT_TRUE(log.contains(log::Level::Debug, "Added column cnic TEXT to buyers"));
    EXPECT_TRUE(log.contains(log::Level::Debug, "Added column invoice_type TEXT DEFAULT 'Sale Invoice' to history"));
    EXPECT_TRUE(log.contains(log::Level::Debug, "Added column uom TEXT to hs_codes"));
    EXPECT_FALSE(log.any_contains("Attempting database recovery"));

    RawDb raw(db_file());
    // Buyers grow from ten columns to fifteen and history from eleven to sixteen; added columns go
    // at the end, so invoice_type, added last, is the last column.
    EXPECT_EQ(raw.columns("buyers").size(), 15u);
    EXPECT_EQ(raw.columns("history").size(), 16u);
    EXPECT_EQ(raw.columns("history").back(), "invoice_type");
    // The old row reads each added column's default: 0 or 1 where a default exists, NULL where
    // none does.
    EXPECT_EQ(raw.rows("SELECT cnic, verified, verified_date, verification_response, branch_id FROM buyers "
                       "WHERE name='Old Buyer'"),
              (std::vector<std::vector<std::string>>{{"NULL", "0", "NULL", "NULL", "1"}}));
    EXPECT_EQ(raw.rows("SELECT branch_id, user_id, tax_period, scenario_id, invoice_type FROM history"),
              (std::vector<std::vector<std::string>>{{"1", "1", "NULL", "NULL", "Sale Invoice"}}));
    // The added uom column has no default, so the old code reads NULL.
    EXPECT_EQ(raw.scalar("SELECT uom FROM hs_codes WHERE code='0101.2100'"), "NULL");
    // A table that holds settings and buyers gets no seeded rows added to it.
    EXPECT_EQ(raw.scalar("SELECT count(*) FROM settings"), "1");
    EXPECT_EQ(raw.scalar("SELECT count(*) FROM buyers"), "1");
    EXPECT_EQ(raw.scalar("SELECT count(*) FROM users"), "1");
    // The missing environment key reads back as the empty string.
    EXPECT_EQ(store.get_setting("environment"), "");
}

TEST_F(SchemaTest, AnAdditionRefusedForAnotherReasonIsLoggedAndFailsTheUpgrade) {
    auto store = open_seeded_copy();
    // hs_codes becomes a view with only code and description, so adding uom fails for a reason
    // other than the column already existing.
    store->conn().execute("DROP TABLE hs_codes");
    store->conn().execute("CREATE VIEW hs_codes AS SELECT 'x' AS code, 'y' AS description");
    LogCapture log;
    // The failure stops the upgrade with DatabaseError after an Error line giving the cause after
    // the colon.
    EXPECT_THROW(store->check_schema_updates(), DatabaseError);
    EXPECT_TRUE(log.contains(log::Level::Error, "Could not add column uom TEXT to hs_codes: "));
    // The refusals of existing columns before it were skipped silently.
    EXPECT_FALSE(log.any_contains("to buyers"));
}

TEST_F(SchemaTest, UniqueColumnsRefuseASecondRowWithIntegrityError) {
    auto store = open_seeded_copy();
    // Holds the store's connection lock while statements run directly on the connection.
    std::lock_guard guard(store->conn_lock());
    // admin already exists in the seeded copy, and username is unique.
    EXPECT_THROW(store->conn().execute("INSERT INTO users (username, password_hash) VALUES ('admin', 'x')"),
                 database::IntegrityError);
    // The first barcode row goes in; the same barcode again hits the unique column.
    store->conn().execute("INSERT INTO product_barcodes (barcode) VALUES ('123')");
    EXPECT_THROW(store->conn().execute("INSERT INTO product_barcodes (barcode) VALUES ('123')"),
                 database::IntegrityError);
    // Commits what the statements left open, keeping the first barcode row.
    store->conn().commit();
}

}  // namespace
}  // namespace quorvex::test
