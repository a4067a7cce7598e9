#pragma once
// Benchmark builds only: reports the first paint of a window of the given class on standard error
// as the line "SHOWN" and ends the process at once. A first-run credentials dialog on the way is
// closed, so that a fresh folder gets seeded by the first run.

void install_startup_shown_hook(const char* class_name = "quorvex::gui::LoginDialog");
