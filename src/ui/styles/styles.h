#pragma once

#include "ui/styles/input_decoration.h"
#include "ui/styles/text_style.h"

#include <QMargins>

// The named text styles and the shared spacing values. A screen uses the "White" style of a pair when
// its palette is dark and the "Gray"/"Dark" style otherwise; the helpers taking `dark` choose for it.
class Styles
{
public:
    static TextStyle h1HeaderGray();
    static TextStyle h1HeaderWhite();
    static TextStyle bodyMediumDark();
    static TextStyle bodyMediumWhite();
    // The body size in bold, for a text the page stresses.
    static TextStyle bodyBoldDark();
    static TextStyle bodyBoldWhite();
    static TextStyle bodyGray();
    static TextStyle bodyWhite();
    static TextStyle bodyPrimary();
    static TextStyle tinyMediumDark();
    static TextStyle tinyMediumWhite();
    static TextStyle tinyGray();
    static TextStyle tinyWhite();
    static TextStyle materialDrawerHeader();

    static TextStyle h1Header(bool dark) { return dark ? h1HeaderWhite() : h1HeaderGray(); }
    static TextStyle bodyMedium(bool dark) { return dark ? bodyMediumWhite() : bodyMediumDark(); }
    static TextStyle body(bool dark) { return dark ? bodyWhite() : bodyGray(); }
    static TextStyle bodyBold(bool dark) { return dark ? bodyBoldWhite() : bodyBoldDark(); }
    static TextStyle tinyMedium(bool dark) { return dark ? tinyMediumWhite() : tinyMediumDark(); }
    static TextStyle tiny(bool dark) { return dark ? tinyWhite() : tinyGray(); }

    // 15 above and below, nothing at the sides.
    static QMargins buttonPadding() { return {0, 15, 0, 15}; }
    // Dense, no inner margins, no counter text and no border in any state.
    static InputDecoration defaultInputDecoration();
    // The padding most secondary pages give their content.
    static QMargins pagePadding() { return {20, 30, 20, 30}; }
};
