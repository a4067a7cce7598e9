#pragma once
// Screenshots for a reviewer to look at: a widget shown and saved as <build>/screenshots/<name>.png.

#include <string>

#include <QWidget>

namespace quorvex::test {

// Shows the widget, lets the event loop lay it out and saves what it paints; a GoogleTest failure
// when nothing could be grabbed or saved.
void save_screenshot(QWidget& widget, const std::string& name);

}  // namespace quorvex::test
