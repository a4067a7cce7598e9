// main() of every test program: one private temporary root per run, with HOME, TMPDIR and the XDG
// folders inside it, so no test touches the real home folder or another test's files.

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include <gtest/gtest.h>

namespace {

std::string make_root() {
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/quorvex-test-XXXXXX";
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (!mkdtemp(buffer.data())) return {};
    return buffer.data();
}

}  // namespace

int main(int argc, char** argv) {
    const std::string root = make_root();
    if (!root.empty()) {
        namespace fs = std::filesystem;
        for (const char* sub : {"home", "tmp", "config", "runtime", "data", "cache"}) fs::create_directories(fs::path(root) / sub);
        fs::permissions(fs::path(root) / "runtime", fs::perms::owner_all, fs::perm_options::replace);
        setenv("HOME", (root + "/home").c_str(), 1);
        setenv("TMPDIR", (root + "/tmp").c_str(), 1);
        setenv("XDG_CONFIG_HOME", (root + "/config").c_str(), 1);
        setenv("XDG_RUNTIME_DIR", (root + "/runtime").c_str(), 1);
        setenv("XDG_DATA_HOME", (root + "/data").c_str(), 1);
        setenv("XDG_CACHE_HOME", (root + "/cache").c_str(), 1);
    }
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    testing::InitGoogleTest(&argc, argv);
    const int status = RUN_ALL_TESTS();
    if (!root.empty() && !std::getenv("QUORVEX_KEEP_TEST_ROOT")) {
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
    }
    return status;
}
