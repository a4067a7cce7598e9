#include "gui/style.h"

#include <QLabel>
#include <QPushButton>

namespace quorvex::gui {

QFont make_font(const QString& family, int pixel_size, bool bold) {
    QFont font(family);
    font.setPixelSize(pixel_size);
    font.setBold(bold);
    // Arial and Consolas are often absent on free desktops; fall back to the matching kind of face.
    font.setStyleHint(family.startsWith(QLatin1String("Consolas")) || family.startsWith(QLatin1String("Courier"))
                          ? QFont::Monospace
                          : QFont::SansSerif);
    return font;
}

void style_button(QPushButton* button, const ButtonLook& look) {
    const QColor hover = look.hover.isValid() ? look.hover : look.background.darker(115);
    const QString border = look.border.isValid()
                               ? QStringLiteral("1px solid %1").arg(look.border.name())
                               : QStringLiteral("none");
    const QString background =
        look.background.alpha() == 0 ? QStringLiteral("transparent") : look.background.name();
    const QString hover_background = look.background.alpha() == 0 ? QStringLiteral("rgba(128,128,128,40)") : hover.name();
    button->setStyleSheet(QStringLiteral("QPushButton { background-color: %1; color: %2; border: %3; border-radius: 6px;"
                                         " padding: 0 10px; }"
                                         "QPushButton:hover { background-color: %4; }"
                                         "QPushButton:disabled { color: rgba(255,255,255,150); }")
                              .arg(background, look.text.name(), border, hover_background));
    button->setCursor(Qt::PointingHandCursor);
}

void set_text_color(QLabel* label, const QColor& color) {
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
}

}  // namespace quorvex::gui
