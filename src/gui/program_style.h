#pragma once
// The program's widget style: Fusion, with flat coloured buttons (see style_button() in
// gui/style.h) and "•" as the password mask. Drawing them in the style instead of through style
// sheets keeps every window's construction cheap.

#include <QProxyStyle>

namespace quorvex::gui {

class ProgramStyle : public QProxyStyle {
public:
    ProgramStyle();

    int styleHint(StyleHint hint, const QStyleOption* option = nullptr, const QWidget* widget = nullptr,
                  QStyleHintReturn* data = nullptr) const override;
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget = nullptr) const override;
};

}  // namespace quorvex::gui
