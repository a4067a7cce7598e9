// The program as a process: its command line, a first and a second start on a fresh application
// folder, a second copy while one runs, a store that fails once or for good, and the restart.

#include <algorithm>
#include <filesystem>

#include <gtest/gtest.h>

#include <signal.h>

#include <QProcess>

#include "program_runner.h"
#include "support/temp_dir.h"

using quorvex::test::AppFolder;
using quorvex::test::RunResult;
using namespace std::chrono_literals;
namespace fs = std::filesystem;

namespace {

// This is the exact text the program prints for --help and -h, compared byte for byte with
// standard output.
const std::string kUsage =
    "\n"
    "QUORVEX FBR ENTERPRISE SYSTEM V10.1\n"
    "\n"
    "Usage:\n"
    "    QuorvexFBR [command]\n"
    "\n"
    "Commands:\n"
    "    --help          Show this help message\n"
    "    --version       Show version information\n"
    "\n";

// This is the exact text printed for --version and -v.
const std::string kVersion =
    "\n"
    "QUORVEX FBR ENTERPRISE SYSTEM\n"
    "Version: 10.0\n"
    "Technical Spec: PRAL V1.12\n"
    "Compliance: SRO 69(I)/2025\n"
    "Scenarios: All 28 FBR Scenarios + Debit Note\n"
    "\n";

// The index of the first transcript line that starts with `prefix`, or -1.
long find_line(const std::vector<std::string>& lines, const std::string& prefix, std::size_t from = 0) {
    // rfind(prefix, 0) can match only at position 0, so this is a starts-with test. from lets a
    // search begin after an earlier line, such as a run's start marker. For example, {"run 0
    // start", "login shown"} with prefix "login" gives 1.
    for (std::size_t i = from; i < lines.size(); ++i)
        if (lines[i].rfind(prefix, 0) == 0) return static_cast<long>(i);
    return -1;
}

std::size_t count(const std::string& text, const std::string& part) {
    std::size_t n = 0;
    // The search resumes one character after each match, so overlapping matches are counted too:
    // "aaa" with "aa" gives 2.
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

}  // namespace

// This runs the real program with the display variables cleared. Any attempt to open a window
// would fail, so each answer must come without the widget toolkit.
TEST(Program, CommandLineAnswersByteForByteWithoutAWindowOrAFolder) {
    AppFolder app;
    struct Case {
        QStringList args;
        std::string out;
        int status;
    };
    const std::vector<Case> cases = {
        {{"--help"}, kUsage, 0},
        {{"-h"}, kUsage, 0},
        {{"--help", "--version", "whatever"}, kUsage, 0},
        {{"--version"}, kVersion, 0},
        {{"-v", "junk"}, kVersion, 0},
        {{"-platform", "offscreen", "--version"}, kVersion, 0},
        {{""}, "Unknown command: \nUse --help for usage information\n", 1},
        {{"--start", "--help"}, "Unknown command: --start\nUse --help for usage information\n", 1},
        {{"-H"}, "Unknown command: -H\nUse --help for usage information\n", 1},
    };
    // No display at all: the command line never needs the widget toolkit.
    const auto env = app.environment("", {{"QT_QPA_PLATFORM", QString()}, {"DISPLAY", QString()}, {"WAYLAND_DISPLAY", QString()}});
    for (const auto& c : cases) {
        const RunResult result = app.run(app.program(), c.args, env, 20000);
        ASSERT_TRUE(result.finished) << c.args.join(' ').toStdString();
        EXPECT_EQ(result.out, c.out) << c.args.join(' ').toStdString();
        EXPECT_EQ(result.exit_status, c.status) << c.args.join(' ').toStdString();
    }
    // Answering on the command line creates neither the storage folder nor the database.
    EXPECT_FALSE(fs::exists(app.path() / "storage"));
    EXPECT_FALSE(fs::exists(app.database()));
}

TEST(Program, FreshFolderGetsItsLayoutAndShowsTheCredentialsOnlyOnTheFirstStart) {
    AppFolder app;
    // The toolkit's own options are not commands: this is a normal start.
    const RunResult first = app.run(app.harness(), {"-platform", "offscreen"}, app.environment("login=cancel|login=cancel"));
    ASSERT_TRUE(first.finished);
    EXPECT_EQ(first.exit_status, 0);

    // Each of these folders must exist after the first start.
    for (const char* folder : {"storage/invoices", "storage/pdf_exports", "storage/backups", "storage/exports",
                               "storage/logs", "storage/imports", "data", "assets"})
        EXPECT_TRUE(fs::is_directory(app.path() / folder)) << folder;
    EXPECT_TRUE(fs::exists(app.database()));

    auto lines = app.transcript_lines();
    // The first-run credentials must appear before the sign-in. In transcript lines, line breaks
    // of the shown text appear as a literal "\n".
    const long credentials = find_line(lines, "first-run shown | ");
    const long sign_in = find_line(lines, "login shown");
    ASSERT_GE(credentials, 0) << app.transcript_text();
    ASSERT_GT(sign_in, credentials);
    const std::string& shown = lines[static_cast<std::size_t>(credentials)];
    EXPECT_NE(shown.find("QUORVEX FBR ENTERPRISE SYSTEM — FIRST-RUN CREDENTIALS\\n" + std::string(56, '=')), std::string::npos);
    const auto admin = shown.find("\\n  admin        : ");
    const auto accountant = shown.find("\\n  accountant   : ");
    const auto cashier = shown.find("\\n  cashier      : ");
    EXPECT_TRUE(admin < accountant && accountant < cashier && cashier != std::string::npos) << shown;
    EXPECT_GE(find_line(lines, "box yes-no Exit | Are you sure you want to exit the application?"), sign_in);
    EXPECT_EQ(lines.back(), "run 0 exit 0");

    std::string log = app.log_text();
    EXPECT_NE(log.find(" - INFO - " + std::string(60, '=') + "\r\n"), std::string::npos);
    EXPECT_NE(log.find(" - INFO - QUORVEX FBR ENTERPRISE SYSTEM V10.1 Starting...\r\n"), std::string::npos);
    EXPECT_NE(log.find(" - INFO - Working directory: " + app.path().string() + "\r\n"), std::string::npos);
    EXPECT_NE(log.find(" - INFO - Login cancelled by user\r\n"), std::string::npos);
    // The admin password is cut from after its label up to the next escaped line break. It must be
    // 12 characters long and must not appear anywhere in the log.
    const auto password_at = admin + std::string("\\n  admin        : ").size();
    const std::string password = shown.substr(password_at, shown.find("\\n", password_at) - password_at);
    ASSERT_EQ(password.size(), 12u) << shown;
    EXPECT_EQ(log.find(password), std::string::npos) << "a temporary password reached the log";

    // The second start on the same folder shows no first-run box after "run 1 start" but still
    // shows the sign-in. Both starts write to the same day's log, so "Starting..." appears twice.
    const RunResult second = app.run(app.harness(), {}, app.environment("login=cancel|login=cancel"));
    ASSERT_TRUE(second.finished);
    EXPECT_EQ(second.exit_status, 0);
    lines = app.transcript_lines();
    const long second_start = find_line(lines, "run 1 start");
    ASSERT_GT(second_start, 0);
    EXPECT_EQ(find_line(lines, "first-run shown", static_cast<std::size_t>(second_start)), -1);
    EXPECT_GT(find_line(lines, "login shown", static_cast<std::size_t>(second_start)), second_start);
    EXPECT_EQ(count(app.log_text(), "Starting...\r\n"), 2u) << "both starts of the day share one file";
}

TEST(Program, SecondCopyEndsWithStatusZeroAndLeavesTheStoreAlone) {
    AppFolder app;
    QProcess first;
    first.setProcessEnvironment(app.environment());
    first.setStandardOutputFile(QProcess::nullDevice());
    first.start(QString::fromStdString(app.program().string()), {});
    ASSERT_TRUE(first.waitForStarted(10000));
    // Waiting for this log line makes sure the first copy has reached its sign-in before the
    // second copy starts.
    ASSERT_TRUE(quorvex::test::wait_for([&] { return app.log_text().find("Showing login dialog") != std::string::npos; }, 60s))
        << app.log_text();

    // The database bytes and the modification time are taken before the second copy runs, so the
    // test can prove the store was not touched.
    const std::string before = quorvex::test::read_file(app.database());
    const auto stamp = fs::last_write_time(app.database());
    const RunResult second = app.run(app.harness(), {}, app.environment("login=cancel"));
    first.kill();
    first.waitForFinished(10000);

    ASSERT_TRUE(second.finished);
    EXPECT_EQ(second.exit_status, 0);
    const auto lines = app.transcript_lines();
    EXPECT_GE(find_line(lines, "box warning Already Running | Quorvex FBR Enterprise System is already running.\\n\\n"
                               "Please check your taskbar."), 0)
        << app.transcript_text();
    EXPECT_EQ(find_line(lines, "login shown"), -1);
    EXPECT_EQ(quorvex::test::read_file(app.database()), before);
    EXPECT_EQ(fs::last_write_time(app.database()), stamp);
}

TEST(Program, StoreThatFailsOnceIsRetriedAndOneThatKeepsFailingEndsTheRun) {
    AppFolder app;
    // The first plan makes the store fail once; after the recovery message the store is verified
    // and the sign-in appears. The second plan makes the store keep failing.
    const RunResult once = app.run(app.harness(), {}, app.environment("store=fails-once,login=cancel|store=fails"));
    ASSERT_TRUE(once.finished);
    EXPECT_EQ(once.exit_status, 0);
    std::string log = app.log_text();
    const auto failed = log.find(" - ERROR - Database initialization failed: disk I/O error (made by the test)\r\n");
    const auto retry = log.find(" - ERROR - Failed to initialize database, attempting recovery...\r\n");
    const auto verified = log.find(" - INFO - Database initialized and verified successfully\r\n");
    ASSERT_NE(failed, std::string::npos) << log;
    EXPECT_GT(retry, failed);
    EXPECT_GT(verified, retry);
    EXPECT_NE(verified, std::string::npos);
    EXPECT_GE(find_line(app.transcript_lines(), "login shown"), 0);

    const RunResult never = app.run(app.harness(), {}, app.environment("store=fails-once,login=cancel|store=fails"));
    ASSERT_TRUE(never.finished);
    // When the store keeps failing, the run shows Fatal Error without a sign-in and exits with
    // status 1.
    EXPECT_EQ(never.exit_status, 1);
    const auto lines = app.transcript_lines();
    const long second = find_line(lines, "run 1 start");
    EXPECT_GT(find_line(lines, "box error Fatal Error | Database initialization failed. Please delete "
                               "data/quorvex_fbr_data.db and restart.", static_cast<std::size_t>(second)), second);
    EXPECT_EQ(find_line(lines, "login shown", static_cast<std::size_t>(second)), -1);
    // There are 3 failure records: one from the first run and two from the second, so the second
    // run tried twice before giving up.
    EXPECT_EQ(count(app.log_text(), "Database initialization failed: disk I/O error"), 3u);
}

TEST(Program, LogoutRestartsWithTheSameCommandLineAndComesBackToTheSignIn) {
    AppFolder app;
    // The admin signs in and then logs out. The restart is detached, so the first run exits on its
    // own and the test waits for run 1 to finish.
    const auto env = app.environment("login=admin,then=logout|login=cancel");
    const RunResult first = app.run(app.harness(), {"-style", "fusion"}, env);
    ASSERT_TRUE(first.finished);
    EXPECT_EQ(first.exit_status, 0);
    // The new run was started detached by the first; it ends by itself at its sign-in.
    ASSERT_TRUE(quorvex::test::wait_for([&] { return app.transcript_text().find("run 1 exit") != std::string::npos; }, 60s))
        << app.transcript_text();

    const auto lines = app.transcript_lines();
    const long window = find_line(lines, "main window | ");
    ASSERT_GE(window, 0) << app.transcript_text();
    EXPECT_NE(lines[static_cast<std::size_t>(window)].find("User: Administrator (Admin) | "), std::string::npos);
    const long asked = find_line(lines, "box yes-no Logout | Are you sure you want to logout?", static_cast<std::size_t>(window));
    EXPECT_GT(find_line(lines, "restart started", static_cast<std::size_t>(asked)), asked);
    EXPECT_GE(find_line(lines, "run 0 exit 0"), 0);

    const long second = find_line(lines, "run 1 start");
    ASSERT_GT(second, 0);
    // The line after a run's start marker lists its arguments in brackets, so the restart passed
    // on "-style fusion" unchanged.
    EXPECT_EQ(lines[static_cast<std::size_t>(second) + 1], "args [-style] [fusion]");
    EXPECT_GT(find_line(lines, "login shown", static_cast<std::size_t>(second)), second);
    // No Already Running warning appears, so the new run did not find the first copy still holding
    // the guard.
    EXPECT_EQ(find_line(lines, "box warning Already Running"), -1);
    EXPECT_EQ(find_line(lines, "first-run shown", static_cast<std::size_t>(second)), -1);
    EXPECT_GE(find_line(lines, "run 1 exit 0"), 0);

    const std::string log = app.log_text();
    EXPECT_NE(log.find(" - INFO - User logged in: admin (Admin)\r\n"), std::string::npos);
    EXPECT_NE(log.find(" - INFO - Launching main application for user: admin\r\n"), std::string::npos);
    EXPECT_NE(log.find(" - INFO - Application closed normally\r\n"), std::string::npos);
    EXPECT_EQ(count(log, "Starting...\r\n"), 2u);
}

TEST(Program, MissingFacilitiesAndFatalErrorsEndTheRunWithStatusOne) {
    AppFolder app;
    const std::string plans =
        "missing=libqrencode|missing=libqrencode,boxes=fail|login=admin,tab=throws|login=admin,tab=throws,boxes=fail";
    // Four runs take four plans. A missing facility gives an error box, or console output when
    // boxes fail. A tab that throws gives a Fatal Error box or console text. Every one of these
    // exits with status 1.
    const auto env = app.environment(plans);

    const RunResult boxed = app.run(app.harness(), {}, env);
    EXPECT_EQ(boxed.exit_status, 1);
    EXPECT_GE(find_line(app.transcript_lines(), "box error Missing Dependencies | Missing required dependencies:\\n\\nlibqrencode"), 0)
        << app.transcript_text();
    // No database exists because the facility check runs before the store is opened.
    EXPECT_FALSE(fs::exists(app.database())) << "the store is opened only after the probe";

    const RunResult console = app.run(app.harness(), {}, env);
    EXPECT_EQ(console.exit_status, 1);
    EXPECT_NE(console.out.find("ERROR: Missing required dependencies:\n  libqrencode\n"), std::string::npos) << console.out;

    const RunResult fatal = app.run(app.harness(), {}, env);
    EXPECT_EQ(fatal.exit_status, 1);
    EXPECT_GE(find_line(app.transcript_lines(), "box error Fatal Error | A fatal error occurred:\\n\\na tab could not be built"
                                                "\\n\\nCheck the log file for details."), 0)
        << app.transcript_text();
    EXPECT_NE(app.log_text().find(" - ERROR - Fatal error: a tab could not be built\r\n"), std::string::npos);

    const RunResult fatal_console = app.run(app.harness(), {}, env);
    EXPECT_EQ(fatal_console.exit_status, 1);
    EXPECT_NE(fatal_console.out.find("FATAL ERROR: a tab could not be built\n"), std::string::npos) << fatal_console.out;
}

TEST(Program, InterruptFromTheConsoleEndsTheRunWithStatusZero) {
    AppFolder app;
    QProcess program;
    program.setProcessEnvironment(app.environment());
    program.setStandardOutputFile(QProcess::nullDevice());
    program.start(QString::fromStdString(app.program().string()), {});
    ASSERT_TRUE(program.waitForStarted(10000));
    // It waits at the first-run credentials, in a modal loop of its own.
    ASSERT_TRUE(quorvex::test::wait_for([&] { return app.log_text().find("Showing login dialog") != std::string::npos; }, 60s));
    ::kill(static_cast<pid_t>(program.processId()), SIGINT);
    ASSERT_TRUE(program.waitForFinished(20000));
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0);
    const std::string log = app.log_text();
    EXPECT_NE(log.find(" - INFO - Application interrupted by user\r\n"), std::string::npos) << log;
    EXPECT_EQ(log.find("Login cancelled"), std::string::npos);
}

TEST(Program, NoLogFolderEndsTheRunBeforeAnyBoxWithStatusOne) {
    AppFolder app;
    // A file named storage stands where the log folder's parent belongs. The run exits with status
    // 1 before any box, any sign-in or any database.
    quorvex::test::write_file(app.path() / "storage", "a file where the storage folder belongs");
    const RunResult result = app.run(app.harness(), {}, app.environment("login=cancel"));
    ASSERT_TRUE(result.finished);
    EXPECT_EQ(result.exit_status, 1);
    EXPECT_EQ(find_line(app.transcript_lines(), "box "), -1) << app.transcript_text();
    EXPECT_EQ(find_line(app.transcript_lines(), "login shown"), -1);
    EXPECT_FALSE(fs::exists(app.database()));
}
