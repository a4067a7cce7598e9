#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/security/single_instance.h"
#include "support/log_capture.h"
#include "support/temp_dir.h"

extern char** environ;

namespace quorvex::security {
namespace {

namespace fs = std::filesystem;
using test::read_file;
using test::TempDir;
using test::write_file;

constexpr const char* app_key = "QuorvexFBREnterprise";
constexpr const char* child_home_env = "QUORVEX_GUARD_CHILD_HOME";
constexpr int child_result_fd = 3;

std::string own_pid() { return std::to_string(getpid()); }

// The id of a process that has ended and been reaped.
std::string ended_pid() {
    const pid_t pid = fork();
    if (pid == 0) _exit(0);
    int status = 0;
    waitpid(pid, &status, 0);
    return std::to_string(pid);
}

// Another copy of this test program that takes the guard in `home`, reports its answer and then
// holds whatever it got until finish() (or destruction) lets it end.
class GuardProcess {
public:
    explicit GuardProcess(const fs::path& home) {
        int result_pipe[2];
        int hold_pipe[2];
        if (pipe2(result_pipe, O_CLOEXEC) != 0 || pipe2(hold_pipe, O_CLOEXEC) != 0) throw std::runtime_error("pipe");
        result_fd_ = result_pipe[0];
        hold_fd_ = hold_pipe[1];

        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, hold_pipe[0], STDIN_FILENO);
        posix_spawn_file_actions_adddup2(&actions, result_pipe[1], child_result_fd);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);

        std::vector<std::string> env_text;
        for (char** e = environ; *e; ++e)
            if (!std::string_view(*e).starts_with(child_home_env)) env_text.emplace_back(*e);
        env_text.push_back(std::string(child_home_env) + "=" + home.string());
        std::vector<char*> envp;
        for (auto& text : env_text) envp.push_back(text.data());
        envp.push_back(nullptr);

        std::string self = fs::read_symlink("/proc/self/exe").string();
        char* argv[] = {self.data(), nullptr};
        const int failed = posix_spawn(&pid_, self.c_str(), &actions, nullptr, argv, envp.data());
        posix_spawn_file_actions_destroy(&actions);
        ::close(result_pipe[1]);
        ::close(hold_pipe[0]);
        if (failed) throw std::runtime_error("posix_spawn");
    }

    ~GuardProcess() { finish(); }
    GuardProcess(const GuardProcess&) = delete;
    GuardProcess& operator=(const GuardProcess&) = delete;

    // The child's answer: waits until it has asked the guard.
    bool passed() {
        if (answer_ < 0) {
            char c = 0;
            answer_ = (::read(result_fd_, &c, 1) == 1 && c == '1') ? 1 : 0;
            if (c != '0' && c != '1') ADD_FAILURE() << "the second process gave no answer";
        }
        return answer_ == 1;
    }

    // Lets the child end and reaps it.
    void finish() {
        if (pid_ <= 0) return;
        ::close(hold_fd_);
        ::close(result_fd_);
        int status = 0;
        waitpid(pid_, &status, 0);
        pid_ = 0;
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "second process status " << status;
    }

private:
    pid_t pid_ = 0;
    int result_fd_ = -1;
    int hold_fd_ = -1;
    int answer_ = -1;
};

// The second process of the tests below: the test binary started again with child_home_env set.
// It takes the guard, reports the answer on child_result_fd and holds the guard until its standard
// input closes; it runs before main(), so it never shows up as a test of its own.
[[maybe_unused]] const bool second_process_ran = [] {
    const char* home = std::getenv(child_home_env);
    if (!home) return false;
    setenv("HOME", home, 1);
    const char answer = enforce_single_instance(app_key) ? '1' : '0';
    const bool reported = ::write(child_result_fd, &answer, 1) == 1;
    ::close(child_result_fd);
    char c;
    while (::read(STDIN_FILENO, &c, 1) > 0) {
    }
    std::_Exit(reported ? 0 : 1);
}();

class SingleInstance : public ::testing::Test {
protected:
    void SetUp() override {
        home_ = std::make_unique<TempDir>("home");
        setenv("HOME", home_->path().c_str(), 1);
    }
    void TearDown() override { release_single_instance(); }

    fs::path lock_file(const char* key = app_key) const { return home_->path() / ("." + std::string(key) + ".lock"); }

    std::unique_ptr<TempDir> home_;
};

