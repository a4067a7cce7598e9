// The GUI's groundwork: command-line decisions, the guard, posting results back, skins, the title
// scroll, the facilities probe, the daily log and the Qt desktop service's restart.

#include <atomic>
#include <ctime>
#include <stdexcept>
#include <thread>

#include <gtest/gtest.h>

#include <QEvent>
#include <QPushButton>
#include <QStyle>
#include <QThread>

#include "config/settings.h"
#include "gui/guard.h"
#include "gui/main_window/title_scroller.h"
#include "gui/palette.h"
#include "gui/post.h"
#include "gui/program_style.h"
#include "gui/qt_desktop_service.h"
#include "gui/skin_theme.h"
#include "gui/startup/command_line.h"
#include "gui/startup/daily_log.h"
#include "gui/startup/facilities.h"
#include "support/gui/qt_app.h"
#include "support/log_capture.h"
#include "support/temp_dir.h"
#include "utils/log.h"

namespace gui = quorvex::gui;
namespace startup = quorvex::gui::startup;
namespace qlog = quorvex::log;
using quorvex::test::LogCapture;
using quorvex::test::process_events_until;
using quorvex::test::qt_app;

using Args = std::vector<std::string>;

// Each case pairs the arguments given with the ones that must be kept. Toolkit options are dropped
// with their value whether they are written with one dash, two dashes or as name=value. A trailing
// option that has no value is still dropped. An unknown option such as -x keeps the word after it,
// a longer name such as -platforms is not taken for -platform, and an empty argument survives. The
// size streamed after a failure tells which case it was.
TEST(CommandLine, ToolkitOptionsAreSetAsideWithTheirValues) {
    const std::vector<std::pair<Args, Args>> cases = {
        {{"-platform", "offscreen"}, {}},
        {{"--platform", "offscreen", "--help"}, {"--help"}},
        {{"-style=fusion", "-reverse", "-v"}, {"-v"}},
        {{"-qmljsdebugger=port:1234"}, {}},
        {{"-platform"}, {}},
        {{"--help", "-style", "fusion", "extra"}, {"--help", "extra"}},
        {{""}, {""}},
        {{"-x", "offscreen"}, {"-x", "offscreen"}},
        {{"-platforms"}, {"-platforms"}},
    };
    for (const auto& [given, kept] : cases) EXPECT_EQ(startup::without_toolkit_options(given), kept) << given.size();
}

// Only args[0] chooses the outcome, and later words such as "--version" after "--help" are
// ignored. Matching is case-sensitive, so "--HELP" and "help" are unknown. An empty first argument
// is also an unknown command, with status 1, while no arguments at all means a normal start with
// status 0.
TEST(CommandLine, OnlyTheFirstArgumentDecides) {
    struct Case {
        Args args;
        bool start;
        int status;
        std::string output_start;
    };
    const std::vector<Case> cases = {
        {{}, true, 0, ""},
        {{"--help", "--version", "junk"}, false, 0, "\nQUORVEX FBR ENTERPRISE SYSTEM V10.1\n"},
        {{"-h"}, false, 0, "\nQUORVEX FBR ENTERPRISE SYSTEM V10.1\n"},
        {{"--version"}, false, 0, "\nQUORVEX FBR ENTERPRISE SYSTEM\nVersion: 10.0\n"},
        {{"-v", "--help"}, false, 0, "\nQUORVEX FBR ENTERPRISE SYSTEM\nVersion: 10.0\n"},
        {{""}, false, 1, "Unknown command: \nUse --help for usage information\n"},
        {{"--HELP"}, false, 1, "Unknown command: --HELP\n"},
        {{"help", "--help"}, false, 1, "Unknown command: help\n"},
    };
    for (const auto& c : cases) {
        const auto outcome = startup::read_command_line(c.args);
        EXPECT_EQ(outcome.start, c.start) << (c.args.empty() ? "(none)" : c.args[0]);
        EXPECT_EQ(outcome.exit_status, c.status);
        // Only the start of the output is compared, so each text is identified by its first lines;
        // the process tests compare the whole texts byte for byte.
        EXPECT_EQ(outcome.output.substr(0, c.output_start.size()), c.output_start);
    }
}

