// Saves the sign-in dialog, the first-run dialog and the main window in the light and the dark
// appearance as PNG files under <build>/screenshots, for a reviewer to look at. Label "screenshots".

#include <gtest/gtest.h>

#include "gui/dialogs/first_run_dialog.h"
#include "gui/dialogs/login_dialog.h"
#include "gui/main_window/fbr_app.h"
#include "gui/skin_theme.h"
#include "support/gui/qt_app.h"
#include "support/gui/screenshot.h"
#include "support/gui/stand_in_services.h"
#include "support/gui/store_fixture.h"

namespace gui = quorvex::gui;
using quorvex::test::save_screenshot;

TEST(Screenshots, SignInFirstRunAndMainWindowLightAndDark) {
    quorvex::test::qt_app();
    auto& store = quorvex::test::test_store();
    const std::string credentials = store.take_first_run_credentials();
    const auto user = quorvex::test::make_user("amina", "password-1", "Amina Khan", "Admin");
    store.save_setting("current_user_role", "Admin");
    quorvex::test::StandInServices fakes;

    for (const auto& [appearance, mode] : {std::pair{gui::Appearance::Light, "light"}, std::pair{gui::Appearance::Dark, "dark"}}) {
        gui::apply_skin_theme("", appearance);
        gui::LoginDialog login(nullptr, fakes.services);
        save_screenshot(login, std::string("sign_in_") + mode);

        gui::FirstRunDialog first_run(nullptr, fakes.services, QString::fromStdString(credentials));
        save_screenshot(first_run, std::string("first_run_") + mode);

        auto* window = new gui::FBRApp(user, fakes.services);
        window->setWindowState(Qt::WindowNoState);
        window->resize(1400, 900);
        save_screenshot(*window, std::string("main_window_") + mode);
        delete window;
    }
}
