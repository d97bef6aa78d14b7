#pragma once

#include <QString>

// The texts the shared widgets show or read to screen readers. Button labels come from the localized
// text table; the few that the toolkit itself supplies (names of the standard title-bar buttons and of
// the waiting animation) are held here in English and German.
class UiTexts
{
public:
    static QString ok();
    static QString cancel();
    static QString confirm();

    // Toolkit texts.
    static QString back();
    static QString openNavigationMenu();
    static QString loading();
    static QString dismiss();
    static QString refresh();
    // The page shown for a part of the client that this version does not have yet.
    static QString notYetAvailable();

    // Names that the data field widgets give their icons for screen readers.
    static QString moreInformation();
    static QString showPassword();
    static QString hidePassword();
    static QString deleteAttachment();
    static QString chooseDate();
    static QString passwordStrength();
    // The dialog for a link that no program on the device opens.
    static QString linkNotOpened();
    static QString linkNotOpenedInfo();
    static QString copyAddress();
    // The fixed text of a data field that cannot be shown; English in every language.
    static QString invalidDataField();
};
