/*
 * The Windows half of the single-instance guard, built only under _WIN32. enforce_single_instance
 * turns the key into a wide "Global\" mutex name, asks to own that named mutex, and records the
 * handle of each mutex it passed. release_single_instance releases and closes every recorded
 * handle. Both hold one process-wide std::mutex on state that is never destroyed.
 */
#include "core/security/single_instance.h"

#ifdef _WIN32

#include <windows.h>

#include <exception>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

#include "utils/log.h"

namespace quorvex::security {
namespace {

struct GuardState {
    std::mutex lock;
    // The handles of the mutexes this process passed; the system frees them when the process ends.
    std::vector<HANDLE> mutex_handles;
};

GuardState& state() {
    static GuardState* s = new GuardState;
    return *s;
}

std::wstring widen(std::string_view text) {
    if (text.empty()) return {};
    // This first call, with a null buffer, only measures the wide length. MB_ERR_INVALID_CHARS
    // makes invalid UTF-8 give 0, which is caught on the next line.
    const int size = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(), static_cast<int>(text.size()),
                                         nullptr, 0);
    if (size <= 0) throw std::runtime_error("the application key is not valid UTF-8");
    std::wstring wide(static_cast<std::size_t>(size), L'\0');
    MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(), static_cast<int>(text.size()), wide.data(), size);
    return wide;
}

}  // namespace

bool enforce_single_instance(std::string_view app_name) {
    auto& s = state();
    std::lock_guard guard(s.lock);
    try {
        const std::wstring name = L"Global\\" + widen(app_name) + L"_SingleInstance";
        HANDLE handle = CreateMutexW(nullptr, TRUE, name.c_str());
        // The error is read at once, before any other call can replace it.
        const DWORD last_error = GetLastError();
        // An existing mutex means another holder, including this process after an earlier call for
        // the same key. The returned handle is closed rather than kept.
        if (last_error == ERROR_ALREADY_EXISTS) {
            if (handle) CloseHandle(handle);
            log::warning("Another instance is already running");
            return false;
        }
        // A failed call (no handle) lets this copy run too: the guard fails open.
        if (handle) s.mutex_handles.push_back(handle);
        log::info("Single instance mutex acquired");
        return true;
    } catch (const std::exception& e) {
        // A key that is not valid UTF-8 ends here, and this copy may run.
        log::warning(std::string("Could not create single-instance mutex: ") + e.what());
        return true;
    }
}

void release_single_instance() {
    auto& s = state();
    std::lock_guard guard(s.lock);
    for (HANDLE handle : s.mutex_handles) {
        ReleaseMutex(handle);
        CloseHandle(handle);
    }
    s.mutex_handles.clear();
}

}  // namespace quorvex::security

#endif  // _WIN32
