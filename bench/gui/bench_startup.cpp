// Time from process start to the sign-in dialog shown, on a seeded application folder, beside the
// time a bare Qt program takes to show one empty dialog, measured alternately in the same run.
//
// Usage: bench_gui_startup [runs]   (default 15)

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

// Starts the program and returns the milliseconds until it reports "SHOWN"; -1 when it did not.
double time_to_shown(const fs::path& program) {
    int pipe_fds[2];
    if (pipe(pipe_fds) != 0) return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, pipe_fds[1], STDERR_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipe_fds[0]);
    const std::string path = program.string();
    char* argv[] = {const_cast<char*>(path.c_str()), nullptr};

    const auto start = Clock::now();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, path.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    close(pipe_fds[1]);
    if (spawned != 0) {
        close(pipe_fds[0]);
        return -1;
    }
    std::string seen;
    char buffer[256];
    double elapsed = -1;
    while (true) {
        const ssize_t got = read(pipe_fds[0], buffer, sizeof buffer);
        if (got <= 0) break;
        seen.append(buffer, static_cast<std::size_t>(got));
        if (seen.find("SHOWN\n") != std::string::npos) {
            elapsed = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
            break;
        }
    }
    close(pipe_fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    return elapsed;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 15;
    const fs::path build(QUORVEX_BUILD_DIR);

    // A private application folder and home, so that nothing of the user's is touched.
    char pattern[] = "/tmp/quorvex-bench-XXXXXX";
    if (!mkdtemp(pattern)) return 1;
    const fs::path root(pattern), app = root / "app";
    fs::create_directories(app);
    fs::create_directories(root / "home");
    fs::create_directories(root / "runtime");
    fs::permissions(root / "runtime", fs::perms::owner_all, fs::perm_options::replace);
    fs::copy_file(QUORVEX_BENCH_PROGRAM, app / "QuorvexFBR");
    for (const char* folder : {"data", "assets"})
        if (fs::exists(build / folder)) fs::copy(build / folder, app / folder, fs::copy_options::recursive);
    std::error_code ignored;
    fs::remove(app / "data" / "quorvex_fbr_data.db", ignored);
    setenv("HOME", (root / "home").c_str(), 1);
    setenv("XDG_RUNTIME_DIR", (root / "runtime").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (root / "home" / ".config").c_str(), 1);
    setenv("QT_QPA_PLATFORM", "offscreen", 1);

    // The first run seeds the folder (users, settings, reference data); it is not counted.
    const double seeding = time_to_shown(app / "QuorvexFBR");
    if (seeding < 0) {
        std::fprintf(stderr, "the program did not reach its sign-in dialog\n");
        return 1;
    }
    time_to_shown(QUORVEX_BARE_DIALOG);  // warm the file cache for the baseline too

    std::vector<double> program, bare;
    for (int i = 0; i < runs; ++i) {
        program.push_back(time_to_shown(app / "QuorvexFBR"));
        bare.push_back(time_to_shown(QUORVEX_BARE_DIALOG));
    }
    if (std::any_of(program.begin(), program.end(), [](double v) { return v < 0; }) ||
        std::any_of(bare.begin(), bare.end(), [](double v) { return v < 0; })) {
        std::fprintf(stderr, "a run did not show its dialog\n");
        return 1;
    }
    const double p = median(program), b = median(bare);
    std::printf("start-up to sign-in dialog shown (seeded folder, offscreen, %d runs each)\n", runs);
    std::printf("  first run on an empty folder (seeding):  %8.1f ms\n", seeding);
    std::printf("  QuorvexFBR, median:                      %8.1f ms  (min %.1f)\n", p,
                *std::min_element(program.begin(), program.end()));
    std::printf("  bare Qt program with one dialog, median: %8.1f ms  (min %.1f)\n", b,
                *std::min_element(bare.begin(), bare.end()));
    std::printf("  ratio: %.2fx (target: within 1.5x)\n", p / b);
    fs::remove_all(root, ignored);
    return 0;
}
