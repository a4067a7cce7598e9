// The program with a robot in the user's place: the same run_program() as QuorvexFBR, with recording
// stand-ins for message boxes and the desktop, and a robot that answers the first-run dialog, the
// sign-in and the main window as a plan says. Tests run it as a real process in a temporary
// application folder and read its transcript.
//
// Environment:
//   QUORVEX_HARNESS_TRANSCRIPT  file the runs append their lines to
//   QUORVEX_HARNESS_PLAN        one plan per run, separated by "|"; run n (counted in the transcript)
//                               takes the n-th. A plan is "key=value" pairs separated by ",":
//                                 login=cancel | login=<user>:<password> | login=admin (the password
//                                 that the transcript's last first-run dialog showed)
//                                 then=close | then=logout | then=stay (after the main window shows)
//                                 store=fails-once | store=fails (the store's first or every opening
//                                 fails)
//                                 missing=<facility> (its probe answers "missing")
//                                 boxes=fail (no message box can be shown)
//                                 tab=throws (building the main window fails)
// Yes/No boxes are answered Yes.

#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>

#include "core/database/database_error.h"
#include "core/database/database_manager.h"
#include "gui/dialogs/first_run_dialog.h"
#include "gui/dialogs/login_dialog.h"
#include "gui/main_window/fbr_app.h"
#include "gui/qt_desktop_service.h"
#include "gui/startup/program.h"
#include "support/gui/fake_desktop_service.h"
#include "support/gui/fake_dialog_service.h"

