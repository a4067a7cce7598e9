// The HS-code sync of 20,000 codes, end to end (request to the fake gateway on 127.0.0.1, parsing,
// storing), beside the work it cannot avoid: parsing the same body and inserting its rows into a
// plain SQLite table in one transaction. Target: the sync within twice that sum.

#include <sqlite3.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "config/api_endpoints.h"
#include "core/database/database_manager.h"
#include "core/drovane/fbr_drovane.h"
#include "support/fake_fbr_server.h"
#include "utils/frozen_path.h"
#include "utils/json_text.h"
#include "utils/log.h"

namespace {

using namespace quorvex;
using Clock = std::chrono::steady_clock;
constexpr int CODES = 20000;
constexpr int ROUNDS = 7;

double time_ms(const std::function<void()>& work) {
    const auto started = Clock::now();
    work();
    return std::chrono::duration<double, std::milli>(Clock::now() - started).count();
}

std::filesystem::path make_temp_folder() {
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/bench-drovane-XXXXXX";
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (!mkdtemp(buffer.data())) throw std::runtime_error("cannot create a temporary folder");
    return buffer.data();
}

void check(int code, sqlite3* handle) {
    if (code != SQLITE_OK && code != SQLITE_DONE && code != SQLITE_ROW) throw std::runtime_error(sqlite3_errmsg(handle));
}

// The baseline's store: a plain table like the program's, rows inserted or replaced in one transaction.
void plain_insert(const std::filesystem::path& file, const json::Value& list) {
    sqlite3* handle = nullptr;
    check(sqlite3_open(file.c_str(), &handle), handle);
    check(sqlite3_exec(handle, "CREATE TABLE IF NOT EXISTS hs_codes (code TEXT PRIMARY KEY, description TEXT, uom TEXT)",
                       nullptr, nullptr, nullptr),
          handle);
    check(sqlite3_exec(handle, "BEGIN", nullptr, nullptr, nullptr), handle);
    sqlite3_stmt* insert = nullptr;
    check(sqlite3_prepare_v2(handle, "INSERT OR REPLACE INTO hs_codes (code, description, uom) VALUES (?, ?, '')", -1,
                             &insert, nullptr),
          handle);
    for (const auto& record : list) {
        const std::string code = record["hS_CODE"].get<std::string>();
        const std::string description = record["description"].get<std::string>();
        sqlite3_bind_text(insert, 1, code.c_str(), static_cast<int>(code.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 2, description.c_str(), static_cast<int>(description.size()), SQLITE_TRANSIENT);
        check(sqlite3_step(insert), handle);
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    check(sqlite3_exec(handle, "COMMIT", nullptr, nullptr, nullptr), handle);
    sqlite3_close(handle);
}

}  // namespace

int main() {
    try {
        const std::filesystem::path folder = make_temp_folder();
        log::set_console(false);
        test::FakeFbrServer fake;
        utils::frozen_path::set_app_path(folder);
        fake.write_endpoints_file(folder, 30.0);
        config::api_endpoints::reload_installation_file();
        database::db().save_setting("auth_token", fake.valid_token());

        const std::string body = test::fake_fbr::generated_hs_codes_body(CODES);
        // With a charset in its type the fake sends the list uncompressed: compressing 2.4 MiB is the
        // server's work (on the authority's machines), not the client's, and would swamp the figure.
        test::FakeAnswer answer = test::fake_fbr::json(200, body);
        answer.content_type = "application/json; charset=utf-8";
        fake.set_answer(test::FakeFbrServer::HS_CODES, answer);

        // The rounds interleave the sync and its baseline, so that a busy machine slows both alike.
        double sync_ms = 1e300, parse_ms = 1e300, insert_ms = 1e300;
        for (int round = 0; round < ROUNDS; ++round) {
            drovane::CheckResult last;
            sync_ms = std::min(sync_ms, time_ms([&] { last = drovane::fbr_api().sync_hs_codes(); }));
            if (!last.valid || last.message != "Synced " + std::to_string(CODES) + " HS codes")
                throw std::runtime_error("the sync failed: " + last.message);
            json::Value parsed;
            parse_ms = std::min(parse_ms, time_ms([&] { parsed = json::loads(body); }));
            insert_ms = std::min(insert_ms, time_ms([&] { plain_insert(folder / "baseline.db", parsed); }));
        }

        const double baseline = parse_ms + insert_ms;
        std::printf("HS-code sync of %d codes (%.1f MiB body), best of %d runs\n", CODES,
                    static_cast<double>(body.size()) / (1024.0 * 1024.0), ROUNDS);
        std::printf("  sync_hs_codes (request, parse, store): %8.1f ms\n", sync_ms);
        std::printf("  baseline: parse %.1f ms + plain SQLite insert %.1f ms = %8.1f ms\n", parse_ms, insert_ms, baseline);
        std::printf("  ratio %.2f (target: at most 2.00) %s\n", sync_ms / baseline, sync_ms <= 2.0 * baseline ? "MET" : "MISSED");
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_drovane_hs_sync: %s\n", e.what());
        return 1;
    }
}
