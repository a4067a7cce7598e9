#pragma once
// Fonts and coloured widgets in the program's look. Font sizes are pixel sizes: the window sizes of
// the program were laid out for them.

#include <QColor>
#include <QFont>
#include <QString>

class QLabel;
class QPushButton;

namespace quorvex::gui {

QFont make_font(const QString& family, int pixel_size, bool bold = false);

// The font table.
namespace fonts {
inline QFont heading_xl() { return make_font(QStringLiteral("Arial Black"), 24); }
inline QFont heading_lg() { return make_font(QStringLiteral("Arial"), 20, true); }
inline QFont heading_md() { return make_font(QStringLiteral("Arial"), 16, true); }
inline QFont heading_sm() { return make_font(QStringLiteral("Arial"), 14, true); }
inline QFont body() { return make_font(QStringLiteral("Arial"), 12); }
inline QFont body_sm() { return make_font(QStringLiteral("Arial"), 10); }
inline QFont mono() { return make_font(QStringLiteral("Consolas"), 11); }
inline QFont mono_sm() { return make_font(QStringLiteral("Consolas"), 10); }
}  // namespace fonts

// The button table: height and font of each size.
struct ButtonSize {
    int height;
    QFont font;
};
namespace button_sizes {
inline ButtonSize xl() { return {50, make_font(QStringLiteral("Arial"), 16, true)}; }
inline ButtonSize lg() { return {45, make_font(QStringLiteral("Arial"), 14, true)}; }
inline ButtonSize md() { return {40, make_font(QStringLiteral("Arial"), 12)}; }
inline ButtonSize sm() { return {35, make_font(QStringLiteral("Arial"), 11)}; }
inline ButtonSize xs() { return {30, make_font(QStringLiteral("Arial"), 10)}; }
}  // namespace button_sizes

// A flat button in `background` (and `hover` under the mouse; a darker shade when not given); a
// transparent background draws only the border. Drawn by the program's style (gui/program_style.h).
struct ButtonLook {
    QColor background;
    QColor text = Qt::white;
    QColor hover = {};
    QColor border = {};  // a one-pixel border when valid
};
void style_button(QPushButton* button, const ButtonLook& look);
// The look given to a button by style_button(), or null.
const ButtonLook* flat_button_look(const QWidget* widget);

// A label in a fixed colour that the palette does not change.
void set_text_color(QLabel* label, const QColor& color);

}  // namespace quorvex::gui