TEST(Guard, EscapingExceptionsAreLoggedAndTheLoopGoesOn) {
    // The application object must exist before the guard can run. run_guarded returns true only
    // when the callable finishes without throwing. A thrown value that is not a std::exception,
    // such as the int 42, is logged with "unknown exception" in place of a message.
    qt_app();
    LogCapture capture;
    EXPECT_FALSE(gui::run_guarded("saving", [] { throw std::runtime_error("disk full"); }));
    EXPECT_FALSE(gui::run_guarded("saving", [] { throw 42; }));
    EXPECT_TRUE(gui::run_guarded("saving", [] {}));
    EXPECT_TRUE(capture.contains(qlog::Level::Error, "Unhandled error in saving: disk full"));
    EXPECT_TRUE(capture.contains(qlog::Level::Error, "Unhandled error in saving: unknown exception"));

    // A slot connected through the guard fails alone; the button keeps working.
    QPushButton button;
    int clicks = 0;
    // gui::on connects the signal through the guard, with "button" as the context named in the
    // error record. The first click throws and is logged, yet the second click still reaches the
    // lambda, so clicks ends at 2.
    gui::on(&button, &QPushButton::clicked, &button, "button", [&] {
        ++clicks;
        if (clicks == 1) throw std::runtime_error("first click fails");
    });
    button.click();
    button.click();
    EXPECT_EQ(clicks, 2);
    EXPECT_TRUE(capture.contains(qlog::Level::Error, "Unhandled error in button: first click fails"));

    // An event handler that throws is caught by the application object.
    struct Throwing : QObject {
        // Only QEvent::User throws; every other event goes to QObject::event, so the object is
        // created and destroyed normally.
        bool event(QEvent* e) override {
            if (e->type() == QEvent::User) throw std::logic_error("handler broke");
            return QObject::event(e);
        }
    } target;
    // The event is posted and then delivered by processEvents, so the error record already exists
    // when the next line checks it.
    QCoreApplication::postEvent(&target, new QEvent(QEvent::User));
    QCoreApplication::processEvents();
    EXPECT_TRUE(capture.contains(qlog::Level::Error, "Unhandled error in event handling: handler broke"));
}

TEST(Poster, ResultsArriveOnTheGuiThreadAndAreDroppedForAClosedWindow) {
    qt_app();
    // Both receivers live on the heap so that closed can be deleted after its result was posted
    // but before that result runs.
    auto* alive = new QObject;
    auto* closed = new QObject;
    std::atomic<bool> ran_alive{false}, ran_closed{false};
    QThread* gui_thread = QThread::currentThread();
    QThread* ran_on = nullptr;
    const gui::ResultPoster to_alive(alive), to_closed(closed);

    // The posts come from a plain std::thread, and the worker is joined before any events are
    // processed. So all three closures are queued, and none can have run yet when the deletion
    // below happens.
    std::thread worker([&] {
        to_alive.post("worker result", [&] {
            ran_on = QThread::currentThread();
            ran_alive = true;
        });
        to_closed.post("worker result", [&] { ran_closed = true; });
        to_alive.post("worker result", [] { throw std::runtime_error("handler failed"); });
    });
    worker.join();
    // Because ran_closed stays false, the queued closure for a deleted receiver was dropped
    // without running.
    delete closed;  // the window went away before its result was handled
    LogCapture capture;
    EXPECT_TRUE(process_events_until([&] { return ran_alive.load(); }));
    // One more pass lets the third, throwing closure run after the first. Its error is logged with
    // the post's label "worker result" as prefix and does not escape the event loop.
    QCoreApplication::processEvents();
    EXPECT_EQ(ran_on, gui_thread);
    EXPECT_FALSE(ran_closed);
    EXPECT_TRUE(capture.contains(qlog::Level::Error, "worker result: handler failed"));
    delete alive;
}