TEST_F(SingleInstance, FirstCallTakesTheGuardAndTheSecondIsRefused) {
    test::LogCapture log;
    ASSERT_FALSE(fs::exists(lock_file()));
    EXPECT_TRUE(enforce_single_instance(app_key));
    EXPECT_EQ(read_file(lock_file()), own_pid());  // no line end
    EXPECT_FALSE(enforce_single_instance(app_key));
    EXPECT_EQ(read_file(lock_file()), own_pid());

    // The default key is another guard with another file.
    EXPECT_TRUE(enforce_single_instance());
    EXPECT_EQ(read_file(lock_file("QuorvexFBR")), own_pid());
    EXPECT_FALSE(enforce_single_instance("QuorvexFBR"));
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(SingleInstance, SecondProcessIsRefusedUntilTheGuardIsGivenUp) {
    ASSERT_TRUE(enforce_single_instance(app_key));
    {
        GuardProcess second(home_->path());
        EXPECT_FALSE(second.passed());
    }
    EXPECT_EQ(read_file(lock_file()), own_pid());

    release_single_instance();
    EXPECT_EQ(read_file(lock_file()), "");  // this process, still running, no longer claims it
    GuardProcess after_release(home_->path());
    ASSERT_TRUE(after_release.passed());
    // While that process holds it, this one is the second copy.
    EXPECT_FALSE(enforce_single_instance(app_key));
    after_release.finish();

    // The holder ended without giving up: its id is stale now.
    EXPECT_TRUE(enforce_single_instance(app_key));
    EXPECT_EQ(read_file(lock_file()), own_pid());
}

TEST_F(SingleInstance, OfCopiesStartedTogetherExactlyOneRuns) {
    for (int round = 0; round < 6; ++round) {
        SCOPED_TRACE(round);
        std::vector<std::unique_ptr<GuardProcess>> copies;
        for (int i = 0; i < 8; ++i) copies.push_back(std::make_unique<GuardProcess>(home_->path()));
        int passed = 0;
        for (auto& copy : copies) passed += copy->passed() ? 1 : 0;
        EXPECT_EQ(passed, 1);
        copies.clear();
        if (round == 2) write_file(lock_file(), "");
    }
}

TEST_F(SingleInstance, ProgramsStartedByTheHolderDoNotKeepTheLock) {
    // A copy takes the guard, starts a long-lived program (as a file manager would be) and ends
    // without giving the guard up. The next copy must run while that program still lives.
    int pid_pipe[2];
    ASSERT_EQ(pipe(pid_pipe), 0);
    const pid_t holder = fork();
    if (holder == 0) {
        ::close(pid_pipe[0]);
        if (!enforce_single_instance(app_key)) _exit(2);
        pid_t started = 0;
        char sleep_name[] = "sleep";
        char seconds[] = "120";
        char* argv[] = {sleep_name, seconds, nullptr};
        if (posix_spawnp(&started, "sleep", nullptr, nullptr, argv, environ) != 0) _exit(3);
        if (::write(pid_pipe[1], &started, sizeof started) != sizeof started) _exit(4);
        _exit(0);
    }
    ::close(pid_pipe[1]);
    pid_t started = 0;
    const bool got_pid = ::read(pid_pipe[0], &started, sizeof started) == sizeof started;
    ::close(pid_pipe[0]);
    int status = 0;
    waitpid(holder, &status, 0);
    ASSERT_TRUE(got_pid && WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;

    GuardProcess next(home_->path());
    EXPECT_TRUE(next.passed());
    next.finish();
    kill(started, SIGKILL);
}

TEST_F(SingleInstance, StaleFileIsOverwritten) {
    const std::string dead = ended_pid();
    const std::string stale[] = {
        dead, " " + dead + " \n", "0", "-1", "-" + own_pid(), "", " \n\t", "garbage", own_pid() + "abc",
        own_pid() + ".0", "1e3", "99999999999999999999", "12 34",
    };
    for (const auto& text : stale) {
        SCOPED_TRACE(::testing::PrintToString(text));
        write_file(lock_file(), text);
        EXPECT_TRUE(enforce_single_instance(app_key));
        EXPECT_EQ(read_file(lock_file()), own_pid());
        release_single_instance();
    }
}

TEST_F(SingleInstance, FileNamingARunningProcessRefuses) {
    // Our own id stands for any running process here; pid 1 is another user's process for most runs.
    const std::string running[] = {own_pid(), own_pid() + "\n", "  " + own_pid() + " \r\n", "\t+" + own_pid(), "1"};
    for (const auto& text : running) {
        SCOPED_TRACE(::testing::PrintToString(text));
        write_file(lock_file(), text);
        EXPECT_FALSE(enforce_single_instance(app_key));
        EXPECT_EQ(read_file(lock_file()), text);  // left as it was
    }
}

TEST_F(SingleInstance, FailsOpenWithoutAUsableHomeFolder) {
    const fs::path missing = home_->path() / "no-such-folder";
    setenv("HOME", missing.c_str(), 1);
    EXPECT_TRUE(enforce_single_instance(app_key));
    EXPECT_FALSE(fs::exists(missing));
}

TEST_F(SingleInstance, ReadOnlyLockFileStillNamesItsOwner) {
    write_file(lock_file(), "1");
    fs::permissions(lock_file(), fs::perms::owner_read);
    EXPECT_FALSE(enforce_single_instance(app_key));
    fs::permissions(lock_file(), fs::perms::owner_read | fs::perms::owner_write);
    write_file(lock_file(), ended_pid());
    fs::permissions(lock_file(), fs::perms::owner_read);
    EXPECT_TRUE(enforce_single_instance(app_key));
}

}  // namespace
}  // namespace quorvex::security
