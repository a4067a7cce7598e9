// The client's three reference-sync threads and the GUI thread's reads and writes at the same
// time on the one connection: no error, no lost row, no deadlock, and no reader ever sees a list
// that a replace has emptied.

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "core/database/query_fixture.h"

namespace quorvex::test {
namespace {

// Wall-clock length of the GUI loop; the workers run until it ends, so the number of syncs differs
// from run to run.
constexpr auto kRunTime = std::chrono::seconds(3);
// Each province replace writes exactly this many rows, so a reader seeing any other nonzero count
// caught a replace half done.
constexpr std::size_t kProvinces = 7;
// Each unit sync writes this many rows; a reader must see either this count or the seeded count.
constexpr std::size_t kUnits = 40;

json::Value provinces() {
    json::Value list = json::Value::array();
    for (std::size_t i = 1; i <= kProvinces; ++i) {
        list.push_back({{"stateProvinceCode", i}, {"stateProvinceDesc", "PROVINCE " + std::to_string(i)}});
    }
    return list;
}

json::Value units() {
    json::Value list = json::Value::array();
    for (std::size_t i = 1; i <= kUnits; ++i) list.push_back({{"uoM_ID", i}, {"description", "Unit " + std::to_string(i)}});
    return list;
}

// Makes 100 codes "1000.r" to "1099.r" with r = round % 50, so round 3 and round 53 write the same
// codes and the later save replaces rather than adds; each call still reports 100.
json::Value hs_codes(int round) {
    json::Value list = json::Value::array();
    for (int i = 0; i < 100; ++i) {
        list.push_back({{"hS_CODE", std::to_string(1000 + i) + "." + std::to_string(round % 50)},
                        {"description", "Code " + std::to_string(i)}});
    }
    return list;
}

class QueryThreadsTest : public QueryTest {};

TEST_F(QueryThreadsTest, SyncSavesAndTheGuiThreadShareTheConnection) {
    // Taken before any worker starts, this is the seeded unit count a reader may see until the
    // first unit sync commits.
    const std::size_t seeded_units = store().get_uom_codes().size();
    std::atomic<bool> stop{false};
    std::mutex errors_lock;
    std::vector<std::string> errors;
    // All four threads can throw, so messages are gathered under a lock and checked once the
    // threads are joined.
    const auto record = [&](const std::string& where, const std::exception& error) {
        std::lock_guard guard(errors_lock);
        errors.push_back(where + ": " + error.what());
    };

    // Counts completed saves over all three workers together.
    std::atomic<int> syncs{0};
    std::vector<std::thread> workers;
    workers.emplace_back([&] {
        // stop is read only at the top of each pass, so a save already started finishes before the
        // thread leaves.
        while (!stop) {
            try {
                store().save_provinces(provinces());
                ++syncs;
            } catch (const std::exception& error) {
                record("provinces", error);
            }
        }
    });
    workers.emplace_back([&] {
        for (int round = 0; !stop; ++round) {
            try {
                EXPECT_EQ(store().save_hs_codes(hs_codes(round)), 100);
                ++syncs;
            } catch (const std::exception& error) {
                record("hs codes", error);
            }
        }
    });
    workers.emplace_back([&] {
        while (!stop) {
            try {
                store().save_uom_codes(units());
                (void)store().get_setting("auth_token");  // the client reads settings before each request
                ++syncs;
            } catch (const std::exception& error) {
                record("units", error);
            }
        }
    });

    // The GUI thread: settings, buyers and history, reading back what it wrote.
    std::vector<std::int64_t> buyer_ids;
    std::vector<std::int64_t> history_ids;
    int partial_lists = 0;
    const auto until = std::chrono::steady_clock::now() + kRunTime;
    // i makes each pass's setting, buyer NTN and references unique, so every read-back can tell
    // its own row from an earlier one.
    for (int i = 0; std::chrono::steady_clock::now() < until; ++i) {
        try {
            const std::string value = "pos-" + std::to_string(i);
            store().save_setting("pos_id", value);
            EXPECT_EQ(store().get_setting("pos_id"), value);

            buyer_ids.push_back(store().add_buyer(std::to_string(1000000 + i), "", "Buyer " + std::to_string(i),
                                                  "SINDH", "", "Registered"));
            EXPECT_TRUE(store().get_buyer_by_id(buyer_ids.back()));
            history_ids.push_back(store().save_history("REF-" + std::to_string(i), "FBR-" + std::to_string(i),
                                                       "Buyer", 100.5, "SUCCESS",
                                                       json::Value{{"invoiceNumber", "FBR-" + std::to_string(i)}},
                                                       json::Value::array({json::Value{{"quantity", 1.0}}})));
            EXPECT_TRUE(store().get_history_item(history_ids.back()));
            // Every twentieth pass also runs a history search; only that it returns without
            // throwing or blocking matters.
            if (i % 20 == 0) (void)store().get_history("REF-1");

            const std::size_t province_count = store().get_provinces().size();
            const std::size_t unit_count = store().get_uom_codes().size();
            // Provinces start empty, so 0 or kProvinces are the whole states; units move from the
            // seeded count to kUnits. Any other count is counted as a partial list.
            if ((province_count != 0 && province_count != kProvinces) ||
                (unit_count != seeded_units && unit_count != kUnits)) {
                ++partial_lists;
            }
        } catch (const std::exception& error) {
            record("gui", error);
        }
    }
    // Set only after the GUI loop, so the workers save for the whole run; join then waits for each
    // to finish its current pass.
    stop = true;
    for (auto& worker : workers) worker.join();

    // googletest evaluates the streamed message only when the check fails, so front() is reached
    // only when errors holds an entry.
    EXPECT_TRUE(errors.empty()) << errors.front();
    EXPECT_EQ(partial_lists, 0);
    // More than three shows the workers made progress while the GUI thread was using the
    // connection.
    EXPECT_GT(syncs.load(), 3);
    // Every row written is there, once.
    EXPECT_EQ(count("history"), static_cast<std::int64_t>(history_ids.size()));
    // The two extra rows are the buyers already in the store before the loop.
    EXPECT_EQ(count("buyers"), static_cast<std::int64_t>(buyer_ids.size()) + 2);
    EXPECT_EQ(store().get_history_by_ids(history_ids).size(), history_ids.size());
    // Overlapping whole-list replaces must leave one copy of the list, not the sum of several.
    EXPECT_EQ(count("provinces"), static_cast<std::int64_t>(kProvinces));
    EXPECT_EQ(count("uom_codes"), static_cast<std::int64_t>(kUnits));
    // With no errors every pass added one history row, so the count minus one is the last i, whose
    // setting was the last written.
    EXPECT_EQ(raw().scalar("SELECT value FROM settings WHERE key='pos_id'"),
              "pos-" + std::to_string(history_ids.size() - 1));
}

}  // namespace
}  // namespace quorvex::test
