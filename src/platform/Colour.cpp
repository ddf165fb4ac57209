#include "platform/Colour.h"

#include <QGuiApplication>
#include <QPalette>

namespace {

QPalette::ColorRole RoleFor(TColor color, bool &known)
{
    known = true;
    switch (color) {
    case clWindow: return QPalette::Base;
    case clWindowText: return QPalette::Text;
    case clHighlight: return QPalette::Highlight;
    case clHighlightText: return QPalette::HighlightedText;
    case clBtnFace: return QPalette::Button;
    case clBtnShadow: return QPalette::Dark;
    case clBtnText: return QPalette::ButtonText;
    case clBtnHighlight: return QPalette::Light;
    case clInfoBk: return QPalette::ToolTipBase;
    case clInfoText: return QPalette::ToolTipText;
    case clGrayText: return QPalette::PlaceholderText;
    default: known = false; return QPalette::Window;
    }
}

} // namespace

TColor ColorToRGB(TColor color)
{
    if (!(color & clSystemColor))
        return color & 0xFFFFFF;
    bool known = false;
    const QPalette::ColorRole role = RoleFor(color, known);
    const QPalette palette = QGuiApplication::instance() ? QGuiApplication::palette() : QPalette();
    QColor c = palette.color(role);
    if (color == clGrayText)
        c = palette.color(QPalette::Disabled, QPalette::WindowText);
    return FromQColor(c);
}

QColor ToQColor(TColor color)
{
    const TColor rgb = ColorToRGB(color);
    return QColor(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF);
}

TColor FromQColor(const QColor &color)
{
    return RGBColor(color.red(), color.green(), color.blue());
}
