// The store's searches and its barcode import on a generated store of 100,000 invoices, 20,000 HS
// codes and 10,000 buyers, each beside a plain SQLite statement doing the same work on a
// connection of its own, measured in the same run. Targets: every search under 50 ms; the import
// within twice the plain insert.

#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/database/database_manager.h"
#include "utils/frozen_path.h"
#include "utils/log.h"
#include "utils/number_text.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using quorvex::database::BarcodeCsvRow;
using quorvex::database::DatabaseManager;

namespace {

// Sizes of the generated store. kBarcodes is also the count the import must report as succeeded.
// kRounds is odd, so median_ms picks the single middle time: with 7 rounds that is index 3 after
// sorting.
constexpr int kHistoryRows = 100'000;
constexpr int kHsCodes = 20'000;
constexpr int kBuyers = 10'000;
constexpr int kBarcodes = 10'000;
constexpr int kRounds = 7;

const char* const kWords[] = {"Al-Noor", "Traders", "Textiles", "Cotton", "Mills", "Steel", "Foods", "Karachi",
                              "Lahore", "Enterprises", "Industries", "Pharma", "Garments", "Plastics", "Sons",
                              "Brothers", "Electric", "Agro", "Packages", "Chemicals", "Leather", "Sports", "Rice",
                              "Sugar", "Paper", "Glass", "Cement", "Motors", "Oil", "Ghee", "Fabrics", "Yarn"};
constexpr int kWordCount = static_cast<int>(std::size(kWords));

const char* const kHsWords[] = {"FRESH", "CHILLED", "FROZEN", "COTTON", "YARN", "WOVEN", "FABRICS", "OTHER",
                                "MACHINERY", "PARTS", "STEEL", "ALLOYS", "PREPARATIONS", "PLASTICS", "ARTICLES",
                                "ELECTRICAL", "KNITTED", "SYNTHETIC", "LEATHER", "FOOTWEAR", "VEHICLES", "GLASS"};
constexpr int kHsWordCount = static_cast<int>(std::size(kHsWords));

// Picks n words from list using a mix of seed and position, so a given seed always gives the same
// text and nearby seeds differ. seed must not be negative, or the index goes negative. i + 3 is
// never zero. Example: seed 0 with kWords (32 words) gives index 0, then 13, then 26, which is
// "Al-Noor Plastics Cement".
std::string words(const char* const* list, int count, int seed, int n) {
    std::string text;
    for (int i = 0; i < n; ++i) {
        if (i) text += ' ';
        text += list[(seed * 7 + i * 13 + seed / (i + 3)) % count];
    }
    return text;
}

// Treats OK, DONE and ROW as success, so the same check can wrap exec, prepare and step results.
// Any other code throws with the connection's message. main's catch prints that message and
// removes the folder.
void check(int rc, sqlite3* db, const char* what) {
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW) {
        throw std::runtime_error(std::string(what) + ": " + sqlite3_errmsg(db));
    }
}

// The SQL text doubles as the label, so a failure names the statement that failed.
void exec(sqlite3* db, const char* sql) { check(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), db, sql); }

// Owns one raw connection to the bench file, separate from the store's own, and runs an optional
// setup statement on it. Instances must not be copied, because each copy's destructor would close
// the same handle.
struct Plain {
    sqlite3* db = nullptr;
    Plain(const fs::path& path, const char* setup) {
        check(sqlite3_open(path.c_str(), &db), db, "open");
        if (setup) exec(db, setup);
    }
    ~Plain() { sqlite3_close_v2(db); }
};

// What the store's connection sets beside SQLite's defaults.
constexpr const char* kStoreSetup = "PRAGMA mmap_size=268435456";

