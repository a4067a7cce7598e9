// The reference syncs against the fake gateway, with the lists landing in the test's own store:
// each alone, and all three on their threads with the one completion callback.

#include <pthread.h>

#include <chrono>
#include <condition_variable>
#include <future>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "config/api_endpoints.h"
#include "core/database/database_manager.h"
#include "core/drovane/client_world.h"
#include "core/drovane/fbr_drovane.h"
#include "support/log_capture.h"

namespace quorvex::drovane {
namespace {

using test::FakeAnswer;
using test::FakeFbrServer;
namespace fake_fbr = test::fake_fbr;
using Clock = std::chrono::steady_clock;
using database::db;

// Runs the three reference syncs (provinces, HS codes and units) against the local server and
// reads the stored rows back through the database. thread_name reads the calling thread's name
// into a zeroed 32-byte buffer so that a test can tell which worker ran a callback.
// ReferenceSyncTest resets the world before each test. start_run starts sync_all_reference_data
// with a callback that fulfils a future once and counts any later calls. Gate and held keep chosen
// routes' answers back until the test opens them, which lets a test decide which worker finishes
// last. The tests cover counts, stored rows, empty and failing answers, timeouts, callback order
// and thread, named callbacks, and the absence of the token from logs.
std::string thread_name() {
    char name[32] = {0};
    pthread_getname_np(pthread_self(), name, sizeof name);
    return name;
}

// Returns the first column of every row as text: strings as they are, integers in decimal and
// anything else as "<null>". A COUNT(*) therefore reads back as, for example, "7".
std::vector<std::string> column_texts(const std::string& sql) {
    std::vector<std::string> out;
    for (const auto& row : db().execute_query(sql)) {
        const auto& value = row.at(0);
        if (const auto* text = std::get_if<std::string>(&value)) out.push_back(*text);
        else if (const auto* number = std::get_if<std::int64_t>(&value)) out.push_back(std::to_string(*number));
        else out.push_back("<null>");
    }
    return out;
}

// Holds the answers of the routes it is given until the test opens it, so that a test controls
// when each worker of a run finishes.
class Gate {
public:
    // Counts this caller and wakes wait_arrivals, then blocks until open() is called or 10 s pass.
    // The time limit keeps a forgotten open from hanging the server's thread forever.
    void arrive_and_wait() {
        std::unique_lock guard(lock_);
        ++arrived_;
        changed_.notify_all();
        changed_.wait_for(guard, std::chrono::seconds(10), [this] { return open_; });
    }
    // Returns false if fewer than count callers arrived within 10 s, and the tests assert on that
    // result.
    bool wait_arrivals(int count) {
        std::unique_lock guard(lock_);
        return changed_.wait_for(guard, std::chrono::seconds(10), [&] { return arrived_ >= count; });
    }
    void open() {
        std::lock_guard guard(lock_);
        // open_ is set under the lock before notifying, so no waiter misses it. The gate then
        // stays open for every later arrival.
        open_ = true;
        changed_.notify_all();
    }

private:
    std::mutex lock_;
    std::condition_variable changed_;
    // This count only grows, so wait_arrivals also succeeds for callers that arrived before it was
    // called.
    int arrived_ = 0;
    bool open_ = false;
};

// The shared_ptr copied into the responder keeps the gate alive on the server's thread even after
// the test's own copy is gone.
test::FakeResponder held(std::shared_ptr<Gate> gate, FakeAnswer answer) {
    return [gate, answer](const test::RecordedRequest&) {
        gate->arrive_and_wait();
        return answer;
    };
}

// What one run's callback saw.
struct Completion {
    int successes = 0;
    int failures = 0;
    std::vector<std::string> messages;
    // This is the name of the thread the callback ran on, read when it fires.
    std::string thread;
};

class ReferenceSyncTest : public ::testing::Test {
protected:
    void SetUp() override { test::reset_client_world(); }
    FakeFbrServer& fake() { return test::client_world().fake; }

