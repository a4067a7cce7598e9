#pragma once
// The fixture of a window's tests: the program's QApplication, the store in the test program's
// temporary application folder, and recording stand-ins for the window's services.

#include <gtest/gtest.h>

#include "support/gui/qt_app.h"
#include "support/gui/stand_in_services.h"
#include "support/gui/store_fixture.h"

namespace quorvex::test {

class WindowTest : public ::testing::Test, public StandInServices {
protected:
    void SetUp() override {
        qt_app();
        test_store();
    }
};

}  // namespace quorvex::test
