/*
 * Saves a widget's painted image as a PNG in the screenshot folder for a person to inspect.
 */
#include "support/gui/screenshot.h"

#include <filesystem>

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QPixmap>

namespace quorvex::test {

void save_screenshot(QWidget& widget, const std::string& name) {
    namespace fs = std::filesystem;
    widget.show();
    // Lets the pending show and layout events run first, so the grab shows the laid-out widget.
    QCoreApplication::processEvents();
    const fs::path folder = fs::path(QUORVEX_SCREENSHOT_DIR);
    fs::create_directories(folder);
    const QPixmap shot = widget.grab();
    ASSERT_FALSE(shot.isNull()) << name;
    ASSERT_TRUE(shot.save(QString::fromStdString((folder / (name + ".png")).string()))) << name;
}

}  // namespace quorvex::test