TEST(Skin, EveryNameGivesAThemeOnFusionAndUnknownNamesTheDefault) {
    qt_app();
    // Each skin's accent is observed as the Highlight colour of the application palette.
    const auto accent = [] { return QApplication::palette().color(QPalette::Highlight); };
    // The theme name of the default skin comes from the settings table; .at throws if DEFAULT_SKIN
    // is not a key of SKIN_THEMES.
    const std::string default_theme = quorvex::config::settings::SKIN_THEMES().at(
        std::string(quorvex::config::settings::DEFAULT_SKIN));

    // An empty name and an unknown name both fall back to the default theme. Applying a skin also
    // installs ProgramStyle, and its base style is Fusion.
    gui::apply_skin_theme("", gui::Appearance::Light);
    auto* style = dynamic_cast<gui::ProgramStyle*>(QApplication::style());
    ASSERT_NE(style, nullptr);
    EXPECT_EQ(style->baseStyle()->name().toLower(), "fusion");
    EXPECT_EQ(accent(), gui::color_theme(default_theme).accent_light);
    gui::apply_skin_theme("No Such Skin", gui::Appearance::Light);
    EXPECT_EQ(accent(), gui::color_theme(default_theme).accent_light);

    // Each configured skin in Dark appearance must produce its theme's dark accent and a window
    // colour with a lightness below 80 on Qt's 0–255 scale. It must also record Dark as the
    // current appearance.
    for (const auto& [skin, theme] : quorvex::config::settings::SKIN_THEMES()) {
        gui::apply_skin_theme(skin, gui::Appearance::Dark);
        EXPECT_EQ(accent(), gui::color_theme(theme).accent_dark) << skin;
        EXPECT_LT(QApplication::palette().color(QPalette::Window).lightness(), 80) << skin;
        EXPECT_EQ(gui::current_appearance(), gui::Appearance::Dark);
    }
    // If every theme shared one accent, the per-skin accent checks above would pass trivially.
    EXPECT_NE(gui::color_theme("green").accent_light, gui::color_theme("blue").accent_light);
    // The program's style masks passwords with "•".
    EXPECT_EQ(QApplication::style()->styleHint(QStyle::SH_LineEdit_PasswordCharacter), 0x2022);
    // After the dark loop, switching to Light must raise the window lightness above 180, so the
    // palette follows the appearance and not only the skin.
    gui::apply_skin_theme("Emerald Green", gui::Appearance::Light);
    EXPECT_GT(QApplication::palette().color(QPalette::Window).lightness(), 180);
    EXPECT_EQ(gui::current_appearance(), gui::Appearance::Light);
}

TEST(TitleScroll, OneFullTurnComesBackToTheStart) {
    qt_app();
    // The title holds an emoji outside the Basic Multilingual Plane, which takes two UTF-16 units.
    // A full turn is therefore counted in code points, taken from toUcs4, and not in QString
    // length.
    const QString title = QStringLiteral("Quorvex V10.1 | User: Zoë 😀 (Admin) | ");
    QString text = title;
    const auto code_points = title.toUcs4().size();
    // After each step the first unit is never a low surrogate, so rotation moves whole code
    // points. Every intermediate text differs from the title, and after exactly code_points steps
    // the text equals it again.
    for (qsizetype i = 0; i < code_points; ++i) {
        text = gui::rotate_title(text);
        EXPECT_FALSE(text.front().isLowSurrogate()) << i;  // never splits a character
        if (i + 1 < code_points) {
            EXPECT_NE(text, title);
        }
    }
    EXPECT_EQ(text, title);

    QWidget window;
    // start() makes the first rotation at once, so "abc | " already reads "bc | a" before any
    // timer fires.
    gui::TitleScroller scroller(&window, QStringLiteral("abc | "), 200);
    scroller.start();
    EXPECT_EQ(window.windowTitle(), QStringLiteral("bc | a"));
}

TEST(Facilities, MissingOnesAreListedAndOptionalOnesOnlyLogged) {
    qt_app();
    LogCapture capture;
    // Each facility has a name, a required flag and a probe. A probe that throws counts as
    // missing, like one that returns false. The missing required names keep their list order, and
    // the missing optional ones are only warned about, joined with ", ".
    const std::vector<startup::Facility> facilities = {
        {"present", true, [] { return true; }},
        {"absent", true, [] { return false; }},
        {"broken", true, []() -> bool { throw std::runtime_error("probe failed"); }},
        {"words", false, [] { return false; }},
        {"extras", false, [] { return false; }},
    };
    const auto result = startup::check_dependencies(facilities);
    EXPECT_FALSE(result.all_required);
    EXPECT_EQ(result.missing_required, (std::vector<std::string>{"absent", "broken"}));
    EXPECT_TRUE(capture.contains(qlog::Level::Warning, "Optional packages not installed: words, extras"));
    EXPECT_TRUE(capture.contains(qlog::Level::Warning, "Some features may be unavailable."));

    // This machine has everything the program needs; the number-to-words converter is not built in.
    const auto real = startup::check_dependencies(startup::program_facilities());
    // When the check fails, the first missing name is streamed to make the failure readable.
    EXPECT_TRUE(real.all_required) << (real.missing_required.empty() ? "" : real.missing_required.front());
    EXPECT_EQ(real.missing_optional, (std::vector<std::string>{"number-to-words converter"}));
}

