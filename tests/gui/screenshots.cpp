// Saves the sign-in dialog, the first-run dialog and the main window in the light and the dark
// appearance as PNG files under <build>/screenshots, for a reviewer to look at. Label "screenshots".

#include <filesystem>

#include <gtest/gtest.h>

#include <QImage>
#include <QPixmap>

#include "gui/dialogs/first_run_dialog.h"
#include "gui/dialogs/login_dialog.h"
#include "gui/main_window/fbr_app.h"
#include "gui/skin_theme.h"
#include "store_fixture.h"
#include "support/gui/fake_desktop_service.h"
#include "support/gui/fake_dialog_service.h"
#include "support/gui/qt_app.h"

namespace gui = quorvex::gui;
namespace fs = std::filesystem;

namespace {

void save(QWidget& widget, const std::string& name) {
    widget.show();
    QCoreApplication::processEvents();
    const fs::path folder = fs::path(QUORVEX_BUILD_DIR) / "screenshots";
    fs::create_directories(folder);
    const QPixmap shot = widget.grab();
    ASSERT_FALSE(shot.isNull()) << name;
    ASSERT_TRUE(shot.save(QString::fromStdString((folder / (name + ".png")).string()))) << name;
}

}  // namespace

TEST(Screenshots, SignInFirstRunAndMainWindowLightAndDark) {
    quorvex::test::qt_app();
    auto& store = quorvex::test::test_store();
    const std::string credentials = store.take_first_run_credentials();
    const auto user = quorvex::test::make_user("amina", "password-1", "Amina Khan", "Admin");
    store.save_setting("current_user_role", "Admin");
    quorvex::test::FakeDialogService dialogs;
    quorvex::test::FakeDesktopService desktop;

    for (const auto& [appearance, mode] : {std::pair{gui::Appearance::Light, "light"}, std::pair{gui::Appearance::Dark, "dark"}}) {
        gui::apply_skin_theme("", appearance);
        gui::LoginDialog login(nullptr, {dialogs, desktop});
        save(login, std::string("sign_in_") + mode);

        gui::FirstRunDialog first_run(nullptr, {dialogs, desktop}, QString::fromStdString(credentials));
        save(first_run, std::string("first_run_") + mode);

        auto* window = new gui::FBRApp(user, {dialogs, desktop});
        window->setWindowState(Qt::WindowNoState);
        window->resize(1400, 900);
        save(*window, std::string("main_window_") + mode);
        delete window;
    }
}
