#pragma once

#include <QString>

// Names that the data field widgets give their icons for screen readers, in English and German. The
// visible texts come from the localized text table.
class InputFieldTexts
{
public:
    static QString moreInformation();
    static QString showPassword();
    static QString hidePassword();
    static QString deleteAttachment();
    static QString chooseDate();
    static QString passwordStrength();
    // The fixed text of a data field that cannot be shown; English in every language.
    static QString invalidDataField();
};