    // Starts a run whose callback fulfils the returned future (and counts its calls).
    std::future<Completion> start_run(std::shared_ptr<int> calls = std::make_shared<int>(0)) {
        auto promise = std::make_shared<std::promise<Completion>>();
        auto future = promise->get_future();
        // Several workers may call back at once. The mutex serializes the count and keeps
        // set_value to a single call, because a second set_value on a promise throws.
        auto guard = std::make_shared<std::mutex>();
        fbr_api().sync_all_reference_data([promise, calls, guard](int ok, int failed, const std::vector<std::string>& messages) {
            std::lock_guard hold(*guard);
            // Only the first call fulfils the promise, and later calls only raise the count, which
            // tests check stays at 1.
            if (++*calls == 1) promise->set_value({ok, failed, messages, thread_name()});
        });
        return future;
    }
};

// With the default answers the syncs store 7 provinces, 3 HS codes and 5 units. Each sync logs its
// URL and records a last-sync time for its own type only. get_api_status reports those times as
// local ISO text.
TEST_F(ReferenceSyncTest, EachSyncStoresItsListAndCountsIt) {
    test::LogCapture log;
    const CheckResult provinces = fbr_api().sync_provinces();
    EXPECT_TRUE(provinces.valid);
    EXPECT_EQ(provinces.message, "Synced 7 provinces");
    EXPECT_EQ(column_texts("SELECT name FROM provinces ORDER BY code"),
              (std::vector<std::string>{"BALOCHISTAN", "AZAD JAMMU AND KASHMIR", "CAPITAL TERRITORY", "KHYBER PAKHTUNKHWA",
                                        "PUNJAB", "SINDH", "GILGIT BALTISTAN"}));
    EXPECT_TRUE(log.contains(log::Level::Info, "Syncing provinces from: " + fake().url(FakeFbrServer::PROVINCES)));
    EXPECT_TRUE(log.contains(log::Level::Info, "Synced 7 provinces"));

    const CheckResult hs = fbr_api().sync_hs_codes();
    EXPECT_EQ(hs.message, "Synced 3 HS codes");
    EXPECT_EQ(column_texts("SELECT description FROM hs_codes WHERE code='0101.2100'"),
              (std::vector<std::string>{"LIVE HORSES, ASSES, MULES AND HINNIES. - PURE-BRED BREEDING ANIMALS"}));
    EXPECT_TRUE(log.contains(log::Level::Info, "Syncing HS codes from: " + fake().url(FakeFbrServer::HS_CODES)));

    const CheckResult uom = fbr_api().sync_uom_codes();
    EXPECT_EQ(uom.message, "Synced 5 UOM codes");
    EXPECT_EQ(column_texts("SELECT description FROM uom_codes WHERE uom_id=77"), (std::vector<std::string>{"Square Metre"}));
    EXPECT_TRUE(log.contains(log::Level::Info, "Syncing UOM codes from: " + fake().url(FakeFbrServer::UOM_CODES)));

    // Every reference request is a GET with no query string and no body, and it carries the Bearer
    // token.
    for (const auto& request : fake().requests()) {
        EXPECT_EQ(request.method, "GET");
        EXPECT_EQ(request.query, "");
        EXPECT_EQ(request.body, "");
        EXPECT_EQ(request.header("Authorization"), "Bearer " + fake().valid_token());
    }
    for (const char* type : {"provinces", "hs_codes", "uom_codes"}) EXPECT_TRUE(fbr_api().get_last_sync_time(type)) << type;
    EXPECT_FALSE(fbr_api().get_last_sync_time("doctypecode"));

    const json::Value report = fbr_api().get_api_status();
    ASSERT_TRUE(report["last_sync"].contains("provinces"));
    EXPECT_EQ(report["last_sync"]["provinces"], to_iso_local(*fbr_api().get_last_sync_time("provinces")));
}

// Nine province records arrive and two of them lack stateProvinceDesc. The message counts all 9
// received, while the table holds 7 rows.
TEST_F(ReferenceSyncTest, CountsAreOfRecordsReceivedButHsCodesOfRowsWritten) {
    fake().set_answer(FakeFbrServer::PROVINCES,
                      fake_fbr::json(200, R"([{"stateProvinceCode":7,"stateProvinceDesc":"PUNJAB"},)"
                                          R"({"stateProvinceCode":8,"stateProvinceDesc":"SINDH"},)"
                                          R"({"stateProvinceCode":2,"stateProvinceDesc":"BALOCHISTAN"},)"
                                          R"({"stateProvinceCode":4,"stateProvinceDesc":"AJK"},)"
                                          R"({"stateProvinceCode":5,"stateProvinceDesc":"ICT"},)"
                                          R"({"stateProvinceCode":6,"stateProvinceDesc":"KPK"},)"
                                          R"({"stateProvinceCode":9,"stateProvinceDesc":"GB"},)"
                                          R"({"stateProvinceCode":10},{"stateProvinceCode":11}])"));
    EXPECT_EQ(fbr_api().sync_provinces().message, "Synced 9 provinces");
    EXPECT_EQ(column_texts("SELECT COUNT(*) FROM provinces"), (std::vector<std::string>{"7"}));

    fake().set_answer(FakeFbrServer::PROVINCES, fake_fbr::json(200, R"([{"stateProvinceCode":8,"stateProvinceDesc":"SINDH"}])"));
    // A one-record answer reports 1, so the province message counts records received, not rows in
    // the table.
    EXPECT_EQ(fbr_api().sync_provinces().message, "Synced 1 provinces");

    ASSERT_TRUE(fbr_api().sync_hs_codes().valid);
    const auto stored = column_texts("SELECT code FROM hs_codes ORDER BY code");
    // Neither of these two records is written, so the HS message reports 0 even though two were
    // received. The sync still counts as valid and moves the last-sync time, and the earlier rows
    // remain.
    fake().set_answer(FakeFbrServer::HS_CODES, fake_fbr::json(200, R"([{"hS_CODE":"9999.0000"},{"description":"no code"}])"));
    const auto before = fbr_api().get_last_sync_time("hs_codes");
    const CheckResult none = fbr_api().sync_hs_codes();
    EXPECT_TRUE(none.valid);
    EXPECT_EQ(none.message, "Synced 0 HS codes");
    EXPECT_NE(fbr_api().get_last_sync_time("hs_codes"), before);
    EXPECT_EQ(column_texts("SELECT code FROM hs_codes ORDER BY code"), stored);
}

// Every empty or falsy JSON value is refused as an empty response: an empty array or object, null,
// false, zero or an empty string. Only the start line is logged, and neither the stored rows nor
// the last-sync time change.
TEST_F(ReferenceSyncTest, AnEmptyListStoresNothingAndLogsOnlyTheStart) {
    ASSERT_TRUE(fbr_api().sync_uom_codes().valid);
    const auto stored = column_texts("SELECT description FROM uom_codes ORDER BY id");
    const auto synced = fbr_api().get_last_sync_time("uom_codes");
    for (const char* body : {"[]", "{}", "null", "false", "0", "0.0", "\"\""}) {
        SCOPED_TRACE(body);
        fake().set_answer(FakeFbrServer::UOM_CODES, fake_fbr::json(200, body));
        test::LogCapture log;
        const CheckResult result = fbr_api().sync_uom_codes();
        EXPECT_FALSE(result.valid);
        EXPECT_EQ(result.message, "Empty response from API");
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_TRUE(log.contains(log::Level::Info, "Syncing UOM codes from: "));
        EXPECT_EQ(fbr_api().get_last_sync_time("uom_codes"), synced);
        EXPECT_EQ(column_texts("SELECT description FROM uom_codes ORDER BY id"), stored);
    }
}

// The three types share their result messages but each has its own warning text and log prefix. A
// 401 is logged as a Warning with the status, and transport failures are logged at Error.
TEST_F(ReferenceSyncTest, FailuresOfEachTypeHaveItsTexts) {
    struct Type {
        std::string_view path;
        CheckResult (FBRDrovane::*sync)();
        std::string status_line;
        std::string log_name;
    };
    const std::vector<Type> types = {
        {FakeFbrServer::PROVINCES, &FBRDrovane::sync_provinces, "Province sync returned status ", "Province sync"},
        {FakeFbrServer::HS_CODES, &FBRDrovane::sync_hs_codes, "HS code sync returned status ", "HS code sync"},
        {FakeFbrServer::UOM_CODES, &FBRDrovane::sync_uom_codes, "UOM sync returned status ", "UOM sync"},
    };
    for (const auto& type : types) {
        SCOPED_TRACE(type.log_name);
        test::LogCapture log;
        db().save_setting("auth_token", "");  // an empty token is sent all the same; the answer decides
        EXPECT_EQ((fbr_api().*type.sync)().message, "API returned status 401");
        EXPECT_TRUE(log.contains(log::Level::Warning, type.status_line + "401"));
        db().save_setting("auth_token", fake().valid_token());

        fake().set_answer(type.path, fake_fbr::server_error());
        EXPECT_EQ((fbr_api().*type.sync)().message, "API returned status 500");

        fake().set_answer(type.path, fake_fbr::dropped());
        EXPECT_EQ((fbr_api().*type.sync)().message, "Could not connect to FBR server");
        EXPECT_TRUE(log.contains(log::Level::Error, type.log_name + " connection error"));

        // A 200 that is a single object, that does not parse, or that is an array of non-objects
        // is refused. The message is logged at Error with the type's prefix.
        for (const FakeAnswer& answer : {fake_fbr::json(200, R"({"stateProvinceCode":7})"), fake_fbr::trailing_commas(),
                                         fake_fbr::json(200, "[1, 2]")}) {
            fake().set_answer(type.path, answer);
            const CheckResult refused = (fbr_api().*type.sync)();
            EXPECT_FALSE(refused.valid) << answer.body;
            EXPECT_FALSE(refused.message.empty());
            EXPECT_TRUE(log.contains(log::Level::Error, type.log_name + " error: " + refused.message)) << refused.message;
        }
    }
    // This endpoints file has no units entry, so the UOM sync fails and logs its error.
    test::write_file(test::client_world().app / "endpoints.json", R"({"FBR_REFERENCE_APIS": {"provinces": "x"}})");
    config::api_endpoints::reload_installation_file();
    test::LogCapture log;
    const CheckResult missing = fbr_api().sync_uom_codes();
    EXPECT_FALSE(missing.valid);
    EXPECT_TRUE(log.contains(log::Level::Error, "UOM sync error: " + missing.message));
}

TEST_F(ReferenceSyncTest, ProvincesAndUnitsTimeOutAfterTheClientsTimeOut) {
    fake().set_answer(FakeFbrServer::PROVINCES, fake_fbr::slow(std::chrono::seconds(10)));
    fake().set_answer(FakeFbrServer::UOM_CODES, fake_fbr::slow(std::chrono::seconds(10)));
    test::LogCapture log;
    const auto started = Clock::now();
    EXPECT_EQ(fbr_api().sync_provinces().message, "Request timed out");
    EXPECT_EQ(fbr_api().sync_uom_codes().message, "Request timed out");
    // Two answers each held for 10 s must end together under 6 s, so each call gives up at the
    // client's timeout.
    EXPECT_LT(Clock::now() - started, std::chrono::seconds(6));
    EXPECT_TRUE(log.contains(log::Level::Error, "Province sync timed out"));
    EXPECT_TRUE(log.contains(log::Level::Error, "UOM sync timed out"));
}

TEST_F(ReferenceSyncTest, TheHsCodeRequestWaitsLongerThanTheClientsTimeOut) {
    // The answer arrives after 2.5 s and still succeeds, so the HS-code request waits longer than
    // the province and unit requests do.
    fake().set_answer(FakeFbrServer::HS_CODES,
                      fake_fbr::slow(std::chrono::milliseconds(2500), fake_fbr::json(200, fake_fbr::hs_codes_body())));
    const CheckResult result = fbr_api().sync_hs_codes();
    EXPECT_TRUE(result.valid) << result.message;
    EXPECT_EQ(result.message, "Synced 3 HS codes");
}

// With all three succeeding, the callback gets 3 and 0. Its messages carry type prefixes in the
// fixed order provinces, hs_codes, uom_codes, whichever worker finished first, and it runs on one
// of the worker threads.
TEST_F(ReferenceSyncTest, ARunCallsBackOnceFromTheLastWorkerWithMessagesInTypeOrder) {
    const auto calls = std::make_shared<int>(0);
    auto done = start_run(calls);
    ASSERT_EQ(done.wait_for(std::chrono::seconds(10)), std::future_status::ready);
    const Completion completion = done.get();
    EXPECT_EQ(completion.successes, 3);
    EXPECT_EQ(completion.failures, 0);
    EXPECT_EQ(completion.messages, (std::vector<std::string>{"provinces: Synced 7 provinces", "hs_codes: Synced 3 HS codes",
                                                             "uom_codes: Synced 5 UOM codes"}));
    EXPECT_TRUE(completion.thread == "SyncProvinces" || completion.thread == "SyncHSCodes" ||
                completion.thread == "SyncUOMCodes")
        << completion.thread;
    // The rows are already stored when the callback fires.
    EXPECT_EQ(column_texts("SELECT COUNT(*) FROM provinces"), (std::vector<std::string>{"7"}));
    // The pause gives any duplicate callback time to arrive before the count is checked.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(*calls, 1);
}

// HS codes fail at once while the other two workers wait at the gate. The failed worker logs its
// completion but does not call back, and the callback waits for the last of the three.
TEST_F(ReferenceSyncTest, TheCallbackComesFromTheLastWorkerEvenWhenTheFailingOneEndsFirst) {
    auto gate = std::make_shared<Gate>();
    fake().set_answer(FakeFbrServer::HS_CODES, fake_fbr::dropped());
    fake().set_responder(FakeFbrServer::PROVINCES, held(gate, fake_fbr::json(200, fake_fbr::provinces_body())));
    fake().set_responder(FakeFbrServer::UOM_CODES, held(gate, fake_fbr::json(200, fake_fbr::uom_codes_body())));
    test::LogCapture log;
    auto done = start_run();
    ASSERT_TRUE(gate->wait_arrivals(2));
    // The HS-code worker is done by now; the other two wait for the gate.
    for (int i = 0; i < 200 && !log.contains(log::Level::Debug, "Sync task 'hs_codes' complete: False"); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_TRUE(log.contains(log::Level::Debug,
                             "Sync task 'hs_codes' complete: False - Could not connect to FBR server"));
    // The future is not ready yet, because two workers are still held.
    EXPECT_EQ(done.wait_for(std::chrono::milliseconds(0)), std::future_status::timeout);
    gate->open();
    ASSERT_EQ(done.wait_for(std::chrono::seconds(10)), std::future_status::ready);
    const Completion completion = done.get();
    EXPECT_EQ(completion.successes, 2);
    EXPECT_EQ(completion.failures, 1);
    EXPECT_EQ(completion.messages,
              (std::vector<std::string>{"provinces: Synced 7 provinces", "hs_codes: Could not connect to FBR server",
                                        "uom_codes: Synced 5 UOM codes"}));
    // The HS-code worker ended first, so the callback cannot come from its thread.
    EXPECT_NE(completion.thread, "SyncHSCodes");
    EXPECT_TRUE(log.contains(log::Level::Info, "Starting reference data sync..."));
}

// All three answers are held, so sync_all_reference_data must return while none has been answered.
// Opening the gate releases them nearly together, and over ten rounds the count must still show
// one callback each time.
TEST_F(ReferenceSyncTest, TheRunReturnsBeforeAnyAnswerAndWorkersFinishingTogetherCallBackOnce) {
    for (int round = 0; round < 10; ++round) {
        SCOPED_TRACE(round);
        auto gate = std::make_shared<Gate>();
        fake().set_responder(FakeFbrServer::PROVINCES, held(gate, fake_fbr::json(200, fake_fbr::provinces_body())));
        fake().set_responder(FakeFbrServer::HS_CODES, held(gate, fake_fbr::json(200, fake_fbr::hs_codes_body())));
        fake().set_responder(FakeFbrServer::UOM_CODES, held(gate, fake_fbr::json(200, fake_fbr::uom_codes_body())));
        const auto calls = std::make_shared<int>(0);
        auto done = start_run(calls);
        ASSERT_TRUE(gate->wait_arrivals(3));
        EXPECT_EQ(done.wait_for(std::chrono::milliseconds(0)), std::future_status::timeout);
        gate->open();
        ASSERT_EQ(done.wait_for(std::chrono::seconds(10)), std::future_status::ready);
        EXPECT_EQ(done.get().successes, 3);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        EXPECT_EQ(*calls, 1);
    }
}

TEST_F(ReferenceSyncTest, ACallbackThatThrowsIsLoggedAndARunWithoutOneStillStores) {
    test::LogCapture log;
    auto thrown = std::make_shared<std::promise<void>>();
    fbr_api().sync_all_reference_data([thrown](int, int, const std::vector<std::string>&) {
        // The promise is fulfilled before the throw, so the test knows the callback ran.
        thrown->set_value();
        throw std::runtime_error("boom");
    });
    ASSERT_EQ(thrown->get_future().wait_for(std::chrono::seconds(10)), std::future_status::ready);
    // The exception is caught and logged at Error with its message instead of escaping the worker.
    for (int i = 0; i < 200 && !log.contains(log::Level::Error, "Sync callback error: boom"); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_TRUE(log.contains(log::Level::Error, "Sync callback error: boom"));

    // The delete is committed so that the emptied table is the one the next sync refills.
    db().execute_query("DELETE FROM provinces");
    db().conn().commit();
    fake().clear_requests();
    // sync_all takes no callback, yet its workers must still refill the provinces, so the loop
    // polls for up to 5 s.
    sync_all();
    for (int i = 0; i < 500 && column_texts("SELECT COUNT(*) FROM provinces") != std::vector<std::string>{"7"}; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(column_texts("SELECT COUNT(*) FROM provinces"), (std::vector<std::string>{"7"}));
}

// Registering again under the same name replaces the earlier callback. Notifying an unknown name
// does nothing and logs nothing, and a throwing named callback is logged with its name.
TEST_F(ReferenceSyncTest, NamedCallbacksAreCalledOnlyWhenNotified) {
    std::vector<std::string> seen;
    fbr_api().register_sync_callback("admin", [&](bool ok, const std::string& message) {
        seen.push_back(std::string(ok ? "1 " : "0 ") + message);
    });
    fbr_api()._notify_sync_complete("admin", true, "Synced 7 provinces");
    fbr_api().register_sync_callback("admin", [&](bool, const std::string& message) { seen.push_back("second " + message); });
    fbr_api()._notify_sync_complete("admin", false, "x");
    test::LogCapture log;
    fbr_api()._notify_sync_complete("nobody", true, "y");
    EXPECT_TRUE(log.lines().empty());
    EXPECT_EQ(seen, (std::vector<std::string>{"1 Synced 7 provinces", "second x"}));
    fbr_api().register_sync_callback("broken", [](bool, const std::string&) { throw std::runtime_error("bad"); });
    fbr_api()._notify_sync_complete("broken", true, "z");
    EXPECT_TRUE(log.contains(log::Level::Error, "Sync callback error for 'broken': bad"));
}

// With Debug logging on, every kind of call is made using a distinctive token: post, validate,
// registration check, one sync, authentication test, status, a full run and a failing post. No
// captured line may hold the token or its SECRET fragment.
TEST_F(ReferenceSyncTest, NoLogLineHoldsTheToken) {
    const std::string token = "tok-7000007-SECRET-5f3a9c";
    fake().set_valid_token(token);
    db().save_setting("auth_token", token);
    const log::Level before = log::threshold();
    log::set_threshold(log::Level::Debug);
    test::LogCapture log;
    EXPECT_TRUE(fbr_api().post_invoice(json::loads(R"({"sellerNTNCNIC":"7000007","items":[{}]})")).success);
    EXPECT_TRUE(fbr_api().validate_invoice(json::Value::object()).success);
    EXPECT_TRUE(fbr_api().verify_registration("0788762").success);
    EXPECT_TRUE(fbr_api().sync_provinces().valid);
    EXPECT_TRUE(fbr_api().test_authentication().valid);
    fbr_api().get_api_status();
    auto done = start_run();
    ASSERT_EQ(done.wait_for(std::chrono::seconds(10)), std::future_status::ready);
    EXPECT_EQ(done.get().successes, 3);
    fake().set_answer(FakeFbrServer::POST_SANDBOX, fake_fbr::dropped());
    EXPECT_FALSE(fbr_api().post_invoice(json::Value::object()).success);
    // The global threshold is restored, since it would otherwise carry over into later tests.
    log::set_threshold(before);
    EXPECT_FALSE(log.lines().empty());
    EXPECT_FALSE(log.any_contains(token));
    EXPECT_FALSE(log.any_contains("SECRET"));
}

}  // namespace
}  // namespace quorvex::drovane
