#pragma once
// One world per test program of the invoice road: the test program's application folder
// (support/gui/store_fixture.h) with an installation file that points the client at the authority's
// fake on 127.0.0.1, the store inside it with a configured seller and two buyers, and a composer
// with stand-in services.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "config/scenarios.h"
#include "gui/dashboard/invoice_composer.h"
#include "support/fake_fbr_server.h"
#include "support/gui/stand_in_services.h"

namespace quorvex::gui {
class ResponseViewer;
}

namespace quorvex::test {

struct InvoiceWorld {
    static constexpr double TIMEOUT = 2.0;  // seconds; the installation file's API_TIMEOUT
    FakeFbrServer fake;
    std::int64_t registered_buyer = 0;    // "Ali Traders (1234567)", Punjab, Registered
    std::int64_t unregistered_buyer = 0;  // "Bilal Store (3520212345671)", no province or address
};

// Made on first use (the application folder pointed at it), never destroyed.
InvoiceWorld& invoice_world();

// The gateway behaviour on every route, the seller settings (province stored as "sindh"), the
// fake's token, environment "" and current_user_id "7" stored again.
void reset_invoice_world();

// The fixture of the road's window tests: the QApplication, and the world reset.
class InvoiceRoadTest : public ::testing::Test {
protected:
    void SetUp() override;
};

// A composer as the only window, with recording services.
struct ComposerHarness : StandInServices {
    std::unique_ptr<gui::InvoiceComposer> composer;

    ComposerHarness();
    ~ComposerHarness();
    gui::InvoiceComposer& operator*() { return *composer; }
    gui::InvoiceComposer* operator->() { return composer.get(); }
};

void select_buyer(gui::InvoiceComposer& composer, std::int64_t buyer_id);
// As the user picks it from the menu (sale type, schedule and every row's rate follow).
void choose_scenario(gui::InvoiceComposer& composer, const std::string& display_name);

struct ItemLine {
    std::string hs, desc, uom, qty, price, disc, rate;
};

// A whole invoice: scenario, buyer, date 2025-05-21, tax period 202505, "Auto Ref" off with `ref`,
// and exactly these rows.
void fill_invoice(gui::InvoiceComposer& composer, const std::string& scenario, std::int64_t buyer_id,
                  const std::string& ref, const std::vector<ItemLine>& lines);

// Runs the event loop until done() (at most timeout_ms).
bool wait_until(const std::function<bool()>& done, int timeout_ms = 10000);

// The newest visible response viewer, or null.
gui::ResponseViewer* newest_viewer();

// While it lives, every insert into the history fails as a full disk would make it fail.
class HistoryWriteBlocker {
public:
    HistoryWriteBlocker();
    ~HistoryWriteBlocker();
    HistoryWriteBlocker(const HistoryWriteBlocker&) = delete;
    HistoryWriteBlocker& operator=(const HistoryWriteBlocker&) = delete;
};

// The number of history rows.
std::size_t history_count();

}  // namespace quorvex::test
