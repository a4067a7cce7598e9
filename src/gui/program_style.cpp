/*
 * Wraps Fusion in a proxy that changes two things: the password mask character, and the bevel of
 * push buttons that flat_button_look() describes. Every other element and hint goes to Fusion.
 */
#include "gui/program_style.h"

#include <QPainter>
#include <QPainterPath>
#include <QStyleFactory>
#include <QStyleOptionButton>
#include <QWidget>

#include "gui/style.h"

namespace quorvex::gui {

ProgramStyle::ProgramStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}

int ProgramStyle::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                            QStyleHintReturn* data) const {
    if (hint == SH_LineEdit_PasswordCharacter) return 0x2022;  // "•"
    return QProxyStyle::styleHint(hint, option, widget, data);
}

void ProgramStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                               const QWidget* widget) const {
    // A null widget or a widget with no look leaves the button entirely to Fusion.
    const ButtonLook* look = widget ? flat_button_look(widget) : nullptr;
    if (element != CE_PushButtonBevel || !look) {
        QProxyStyle::drawControl(element, option, painter, widget);
        return;
    }
    const bool enabled = option->state & State_Enabled;
    const bool hovered = enabled && (option->state & State_MouseOver);
    const bool pressed = option->state & (State_Sunken | State_On);
    QColor fill = look->background;
    // A transparent background only gets a faint grey on hover; pressed and disabled do not change
    // it.
    if (fill.alpha() == 0) {
        if (hovered) fill = QColor(128, 128, 128, 40);
    } else {
        // Without a hover colour, hover darkens the background by 15%. Pressed darkens the current
        // fill a further 10%, and disabled makes it translucent.
        if (hovered) fill = look->hover.isValid() ? look->hover : look->background.darker(115);
        if (pressed) fill = fill.darker(110);
        if (!enabled) fill.setAlpha(150);
    }
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    // The half-pixel inset puts the one-pixel antialiased outline on pixel centres inside the
    // rect; the corner radius is 6.
    shape.addRoundedRect(QRectF(option->rect).adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
    painter->fillPath(shape, fill);
    if (look->border.isValid()) {
        painter->setPen(QPen(look->border, 1));
        painter->drawPath(shape);
    }
    // The dotted focus ring is drawn over any border, in the palette's Highlight colour.
    if (enabled && (option->state & State_HasFocus)) {
        painter->setPen(QPen(option->palette.color(QPalette::Highlight), 1, Qt::DotLine));
        painter->drawPath(shape);
    }
    painter->restore();
}

}  // namespace quorvex::gui
