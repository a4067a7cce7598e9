// Saves the Dashboard with a filled invoice and the response viewer after an accepted and after a
// rejected submission, in the light and the dark appearance, as PNG files under
// <build>/screenshots for a reviewer to look at. Label "screenshots".

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include "gui/dashboard/dashboard_tab.h"
#include "gui/dashboard/item_row.h"
#include "gui/dialogs/response_viewer.h"
#include "gui/main_window/fbr_app.h"
#include "gui/skin_theme.h"
#include "invoice_world.h"
#include "support/gui/qt_app.h"
#include "support/gui/screenshot.h"
#include "support/gui/stand_in_services.h"

namespace gui = quorvex::gui;
using quorvex::test::FakeFbrServer;
using quorvex::test::save_screenshot;
namespace fake_fbr = quorvex::test::fake_fbr;

TEST(Screenshots, DashboardWithAnInvoiceAndTheResponseViewer) {
    quorvex::test::qt_app();
    quorvex::test::reset_invoice_world();
    auto& world = quorvex::test::invoice_world();
    quorvex::test::StandInServices fakes;
    // Every yes/no question is answered yes, so nothing on the way to submitting stops the flow.
    fakes.dialogs.default_yes_no = true;
    quorvex::database::UserRow user;
    // Id 7 matches the current_user_id that the world stores.
    user.id = 7;
    user.username = "amina";
    user.full_name = "Amina Khan";
    user.role = "Admin";

    for (const auto& [appearance, mode] : {std::pair{gui::Appearance::Light, "light"}, std::pair{gui::Appearance::Dark, "dark"}}) {
        // Applied before the window is made, so the window is drawn in this appearance.
        gui::apply_skin_theme("", appearance);
        auto* window = new gui::FBRApp(user, fakes.services);
        // Cleared from any maximised state so that the resize gives a 1400 by 900 image.
        window->setWindowState(Qt::WindowNoState);
        window->resize(1400, 900);
        gui::InvoiceComposer* composer = gui::composer_of(*window);
        ASSERT_NE(composer, nullptr);
        quorvex::test::select_buyer(*composer, world.registered_buyer);
        composer->auto_fill_test_data();
        composer->add_item_row()->price_edit()->setText("1250");
        save_screenshot(*window, std::string("dashboard_invoice_") + mode);

        // Set before the click that sends the submission.
        world.fake.set_answer(FakeFbrServer::POST_SANDBOX, fake_fbr::post_success());
        composer->submit_button()->click();
        ASSERT_TRUE(quorvex::test::wait_until([] { return quorvex::test::newest_viewer() != nullptr; }));
        save_screenshot(*window, std::string("dashboard_after_success_") + mode);
        gui::ResponseViewer* accepted = quorvex::test::newest_viewer();
        save_screenshot(*accepted, std::string("response_viewer_success_") + mode);
        accepted->close();
        // Runs pending deferred deletions now, so a viewer deleted on close is gone before the
        // second submission.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

        world.fake.set_answer(FakeFbrServer::POST_SANDBOX, fake_fbr::line_rejection());
        // The submit button can still be disabled after the first submission; this waits up to 6 s
        // for it before clicking again.
        ASSERT_TRUE(quorvex::test::wait_until([&] { return composer->submit_button()->isEnabled(); }, 6000));
        composer->submit_button()->click();
        ASSERT_TRUE(quorvex::test::wait_until([] { return quorvex::test::newest_viewer() != nullptr; }));
        save_screenshot(*quorvex::test::newest_viewer(), std::string("response_viewer_rejection_") + mode);
        // The window was made with new and has no parent, so it is deleted here before the other
        // appearance.
        delete window;
    }
}