// Reads every column of every row into strings, as the store's readers do.
std::size_t run_plain(sqlite3* db, const char* sql, const std::vector<std::string>& texts, const long long* limit = nullptr) {
    sqlite3_stmt* statement = nullptr;
    check(sqlite3_prepare_v2(db, sql, -1, &statement, nullptr), db, sql);
    int index = 0;
    // Text parameters are bound first, at 1..n, and the limit (if any) goes at n + 1. Each SQL's
    // placeholders must appear in that order. SQLITE_TRANSIENT makes SQLite keep its own copy of
    // each text.
    for (const auto& text : texts) sqlite3_bind_text(statement, ++index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
    if (limit) sqlite3_bind_int64(statement, ++index, *limit);
    std::size_t rows = 0;
    std::vector<std::string> values;
    // Any step result other than a row ends the loop, and the count read so far is returned.
    while (sqlite3_step(statement) == SQLITE_ROW) {
        values.clear();
        // Each column is converted to a std::string, and a NULL becomes an empty string, so the
        // baseline pays the same per-value cost as the store's readers.
        for (int c = 0; c < sqlite3_column_count(statement); ++c) {
            const auto* bytes = sqlite3_column_text(statement, c);
            values.emplace_back(bytes ? reinterpret_cast<const char*>(bytes) : "");
        }
        ++rows;
    }
    sqlite3_finalize(statement);
    return rows;
}

// setup runs before each round, outside the timed span. This keeps the table emptying in the
// import benchmark out of the figures. rounds must be at least 1, since the middle element of the
// sorted times is read.
double median_ms(const std::function<void()>& work, int rounds = kRounds, const std::function<void()>& setup = {}) {
    std::vector<double> times;
    for (int i = 0; i < rounds; ++i) {
        if (setup) setup();
        const auto start = Clock::now();
        work();
        times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// `plain` runs on a connection set up as the store's is; `stock` on one with SQLite's defaults.
void report(const char* what, double store_ms, double plain_ms, double stock_ms, const char* target, bool met) {
    std::printf("%-42s store %7.2f ms  plain %7.2f ms  (x%4.2f)  stock %7.2f ms   %s %s\n", what, store_ms, plain_ms,
                plain_ms > 0 ? store_ms / plain_ms : 0.0, stock_ms, target, met ? "ok" : "MISSED");
}

// Fills history, hs_codes and buyers inside one transaction, so the 130,000 inserts commit once.
// Every value is derived from the loop index, so each run builds the same store.
void generate(sqlite3* db) {
    exec(db, "BEGIN");
    sqlite3_stmt* insert = nullptr;
    check(sqlite3_prepare_v2(db,
                             "INSERT INTO history (timestamp, ref_no, fbr_no, buyer, total_amt, status, json_response, "
                             "items_json, po_number, custom_note, branch_id, user_id, tax_period, scenario_id, "
                             "invoice_type) VALUES (?,?,?,?,?,?,?,?,?,?,1,?,?,?,'Sale Invoice')",
                             -1, &insert, nullptr),
          db, "history insert");
    for (int i = 0; i < kHistoryRows; ++i) {
        char timestamp[32], ref[32], fbr[40], period[8];
        std::snprintf(timestamp, sizeof timestamp, "2024-%02d-%02d %02d:%02d:%02d", i % 12 + 1, i % 28 + 1, i % 24,
                      i % 60, (i * 7) % 60);
        std::snprintf(ref, sizeof ref, "INV-2024%02d-%06d", i % 12 + 1, i);
        const bool ok = i % 10 != 0;
        std::snprintf(fbr, sizeof fbr, ok ? "7000007DI%013d" : "FAILED", 1747119701 + i);
        std::snprintf(period, sizeof period, "2024%02d", i % 12 + 1);
        const std::string buyer = words(kWords, kWordCount, i % kBuyers, 3);
        const std::string response =
            std::string(R"({"validationResponse": {"statusCode": ")") + (ok ? "00" : "01") +
            R"(", "status": "Valid", "error": "", "invoiceStatuses": [{"itemSNo": "1", "statusCode": "00", )"
            R"("invoiceNo": ")" + fbr + R"(-1", "errorCode": "", "error": ""}]}, "invoiceNumber": ")" + fbr +
            R"(", "dated": ")" + timestamp + R"("})";
        const std::string items =
            R"([{"hsCode": "5208.1100", "productDescription": "Cotton woven fabric, unbleached", "rate": "18%", )"
            R"("uoM": "Numbers, pieces, units", "quantity": 12.0, "totalValues": 14160.0, )"
            R"("valueSalesExcludingST": 12000.0, "fixedNotifiedValueOrRetailPrice": 0.0, "salesTaxApplicable": 2160.0, )"
            R"("salesTaxWithheldAtSource": 0.0, "extraTax": 0.0, "furtherTax": 0.0, "sroScheduleNo": "", )"
            R"j("fedPayable": 0.0, "discount": 0.0, "saleType": "Goods at standard rate (default)", "sroItemSerialNo": ""}])j";
        int k = 0;
        sqlite3_bind_text(insert, ++k, timestamp, -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, ++k, ref, -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, ++k, fbr, -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, ++k, buyer.c_str(), -1, SQLITE_TRANSIENT);
        // Totals cycle from 14160 to 15159.
        sqlite3_bind_double(insert, ++k, 14160.0 + i % 1000);
        sqlite3_bind_text(insert, ++k, i % 50 == 0 ? "DRAFT" : ok ? "SUCCESS" : "FAILED", -1, SQLITE_STATIC);
        sqlite3_bind_text(insert, ++k, response.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, ++k, items.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, ++k, "", -1, SQLITE_STATIC);
        sqlite3_bind_text(insert, ++k, "", -1, SQLITE_STATIC);
        // user_id cycles through 1, 2 and 3.
        sqlite3_bind_int(insert, ++k, i % 3 + 1);
        sqlite3_bind_text(insert, ++k, period, -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, ++k, "SN001", -1, SQLITE_STATIC);
        check(sqlite3_step(insert), db, "history row");
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);

    // OR REPLACE overwrites a code already in the table instead of failing the whole transaction.
    check(sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO hs_codes (code, description, uom) VALUES (?, ?, '')", -1,
                             &insert, nullptr),
          db, "hs insert");
    for (int i = 0; i < kHsCodes; ++i) {
        char code[16];
        // Ten codes per heading. For example, i = 23 gives "0103.0300", and i = 19999 gives
        // "2100.0900", so the 20,000 codes are distinct.
        std::snprintf(code, sizeof code, "%04d.%04d", 101 + i / 10, (i % 10) * 100);
        const std::string description = words(kHsWords, kHsWordCount, i, 6);
        sqlite3_bind_text(insert, 1, code, -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 2, description.c_str(), -1, SQLITE_TRANSIENT);
        check(sqlite3_step(insert), db, "hs row");
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);

    check(sqlite3_prepare_v2(db,
                             "INSERT INTO buyers (ntn, name, province, type, is_mapped, email, website, phone, address, "
                             "cnic, branch_id) VALUES (?, ?, 'PUNJAB', 'Registered', 0, '', '', '0300', 'Lahore', ?, 1)",
                             -1, &insert, nullptr),
          db, "buyer insert");
    for (int i = 0; i < kBuyers; ++i) {
        char ntn[16], cnic[16];
        // For example, i = 2 gives ntn "1000014" and cnic "3520200000026".
        std::snprintf(ntn, sizeof ntn, "%07d", 1000000 + i * 7);
        std::snprintf(cnic, sizeof cnic, "35202%08d", i * 13);
        const std::string name = words(kWords, kWordCount, i, 3);
        sqlite3_bind_text(insert, 1, ntn, -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 2, name.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 3, cnic, -1, SQLITE_TRANSIENT);
        check(sqlite3_step(insert), db, "buyer row");
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    exec(db, "COMMIT");
}

// The barcodes are distinct ("896" plus ten digits, e.g. i = 5 gives "8960000000005"). Into an
// emptied table, every row is therefore a new insert. Prices look like "250.50" for i = 150.
std::vector<BarcodeCsvRow> barcode_rows() {
    std::vector<BarcodeCsvRow> rows;
    rows.reserve(kBarcodes);
    for (int i = 0; i < kBarcodes; ++i) {
        char barcode[20], price[16];
        std::snprintf(barcode, sizeof barcode, "896%010d", i);
        std::snprintf(price, sizeof price, "%d.%02d", 100 + i % 900, i % 100);
        rows.push_back({{"barcode", barcode},
                        {"hs_code", "5208.1100"},
                        {"description", words(kWords, kWordCount, i, 4)},
                        {"price", price},
                        {"uom", "Numbers, pieces, units"}});
    }
    return rows;
}

// The same statement the import runs, bound with the same already-clean values, in one transaction.
void plain_import(sqlite3* db, const std::vector<BarcodeCsvRow>& rows) {
    exec(db, "BEGIN");
    sqlite3_stmt* upsert = nullptr;
    // The barcode is bound twice: once for the subquery that looks up an existing row's id, and
    // once as the stored value.
    check(sqlite3_prepare_v2(db,
                             "INSERT OR REPLACE INTO product_barcodes (id, barcode, hs_code, description, price, uom, "
                             "created_at) VALUES ( (SELECT id FROM product_barcodes WHERE barcode = ?), ?, ?, ?, ?, ?, ? )",
                             -1, &upsert, nullptr),
          db, "upsert");
    for (const auto& row : rows) {
        const std::string& barcode = row.at("barcode");
        // SQLITE_STATIC is enough here because rows outlives each step and reset, so the bound
        // pointers stay valid.
        sqlite3_bind_text(upsert, 1, barcode.data(), static_cast<int>(barcode.size()), SQLITE_STATIC);
        sqlite3_bind_text(upsert, 2, barcode.data(), static_cast<int>(barcode.size()), SQLITE_STATIC);
        sqlite3_bind_text(upsert, 3, row.at("hs_code").c_str(), -1, SQLITE_STATIC);
        sqlite3_bind_text(upsert, 4, row.at("description").c_str(), -1, SQLITE_STATIC);
        // A price that read_number cannot parse is stored as 0.0.
        sqlite3_bind_double(upsert, 5, quorvex::numbers::read_number(row.at("price")).value_or(0.0));
        sqlite3_bind_text(upsert, 6, row.at("uom").c_str(), -1, SQLITE_STATIC);
        // A fixed created_at means every run binds identical data.
        sqlite3_bind_text(upsert, 7, "2024-06-01 10:00:00", -1, SQLITE_STATIC);
        check(sqlite3_step(upsert), db, "upsert row");
        sqlite3_reset(upsert);
    }
    sqlite3_finalize(upsert);
    exec(db, "COMMIT");
}

}  // namespace

