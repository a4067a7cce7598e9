#pragma once
// Runs the built program and the start-up harness as real processes in a temporary application
// folder: a copy of the executables beside copies of data/ and assets/ (the build tree's RPATH is
// absolute, so the copies find their libraries).

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <QProcess>

#include "support/temp_dir.h"

namespace quorvex::test {

struct RunResult {
    int exit_status = -1;
    bool finished = false;
    std::string out;  // standard output
};

class AppFolder {
public:
    AppFolder();

    const std::filesystem::path& path() const { return dir_.path(); }
    std::filesystem::path program() const { return path() / "QuorvexFBR"; }
    std::filesystem::path harness() const { return path() / "quorvex_startup_harness"; }
    std::filesystem::path transcript() const { return path() / "transcript.txt"; }
    std::filesystem::path database() const { return path() / "data" / "quorvex_fbr_data.db"; }
    std::filesystem::path todays_log() const;

    // The environment of a run: offscreen, the transcript, the plan and `extra`.
    QProcessEnvironment environment(const std::string& plan = {}, const std::map<QString, QString>& extra = {}) const;

    RunResult run(const std::filesystem::path& executable, const QStringList& arguments,
                  const QProcessEnvironment& environment, int timeout_ms = 60000) const;

    std::string transcript_text() const;
    std::vector<std::string> transcript_lines() const;
    std::string log_text() const;

private:
    TempDir dir_;
};

// Waits (processing nothing) until `done()` or the time-out; returns done().
bool wait_for(const std::function<bool()>& done, std::chrono::milliseconds timeout);

}  // namespace quorvex::test
