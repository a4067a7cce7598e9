#include "gui/style.h"

#include <QLabel>
#include <QPushButton>

namespace quorvex::gui {

QFont make_font(const QString& family, int pixel_size, bool bold) {
    QFont font(family);
    font.setPixelSize(pixel_size);
    font.setBold(bold);
    // "Arial Black" names a weight as well as a face; a stand-in face keeps the weight.
    if (family.endsWith(QLatin1String(" Black"))) font.setWeight(QFont::Black);
    // Arial and Consolas are often absent on free desktops; fall back to the matching kind of face.
    font.setStyleHint(family.startsWith(QLatin1String("Consolas")) || family.startsWith(QLatin1String("Courier"))
                          ? QFont::Monospace
                          : QFont::SansSerif);
    return font;
}

namespace {

// The looks live with their buttons: a child object that dies with the button.
class LookHolder : public QObject {
public:
    LookHolder(QObject* owner, ButtonLook look) : QObject(owner), look(std::move(look)) {
        setObjectName(QStringLiteral("quorvex_button_look"));
    }
    ButtonLook look;
};

}  // namespace

void style_button(QPushButton* button, const ButtonLook& look) {
    if (auto* held = button->findChild<LookHolder*>(QStringLiteral("quorvex_button_look"), Qt::FindDirectChildrenOnly))
        held->look = look;
    else
        new LookHolder(button, look);
    QPalette palette = button->palette();
    palette.setColor(QPalette::ButtonText, look.text);
    QColor disabled = look.text;
    disabled.setAlpha(150);
    palette.setColor(QPalette::Disabled, QPalette::ButtonText, disabled);
    button->setPalette(palette);
    button->setFlat(false);
    button->setAttribute(Qt::WA_Hover);
    button->setCursor(Qt::PointingHandCursor);
    button->update();
}

const ButtonLook* flat_button_look(const QWidget* widget) {
    auto* held = widget->findChild<LookHolder*>(QStringLiteral("quorvex_button_look"), Qt::FindDirectChildrenOnly);
    return held ? &held->look : nullptr;
}

void set_text_color(QLabel* label, const QColor& color) {
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
}

}  // namespace quorvex::gui
