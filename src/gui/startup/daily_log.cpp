/*
 * Opens the day's log file and routes the widget toolkit's messages into it. setup_logging works
 * in a fixed order: it creates the folder, opens the file named by daily_log_path, sets the
 * threshold from the packaged-build check and installs toolkit_message as Qt's handler. Only after
 * that does it write the start banner.
 */
#include "gui/startup/daily_log.h"

#include <ctime>
#include <stdexcept>
#include <string>

#include <QString>
#include <QtGlobal>

#include "config/settings.h"
#include "utils/frozen_path.h"
#include "utils/log.h"

namespace quorvex::gui::startup {
namespace {

// Qt's own records (image formats, platform, network) enter the log from WARNING up only.
void toolkit_message(QtMsgType type, const QMessageLogContext&, const QString& message) {
    // Debug and info messages from Qt are dropped. Warnings become WARNING, and critical and fatal
    // ones become ERROR, each prefixed with "Qt: ".
    switch (type) {
    case QtDebugMsg:
    case QtInfoMsg: return;
    case QtWarningMsg: log::warning("Qt: " + message.toStdString()); return;
    case QtCriticalMsg:
    case QtFatalMsg: log::error("Qt: " + message.toStdString()); return;
    }
}

}  // namespace

std::filesystem::path daily_log_path(const std::filesystem::path& log_folder) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char name[32];
    // The name is 20 characters long, well inside the 32-byte buffer.
    std::strftime(name, sizeof name, "quorvex_%Y%m%d.log", &local);
    return log_folder / name;
}

void setup_logging(const std::filesystem::path& log_folder) {
    std::error_code error;
    std::filesystem::create_directories(log_folder, error);
    if (error) throw std::runtime_error("Cannot create the log folder " + log_folder.string() + ": " + error.message());
    const auto path = daily_log_path(log_folder);
    if (!log::open_file(path, "\r\n")) throw std::runtime_error("Cannot open the log file " + path.string());
    log::set_threshold(utils::frozen_path::is_frozen() ? log::Level::Warning : log::Level::Debug);
    qInstallMessageHandler(toolkit_message);

    const std::string rule(60, '=');
    log::info(rule);
    log::info("QUORVEX FBR ENTERPRISE SYSTEM V" + std::string(config::settings::APP_VERSION) + " Starting...");
    log::info(rule);
}

}  // namespace quorvex::gui::startup