namespace {

using namespace quorvex;

std::string env(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

std::string one_line(const QString& text) {
    std::string line;
    for (const char c : text.toStdString()) line += c == '\n' ? std::string("\\n") : std::string(1, c);
    return line;
}

std::string read_all(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void transcript(const std::string& line) {
    const std::string path = env("QUORVEX_HARNESS_TRANSCRIPT");
    if (path.empty()) return;
    std::ofstream out(path, std::ios::app | std::ios::binary);
    out << line << '\n';
}

// The runs that started before this one.
int run_number() {
    std::ifstream in(env("QUORVEX_HARNESS_TRANSCRIPT"));
    int runs = 0;
    for (std::string line; std::getline(in, line);)
        if (line.rfind("run ", 0) == 0 && line.size() > 6 && line.compare(line.size() - 6, 6, " start") == 0) ++runs;
    return runs;
}

std::map<std::string, std::string> plan_for(int run) {
    std::string plans = env("QUORVEX_HARNESS_PLAN"), plan;
    for (int i = 0; i <= run; ++i) {
        const auto bar = plans.find('|');
        plan = plans.substr(0, bar);
        plans = bar == std::string::npos ? "" : plans.substr(bar + 1);
    }
    std::map<std::string, std::string> keys;
    std::size_t start = 0;
    while (start < plan.size()) {
        auto comma = plan.find(',', start);
        if (comma == std::string::npos) comma = plan.size();
        const std::string pair = plan.substr(start, comma - start);
        const auto equals = pair.find('=');
        if (equals != std::string::npos) keys[pair.substr(0, equals)] = pair.substr(equals + 1);
        start = comma + 1;
    }
    return keys;
}

// The admin password from the last first-run dialog in the transcript ("  admin        : <password>").
std::string admin_password() {
    const std::string text = read_all(env("QUORVEX_HARNESS_TRANSCRIPT"));
    const auto at = text.rfind("\\n  admin ");
    if (at == std::string::npos) return "";
    const auto colon = text.find(" : ", at);
    const auto end = text.find("\\n", colon);
    return text.substr(colon + 3, end - colon - 3);
}

// Clipboard and opening files are recorded; a restart really starts the next run.
class HarnessDesktop final : public gui::DesktopService {
public:
    explicit HarnessDesktop(gui::RestartCommand command) : real_(std::move(command)) {}
    bool open_url(const QUrl& url) override { return fake_.open_url(url); }
    bool open_file(const QString& path) override { return fake_.open_file(path); }
    bool show_in_file_manager(const QString& path) override { return fake_.show_in_file_manager(path); }
    void set_clipboard_text(const QString& text) override { fake_.set_clipboard_text(text); }
    QString clipboard_text() const override { return fake_.clipboard_text(); }
    bool restart_program() override {
        const bool started = real_.restart_program();
        transcript(std::string("restart ") + (started ? "started" : "failed"));
        return started;
    }

private:
    test::FakeDesktopService fake_;
    gui::QtDesktopService real_;
};

// Looks at the top-level windows every 20 ms and plays the plan's part for each one once.
class Robot : public QObject {
public:
    explicit Robot(std::map<std::string, std::string> plan) : plan_(std::move(plan)) {
        timer_.setInterval(20);
        connect(&timer_, &QTimer::timeout, this, [this] { look(); });
        timer_.start();
    }

private:
    void look() {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (!widget->isVisible() || handled_.count(widget)) continue;
            if (auto* first_run = qobject_cast<gui::FirstRunDialog*>(widget)) {
                handled_[widget] = widget;
                transcript("first-run shown | " + one_line(first_run->text_box()->toPlainText()));
                first_run->copy_button()->click();
            } else if (auto* login = qobject_cast<gui::LoginDialog*>(widget)) {
                handled_[widget] = widget;
                transcript("login shown");
                sign_in(*login);
            } else if (auto* window = qobject_cast<gui::FBRApp*>(widget)) {
                handled_[widget] = widget;
                std::string tabs;
                for (int i = 0; i < window->tabs()->count(); ++i) tabs += "[" + window->tabs()->tabText(i).toStdString() + "]";
                transcript("main window | " + window->windowTitle().toStdString() + " | tabs=" + tabs);
                const std::string then = plan_["then"];
                QPointer<gui::FBRApp> target = window;
                QTimer::singleShot(50, this, [target, then] {
                    if (!target) return;
                    if (then == "close") target->close();
                    if (then == "logout") target->logout();
                });
            }
        }
    }

    void sign_in(gui::LoginDialog& login) {
        const std::string how = plan_["login"];
        if (how.empty() || how == "cancel") {
            login.reject();
            return;
        }
        std::string user = how, password;
        if (const auto colon = how.find(':'); colon != std::string::npos) {
            user = how.substr(0, colon);
            password = how.substr(colon + 1);
        } else {
            password = admin_password();
        }
        login.username_entry()->setText(QString::fromStdString(user));
        login.password_entry()->setText(QString::fromStdString(password));
        login.login_button()->click();
        if (login.isVisible()) login.reject();  // a refused sign-in ends the run
    }

    std::map<std::string, std::string> plan_;
    std::map<QWidget*, QPointer<QWidget>> handled_;
    QTimer timer_;
};

}  // namespace

int main(int argc, char** argv) {
    const int run = run_number();
    std::string args;
    for (int i = 1; i < argc; ++i) args += std::string(" [") + argv[i] + "]";
    transcript("run " + std::to_string(run) + " start");
    transcript("args" + args);
    const auto plan = plan_for(run);

    gui::startup::ProgramWiring wiring;
    const bool boxes_fail = plan.count("boxes") && plan.at("boxes") == "fail";
    wiring.make_dialogs = [boxes_fail] {
        auto dialogs = std::make_unique<test::FakeDialogService>();
        dialogs->default_yes_no = true;
        dialogs->on_call = [boxes_fail](const test::DialogCall& call) {
            static const char* kinds[] = {"info", "warning", "error", "yes-no", "open", "save", "text"};
            transcript(std::string("box ") + kinds[static_cast<int>(call.kind)] + " " + call.title.toStdString() + " | " +
                       one_line(call.text));
            if (boxes_fail) throw std::runtime_error("no display for a message box");
        };
        return dialogs;
    };
    if (plan.count("missing")) {
        const std::string missing = plan.at("missing");
        wiring.facilities = [missing] {
            auto facilities = gui::startup::program_facilities();
            for (auto& facility : facilities)
                if (facility.name == missing) facility.available = [] { return false; };
            return facilities;
        };
    }
    if (plan.count("tab") && plan.at("tab") == "throws") {
        wiring.extensions = [] {
            auto extensions = gui::installed_extensions();
            // First in the list, so it is the Dashboard's builder whatever the program registers.
            extensions.tabs.insert(extensions.tabs.begin(), {gui::TabId::Dashboard, [](gui::FBRApp&, QWidget&) {
                                                                 throw std::runtime_error("a tab could not be built");
                                                             }});
            return extensions;
        };
    }
    wiring.make_desktop = [](gui::RestartCommand command) { return std::make_unique<HarnessDesktop>(std::move(command)); };
    // The robot belongs to the application object and ends with it.
    wiring.on_application_ready = [&](gui::GuiServices) { (new Robot(plan))->setParent(QCoreApplication::instance()); };
    if (plan.count("store")) {
        const bool always = plan.at("store") == "fails";
        wiring.store = [failed = false, always]() mutable -> database::DatabaseManager& {
            if (!failed || always) {
                failed = true;
                throw database::DatabaseError("disk I/O error (made by the test)");
            }
            return database::db();
        };
    }
    const int status = gui::startup::run_program(argc, argv, wiring);
    transcript("run " + std::to_string(run) + " exit " + std::to_string(status));
    return status;
}
