#pragma once
// The program's console: discarding its output in the packaged build, and the interrupt from it
// (Ctrl+C), which ends the run in an orderly way. One implementation file per platform.

namespace quorvex::gui::platform {

// A console that went away (a closed terminal, a reader that stopped) must not end the program:
// writes to it then simply fail. Call first thing.
void keep_running_without_console();

// From here on, whatever is written to standard output and standard error goes nowhere.
void discard_console_output();

// After this, an interrupt from the console ends every running event loop and makes interrupted()
// true, instead of killing the process. Call once, on the GUI thread, with the QApplication alive.
void install_interrupt_handler();
bool interrupted();

// False when no windowing system can be reached, so that no window could be shown.
bool display_available();

}  // namespace quorvex::gui::platform
