#include "ui/styles/styles.h"

#include "ui/styles/kyv_colors.h"

namespace {

constexpr int bold = 700;
constexpr int medium = 500;
constexpr int regular = 400;

// An absent colour or spacing stays unset in the result. A spacing of 0 is different:
// TextStyle::font() then sets zero spacing explicitly.
TextStyle style(int size, int weight, std::optional<QRgb> color, std::optional<qreal> spacing)
{
    TextStyle s;
    s.pixelSize = size;
    s.weight = weight;
    if (color)
        s.color = QColor::fromRgba(*color);
    s.letterSpacing = spacing;
    return s;
}

} // namespace

TextStyle Styles::h1HeaderGray()
{
    return style(20, medium, KyvColors::darkBlueGrey, 0);
}

TextStyle Styles::h1HeaderWhite()
{
    return style(20, medium, KyvColors::white, 0);
}

TextStyle Styles::bodyMediumDark()
{
    return style(15, medium, KyvColors::darkBlueGrey, std::nullopt);
}

TextStyle Styles::bodyMediumWhite()
{
    return style(15, medium, KyvColors::white, std::nullopt);
}

TextStyle Styles::bodyBoldDark()
{
    return style(15, bold, KyvColors::darkBlueGrey, std::nullopt);
}

TextStyle Styles::bodyBoldWhite()
{
    return style(15, bold, KyvColors::white, std::nullopt);
}

TextStyle Styles::bodyGray()
{
    return style(15, regular, KyvColors::panelGrey, std::nullopt);
}

TextStyle Styles::bodyWhite()
{
    return style(15, regular, KyvColors::white, std::nullopt);
}

TextStyle Styles::bodyPrimary()
{
    // With no colour, TextStyle::applyTo() changes the font and leaves the palette alone.
    return style(15, regular, std::nullopt, std::nullopt);
}

TextStyle Styles::tinyMediumDark()
{
    return style(13, medium, KyvColors::darkBlueGrey, 0);
}

TextStyle Styles::tinyMediumWhite()
{
    return style(13, medium, KyvColors::white, 0);
}

TextStyle Styles::tinyGray()
{
    return style(13, regular, KyvColors::panelGrey, 0);
}

TextStyle Styles::tinyWhite()
{
    return style(13, regular, KyvColors::white, 0);
}

TextStyle Styles::materialDrawerHeader()
{
    return style(10, regular, KyvColors::darkBlueGrey, 0.4);
}

InputDecoration Styles::defaultInputDecoration()
{
    InputDecoration decoration;
    decoration.isDense = true;
    // Together with the disabled border, this makes InputDecoration::applyTo() remove the frame
    // and the margins.
    decoration.contentPadding = {0, 0, 0, 0};
    decoration.showCounter = false;
    decoration.hasBorder = false;
    return decoration;
}
