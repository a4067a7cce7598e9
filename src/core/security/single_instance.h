#pragma once
// The guard that lets one copy of the program run at a time.
//
// Linux and other POSIX systems: the file "." + app_name + ".lock" in the user's home folder ($HOME,
// else the password database's entry), holding the decimal process id of the copy that passed, with
// no line end. The holder also keeps an exclusive flock() on it for as long as it runs, so of two
// copies started at the same moment exactly one passes. A copy is refused while another process holds
// that lock or while the file names a running process (any program's: an id that kill(id, 0) finds,
// also when it answers "not permitted"). A file naming an ended process, an id of 0 or below, or text
// that is no whole number (blanks and line ends around the digits are allowed) is stale and is
// overwritten. Nothing is logged on these systems. The file is never deleted.
//
// Windows: the named mutex "Global\" + app_name + "_SingleInstance", with the log lines INFO
// "Single instance mutex acquired" and WARNING "Another instance is already running".
//
// The guard fails open: when the home folder or the file cannot be used, or the mutex cannot be made,
// the copy may run. Call it from one thread (the start-up's).

#include <string_view>

#include "security_export.h"

namespace quorvex::security {

// True when this copy may run; false when another copy holds the guard for this key. A second call
// for the same key in the same process answers false: the guard names this very process.
SECURITY_EXPORT bool enforce_single_instance(std::string_view app_name = "QuorvexFBR");

// Gives up every guard this process holds, so that a new run started next (the program's restart)
// is not refused by this one while it ends. On POSIX systems the lock file is emptied and unlocked;
// on Windows the mutex is released and closed. Does nothing when no guard is held.
SECURITY_EXPORT void release_single_instance();

}  // namespace quorvex::security
