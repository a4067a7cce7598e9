/*
 * Builds a temporary application folder holding copies of the program, the start-up harness and
 * the build's data and assets folders, without any database left over from the build folder.
 * Either executable is then run as a child process. Its environment is offscreen and points the
 * harness at a transcript file and a plan; extra variables can override or remove entries. After a
 * run, tests read the transcript and the day's log out of the folder. wait_for polls a condition
 * until a deadline.
 */
#include "program_runner.h"

#include <ctime>
#include <sstream>
#include <thread>

namespace quorvex::test {
namespace fs = std::filesystem;

AppFolder::AppFolder() : dir_("app") {
    const fs::path build(QUORVEX_BUILD_DIR);
    // Without an error_code, copy_file throws if the source is missing or the target already
    // exists.
    fs::copy_file(QUORVEX_PROGRAM, program());
    fs::copy_file(QUORVEX_HARNESS, harness());
    // Only the folders that exist in the build are copied, each recursively.
    for (const char* folder : {"data", "assets"})
        if (fs::exists(build / folder)) fs::copy(build / folder, path() / folder, fs::copy_options::recursive);
    // A database of the build folder's own runs is not part of a fresh installation.
    std::error_code ignored;
    // The error_code makes absent files harmless. The journal and WAL side files go with the
    // database, so every folder starts without one.
    for (const char* leftover : {"quorvex_fbr_data.db", "quorvex_fbr_data.db-journal", "quorvex_fbr_data.db-wal"})
        fs::remove(path() / "data" / leftover, ignored);
}

// The name follows the local date, e.g. "quorvex_20250521.log", which is 20 characters and fits
// the 32-byte buffer.
fs::path AppFolder::todays_log() const {
    char name[32];
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    std::strftime(name, sizeof name, "quorvex_%Y%m%d.log", &local);
    return path() / "storage" / "logs" / name;
}

QProcessEnvironment AppFolder::environment(const std::string& plan, const std::map<QString, QString>& extra) const {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("QUORVEX_HARNESS_TRANSCRIPT"), QString::fromStdString(transcript().string()));
    env.insert(QStringLiteral("QUORVEX_HARNESS_PLAN"), QString::fromStdString(plan));
    // A null value removes the variable and any other value sets it. Because this runs last, extra
    // can also replace the three fixed entries.
    for (const auto& [key, value] : extra) {
        if (value.isNull())
            env.remove(key);
        else
            env.insert(key, value);
    }
    return env;
}

RunResult AppFolder::run(const fs::path& executable, const QStringList& arguments, const QProcessEnvironment& environment,
                         int timeout_ms) const {
    QProcess process;
    process.setProcessEnvironment(environment);
    // Relative paths in the child resolve against the root, not against the application folder.
    process.setWorkingDirectory(QStringLiteral("/"));
    // Standard error is kept apart; only standard output is read into the result.
    process.setProcessChannelMode(QProcess::SeparateChannels);
    process.start(QString::fromStdString(executable.string()), arguments);
    RunResult result;
    // If the process does not start within 10 s, the result stays at its defaults: not finished,
    // status -1 and empty output.
    if (!process.waitForStarted(10000)) return result;
    result.finished = process.waitForFinished(timeout_ms);
    // On a timeout the child is killed and given up to 5 s to end; finished stays false.
    if (!result.finished) {
        process.kill();
        process.waitForFinished(5000);
    }
    result.out = process.readAllStandardOutput().toStdString();
    // A crash or a kill gives -1, the same value as a process that never started.
    result.exit_status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    return result;
}

// A run that never wrote a transcript reads as empty text.
std::string AppFolder::transcript_text() const { return fs::exists(transcript()) ? read_file(transcript()) : ""; }

std::vector<std::string> AppFolder::transcript_lines() const {
    std::vector<std::string> lines;
    std::istringstream in(transcript_text());
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

std::string AppFolder::log_text() const { return fs::exists(todays_log()) ? read_file(todays_log()) : ""; }

// Polls every 20 ms on the calling thread without processing Qt events. Past the deadline it
// checks done() one last time, so a condition met just then still counts.
bool wait_for(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
    const auto until = std::chrono::steady_clock::now() + timeout;
    while (!done()) {
        if (std::chrono::steady_clock::now() > until) return done();
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

}  // namespace quorvex::test