TEST(DailyLog, TodaysFileWithBannerCrLfAndTheToolkitsWarnings) {
    qt_app();
    quorvex::test::TempDir dir;
    const auto folder = dir / "storage" / "logs";
    // The console is off, so records go only to the file. setup_logging also routes Qt messages
    // into the log. The handler is removed at the end so that later Qt messages are not sent to a
    // file that is now closed.
    qlog::set_console(false);
    startup::setup_logging(folder);
    qlog::debug("a debug record");
    // The Qt debug message must not reach the file, while the Qt warning is written at WARNING
    // level with the prefix "Qt: ".
    qDebug("toolkit chatter");
    qWarning("toolkit trouble");
    qlog::close_file();
    qlog::set_console(true);
    qInstallMessageHandler(nullptr);

    // The expected file name is built from the local date with the same pattern,
    // quorvex_YYYYMMDD.log.
    char name[32];
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    std::strftime(name, sizeof name, "quorvex_%Y%m%d.log", &local);
    EXPECT_EQ(startup::daily_log_path(folder).filename().string(), name);
    const std::string text = quorvex::test::read_file(folder / name);

    // The banner is a rule of 60 '=' characters, the start line, and another rule. Each search
    // starts where the previous match was found, so their order is checked as well.
    const std::string rule(60, '=');
    const auto first = text.find(" - INFO - " + rule + "\r\n");
    ASSERT_NE(first, std::string::npos);
    const auto second = text.find(" - INFO - QUORVEX FBR ENTERPRISE SYSTEM V10.1 Starting...\r\n", first);
    ASSERT_NE(second, std::string::npos);
    EXPECT_NE(text.find(" - INFO - " + rule + "\r\n", second), std::string::npos);
    EXPECT_NE(text.find(" - DEBUG - a debug record\r\n"), std::string::npos);  // development build: everything
    EXPECT_NE(text.find(" - WARNING - Qt: toolkit trouble\r\n"), std::string::npos);
    EXPECT_EQ(text.find("toolkit chatter"), std::string::npos);
    // The text must contain no blank lines, and the loop checks that every '\n' is preceded by
    // '\r', which means the file uses CRLF line endings throughout.
    EXPECT_EQ(text.find("\n\n"), std::string::npos);
    for (std::size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at + 1))
        EXPECT_EQ(text[at - 1], '\r');
}

TEST(DesktopService, RestartGivesTheGuardUpFirstAndTakesItBackOnFailure) {
    qt_app();
    std::vector<std::string> steps;
    // The command holds the program, its arguments, the working directory and two callbacks. These
    // record when the guard is released and when it is taken back. /bin/true starts and exits at
    // once, so the start succeeds and yields a positive pid.
    gui::RestartCommand command{QStringLiteral("/bin/true"), {QStringLiteral("-platform"), QStringLiteral("offscreen")},
                                QStringLiteral("/"), [&] { steps.push_back("release"); },
                                [&] { steps.push_back("retake"); }};
    gui::QtDesktopService started(command);
    EXPECT_TRUE(started.restart_program());
    EXPECT_GT(started.restarted_pid(), 0);
    // On success only "release" is recorded; the guard is not taken back.
    EXPECT_EQ(steps, (std::vector<std::string>{"release"}));

    steps.clear();
    // A program that does not exist fails to start. The guard is released first and then retaken,
    // an error is logged, and restart_program returns false.
    command.program = QStringLiteral("/nonexistent/QuorvexFBR");
    gui::QtDesktopService failing(command);
    LogCapture capture;
    EXPECT_FALSE(failing.restart_program());
    EXPECT_EQ(steps, (std::vector<std::string>{"release", "retake"}));
    EXPECT_TRUE(capture.contains(qlog::Level::Error, "Could not restart the application"));

    // Text set on the clipboard through the service is read back unchanged.
    failing.set_clipboard_text(QStringLiteral("credentials text"));
    EXPECT_EQ(failing.clipboard_text(), QStringLiteral("credentials text"));
}
