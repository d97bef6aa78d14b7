#include "ui/widgets/ui_texts.h"

#include "utils/app_localizations.h"

using namespace Qt::StringLiterals;

namespace {
// The language has just two values, so a French locale, for example, gives false here and the
// callers fall back to their English literal.
bool german()
{
    return AppLocalizations::of().language() == AppLocalizations::Language::German;
}
} // namespace

QString UiTexts::ok()
{
    return AppLocalizations::of().ok();
}

QString UiTexts::cancel()
{
    return AppLocalizations::of().cancel();
}

QString UiTexts::confirm()
{
    return AppLocalizations::of().confirm();
}

QString UiTexts::back()
{
    return german() ? u"Zurück"_s : u"Back"_s;
}

QString UiTexts::openNavigationMenu()
{
    return german() ? u"Navigationsmenü öffnen"_s : u"Open navigation menu"_s;
}

QString UiTexts::refresh()
{
    return german() ? u"Aktualisieren"_s : u"Refresh"_s;
}

QString UiTexts::notYetAvailable()
{
    return german() ? u"Diese Seite gibt es in dieser Version noch nicht."_s
                    : u"This page is not available in this version yet."_s;
}

QString UiTexts::loading()
{
    return german() ? u"Wird geladen"_s : u"Loading"_s;
}

QString UiTexts::dismiss()
{
    return german() ? u"Schließen"_s : u"Dismiss"_s;
}

QString UiTexts::moreInformation()
{
    return german() ? u"Weitere Informationen"_s : u"More information"_s;
}

QString UiTexts::showPassword()
{
    return german() ? u"Eingabe anzeigen"_s : u"Show input"_s;
}

QString UiTexts::hidePassword()
{
    return german() ? u"Eingabe verbergen"_s : u"Hide input"_s;
}

QString UiTexts::deleteAttachment()
{
    return german() ? u"Anhang löschen"_s : u"Delete attachment"_s;
}

QString UiTexts::chooseDate()
{
    return german() ? u"Datum auswählen"_s : u"Choose date"_s;
}

QString UiTexts::passwordStrength()
{
    return german() ? u"Passwortstärke"_s : u"Password strength"_s;
}

QString UiTexts::linkNotOpened()
{
    return german() ? u"Link konnte nicht geöffnet werden"_s : u"Link could not be opened"_s;
}

QString UiTexts::linkNotOpenedInfo()
{
    return german()
               ? u"Kein Programm auf diesem Gerät kann diese Adresse öffnen. Sie können sie kopieren und "
                 u"selbst öffnen:"_s
               : u"No program on this device can open this address. You can copy it and open it "
                 u"yourself:"_s;
}

QString UiTexts::copyAddress()
{
    return german() ? u"Adresse kopieren"_s : u"Copy address"_s;
}

QString UiTexts::invalidDataField()
{
    return u"Error - Invalid data field!"_s;
}