int main() {
    quorvex::log::set_threshold(quorvex::log::Level::Warning);
    // The process id in the folder name keeps two concurrent runs from sharing a database.
    const fs::path folder = fs::temp_directory_path() / ("quorvex-bench-queries-" + std::to_string(::getpid()));
    fs::create_directories(folder / "data");
    // The app path is set before the store is constructed below.
    quorvex::utils::frozen_path::set_app_path(folder);
    const fs::path file = folder / "data" / "bench.db";
    int missed = 0;
    // Only the store's time is judged against 50 ms. The plain and stock times are printed for
    // comparison.
    const auto target = [&](const char* what, double store_ms, double plain_ms, double stock_ms) {
        const bool met = store_ms < 50;
        missed += !met;
        report(what, store_ms, plain_ms, stock_ms, "< 50 ms", met);
    };
    try {
        // The store is opened first. The generator connection creates no tables, so the tables it
        // inserts into must already exist. The generator lives in its own scope, so it is closed
        // before any timing starts.
        DatabaseManager store(file);
        {
            Plain generator(file, nullptr);
            generate(generator.db);
        }
        Plain plain(file, kStoreSetup);
        Plain stock(file, nullptr);
        // Returns the plain and stock medians, in that order, for the same SQL and the same bound
        // values.
        const auto both = [&](const char* sql, const std::vector<std::string>& texts, const long long* limit = nullptr) {
            return std::pair{median_ms([&] { run_plain(plain.db, sql, texts, limit); }),
                             median_ms([&] { run_plain(stock.db, sql, texts, limit); })};
        };
        std::printf("store: %d history rows, %d HS codes, %d buyers; median of %d rounds\n", kHistoryRows, kHsCodes,
                    kBuyers, kRounds);
        std::printf("plain: the same statements on a connection set up as the store's (%s); stock: SQLite's "
                    "defaults\n\n",
                    kStoreSetup);

        // get_history with a text filter, as the history tab runs it 300 ms after the last key.
        const std::string search = "Al-Noor Traders";
        // The % signs on both sides make LIKE match anywhere in the text. The same pattern is
        // bound to all three columns.
        const std::string pattern = "%" + search + "%";
        std::size_t found = 0;
        // found keeps the row count from the last round. It is printed as a check that the search
        // really matches rows.
        const double history_store = median_ms([&] { found = store.get_history(search).size(); });
        const auto [history_plain, history_stock] =
            both("SELECT id, timestamp, ref_no, fbr_no, buyer, total_amt, status, json_response, items_json, po_number, "
                 "custom_note, branch_id, user_id, tax_period, scenario_id, invoice_type FROM history WHERE 1=1 AND "
                 "(buyer LIKE ? OR ref_no LIKE ? OR fbr_no LIKE ?) ORDER BY id DESC",
                 {pattern, pattern, pattern});
        std::printf("get_history(\"%s\") finds %zu rows\n", search.c_str(), found);
        target("get_history with a text filter", history_store, history_plain, history_stock);

        // The HS-code search while typing: one search per key, the slowest key counts.
        const std::string typed = "cotton yarn";
        double hs_store = 0, hs_plain = 0, hs_stock = 0;
        // Measures each of the 11 prefixes, from "c" up to "cotton yarn" (including "cotton " with
        // its space). It keeps the worst median across all keys for each contender.
        for (std::size_t n = 1; n <= typed.size(); ++n) {
            const std::string prefix = typed.substr(0, n);
            const std::string like = "%" + prefix + "%";
            // Passed by pointer, the limit is bound after both texts, as the third parameter.
            const long long limit = 50;
            hs_store = std::max(hs_store, median_ms([&] { store.search_hs(prefix); }));
            const auto [p, k] = both("SELECT code, description FROM hs_codes WHERE 1=1 AND (code LIKE ? OR "
                                     "description LIKE ?) ORDER BY code LIMIT ?",
                                     {like, like}, &limit);
            hs_plain = std::max(hs_plain, p);
            hs_stock = std::max(hs_stock, k);
        }
        target("search_hs while typing \"cotton yarn\"", hs_store, hs_plain, hs_stock);

        // Buyer searches: one that fills its 50 rows early, one that matches nothing and scans all.
        for (const std::string query : {"mills", "no such buyer"}) {
            const std::string like = "%" + query + "%";
            const double buyers_store = median_ms([&] { store.search_buyers(query); });
            const auto [buyers_plain, buyers_stock] =
                both("SELECT id, ntn, name, province, type, is_mapped, email, website, phone, address, "
                     "COALESCE(cnic, '') as cnic, COALESCE(verified, 0) as verified, verified_date, "
                     "verification_response, COALESCE(branch_id, 1) as branch_id FROM buyers WHERE name LIKE ? "
                     "OR ntn LIKE ? OR cnic LIKE ? ORDER BY id LIMIT 50",
                     {like, like, like});
            target(("search_buyers(\"" + query + "\")").c_str(), buyers_store, buyers_plain, buyers_stock);
        }

        const double stats_store = median_ms([&] { store.get_stats(); });
        // Times all the given statements together as one round, with no parameters bound.
        const auto stats_on = [&](sqlite3* db, std::initializer_list<const char*> statements) {
            return median_ms([&] {
                for (const char* sql : statements) run_plain(db, sql, {});
            });
        };
        // Gets the three status counts and the SUCCESS sum in one pass over history. This is the
        // baseline get_stats is judged against.
        const std::initializer_list<const char*> one_scan = {
            "SELECT COUNT(CASE WHEN status='SUCCESS' THEN 1 END), COUNT(CASE WHEN status='FAILED' THEN 1 END), "
            "COUNT(CASE WHEN status='DRAFT' THEN 1 END), COALESCE(SUM(CASE WHEN status='SUCCESS' THEN total_amt END), "
            "0) FROM history",
            "SELECT COUNT(*) FROM buyers", "SELECT COUNT(*) FROM users WHERE is_active=1", "SELECT COUNT(*) FROM hs_codes"};
        // The same figures as separate statements. They are printed for context only and do not
        // affect missed.
        const std::initializer_list<const char*> seven = {
            "SELECT COUNT(*) FROM history WHERE status='SUCCESS'", "SELECT COUNT(*) FROM history WHERE status='FAILED'",
            "SELECT COUNT(*) FROM history WHERE status='DRAFT'", "SELECT COUNT(*) FROM buyers",
            "SELECT COUNT(*) FROM users WHERE is_active=1",
            "SELECT COALESCE(SUM(total_amt), 0) FROM history WHERE status='SUCCESS'", "SELECT COUNT(*) FROM hs_codes"};
        target("get_stats", stats_store, stats_on(plain.db, one_scan), stats_on(stock.db, one_scan));
        std::printf("  (the seven statements one by one: plain %.2f ms, stock %.2f ms)\n", stats_on(plain.db, seven),
                    stats_on(stock.db, seven));

        // The barcode import of 10,000 rows into an emptied table, against the same upsert with the
        // values already clean.
        // A connection of its own empties the table, so that every contender starts with the same
        // stale page cache.
        const auto rows = barcode_rows();
        Plain cleaner(file, nullptr);
        // Runs through a separate connection as each round's untimed setup. Every contender
        // therefore starts from an empty table.
        const auto empty_table = [&] { exec(cleaner.db, "DELETE FROM product_barcodes"); };
        const double import_store = median_ms(
            [&] {
                // Checks the result on every round. A short count throws, and the catch below
                // reports it.
                if (store.import_product_barcodes_csv(rows).succeeded != kBarcodes) {
                    throw std::runtime_error("the import lost rows");
                }
            },
            kRounds, empty_table);
        const double import_plain = median_ms([&] { plain_import(plain.db, rows); }, kRounds, empty_table);
        const double import_stock = median_ms([&] { plain_import(stock.db, rows); }, kRounds, empty_table);
        // The import is judged against the plain connection, not the stock one. For example, a
        // plain time of 40 ms lets the store take up to 79.99 ms.
        const bool import_met = import_store < 2 * import_plain;
        missed += !import_met;
        report("import_product_barcodes_csv, 10,000 rows", import_store, import_plain, import_stock, "< 2x plain",
               import_met);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "benchmark failed: %s\n", error.what());
        fs::remove_all(folder);
        return 1;
    }
    // All connections were closed at the end of the try block, so the files can be deleted.
    fs::remove_all(folder);
    // The exit status stays 0 even when targets are missed. Only a thrown failure returns 1.
    std::printf("\n%s\n", missed ? "some targets missed" : "all targets met");
    return 0;
}
