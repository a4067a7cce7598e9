// Seeding a fresh database with an HS-code file of 20,000 codes, beside a plain SQLite bulk insert of
// the same rows in one transaction, measured in the same run. The figure is the ratio.
//
// "seeding" is seed_data() on a fresh store that was opened before the file was installed: the work
// that the file adds to a first start (reading, parsing, walking and writing it, and its commit).
// The whole first start (tables, settings, three bcrypt hashes, the codes, units, buyers) is printed
// beside it for context.

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <tuple>
#include <vector>

#include "core/database/database_manager.h"
#include "utils/frozen_path.h"
#include "utils/json_text.h"
#include "utils/log.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using Row = std::tuple<std::string, std::string, std::string>;

namespace {

constexpr int kHeadings = 2000;
constexpr int kSubCodesPerHeading = 9;  // 2,000 headings + 18,000 sub-codes = 20,000 codes
constexpr int kRounds = 9;

const char* const kWords[] = {"FRESH", "CHILLED", "FROZEN", "COTTON", "YARN", "WOVEN", "FABRICS", "OTHER", "MACHINERY",
                              "PARTS", "STEEL", "ALLOYS", "PREPARATIONS", "PLASTICS", "ARTICLES", "ELECTRICAL"};

std::string description(int seed, int words) {
    std::string text;
    for (int i = 0; i < words; ++i) {
        if (i) text += i % 5 == 0 ? ", " : " ";
        text += kWords[(seed * 7 + i * 3) % 16];
    }
    return text;
}

// The file in the shape the program ships (headings with their sub-codes), and its rows in order.
std::vector<Row> write_hs_file(const fs::path& path) {
    quorvex::json::Value file = quorvex::json::Value::array();
    std::vector<Row> rows;
    for (int h = 0; h < kHeadings; ++h) {
        char code[8];
        std::snprintf(code, sizeof code, "%04d", 101 + h);
        quorvex::json::Value heading;
        heading["code"] = code;
        heading["description"] = description(h, 8);
        heading["matches"] = kSubCodesPerHeading;
        heading["subCodes"] = quorvex::json::Value::array();
        rows.emplace_back(code, description(h, 8), "");
        for (int s = 0; s < kSubCodesPerHeading; ++s) {
            char sub[16];
            std::snprintf(sub, sizeof sub, "%s.%02d%02d", code, 10 + s, s * 10);
            const std::string text = description(h, 8) + ". - " + description(h + s, 6);
            heading["subCodes"].push_back({{"code", sub}, {"description", text}});
            rows.emplace_back(sub, text, "");
        }
        file.push_back(std::move(heading));
    }
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << quorvex::json::dumps(file);
    return rows;
}

double ms_since(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

double best(const std::vector<double>& values) { return *std::min_element(values.begin(), values.end()); }

void check(int rc, sqlite3* db) {
    if (rc != SQLITE_OK && rc != SQLITE_DONE) throw std::runtime_error(sqlite3_errmsg(db));
}

// The baseline: the rows already in memory, one prepared statement, one transaction.
double plain_insert(const fs::path& file, const std::vector<Row>& rows) {
    fs::remove(file);
    sqlite3* db = nullptr;
    check(sqlite3_open(file.c_str(), &db), db);
    check(sqlite3_exec(db, "CREATE TABLE hs_codes (code TEXT PRIMARY KEY, description TEXT, uom TEXT)", nullptr, nullptr,
                       nullptr),
          db);
    const auto start = Clock::now();
    sqlite3_stmt* insert = nullptr;
    check(sqlite3_prepare_v2(db, "INSERT INTO hs_codes (code, description, uom) VALUES (?, ?, ?)", -1, &insert, nullptr),
          db);
    check(sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr), db);
    for (const auto& [code, text, uom] : rows) {
        sqlite3_bind_text(insert, 1, code.data(), static_cast<int>(code.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 2, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 3, uom.data(), static_cast<int>(uom.size()), SQLITE_TRANSIENT);
        check(sqlite3_step(insert), db);
        sqlite3_reset(insert);
    }
    check(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr), db);
    sqlite3_finalize(insert);
    const double elapsed = ms_since(start);
    sqlite3_close(db);
    return elapsed;
}

}  // namespace

int main() {
    const fs::path app = fs::temp_directory_path() / ("quorvex-bench-" + std::to_string(::getpid()));
    fs::create_directories(app / "data");
    quorvex::utils::frozen_path::set_app_path(app);
    quorvex::log::set_console(false);

    const auto rows = write_hs_file(app / "data" / "hs_codes.json");
    std::printf("HS-code file: %zu codes, %ju bytes\n", rows.size(),
                static_cast<std::uintmax_t>(fs::file_size(app / "data" / "hs_codes.json")));

    std::vector<double> plain;
    std::vector<double> seeding;
    std::vector<double> first_start;
    const fs::path hs_file = app / "data" / "hs_codes.json";
    const fs::path hs_aside = app / "hs_codes.json.aside";
    for (int round = 0; round < kRounds; ++round) {
        plain.push_back(plain_insert(app / "plain.db", rows));

        // A fresh store opened while no HS-code file is installed; then the file arrives and seeding
        // runs with it, exactly as at a first start but without the password hashing.
        fs::rename(hs_file, hs_aside);
        quorvex::database::DatabaseManager store(app / "data" / ("fresh-" + std::to_string(round) + ".db"));
        fs::rename(hs_aside, hs_file);
        auto start = Clock::now();
        store.seed_data();
        seeding.push_back(ms_since(start));
        if (std::get<std::int64_t>(store.execute_query("SELECT COUNT(*) FROM hs_codes")[0][0]) !=
            static_cast<std::int64_t>(rows.size())) {
            std::fprintf(stderr, "seeding wrote the wrong number of codes\n");
            return 1;
        }

        start = Clock::now();
        quorvex::database::DatabaseManager first(app / "data" / ("first-" + std::to_string(round) + ".db"));
        first_start.push_back(ms_since(start));
    }
    fs::remove_all(app);

    std::printf("%d rounds, each measuring both                 median      best\n", kRounds);
    std::printf("plain SQLite bulk insert, one transaction: %8.1f ms %8.1f ms\n", median(plain), best(plain));
    std::printf("seed_data() with the file, fresh hs_codes: %8.1f ms %8.1f ms\n", median(seeding), best(seeding));
    std::printf("ratio seeding / plain insert:              %8.2f    %8.2f    (target: at most 2.00)\n",
                median(seeding) / median(plain), best(seeding) / best(plain));
    std::printf("whole first start incl. 3 bcrypt hashes:   %8.1f ms %8.1f ms\n", median(first_start),
                best(first_start));
    return 0;
}
