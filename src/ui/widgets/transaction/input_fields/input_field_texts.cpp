/*
 * Chooses between a German and an English literal at each call, with English for every language
 * but German. Nothing is cached, so a text already handed to an icon stays in its old language
 * until it is fetched and set again.
 */
#include "ui/widgets/transaction/input_fields/input_field_texts.h"

#include "utils/app_localizations.h"

using namespace Qt::StringLiterals;

namespace {
bool german()
{
    return AppLocalizations::of().language() == AppLocalizations::Language::German;
}
} // namespace

QString InputFieldTexts::moreInformation()
{
    return german() ? u"Weitere Informationen"_s : u"More information"_s;
}

QString InputFieldTexts::showPassword()
{
    return german() ? u"Eingabe anzeigen"_s : u"Show input"_s;
}

QString InputFieldTexts::hidePassword()
{
    return german() ? u"Eingabe verbergen"_s : u"Hide input"_s;
}

QString InputFieldTexts::deleteAttachment()
{
    return german() ? u"Anhang löschen"_s : u"Delete attachment"_s;
}

QString InputFieldTexts::chooseDate()
{
    return german() ? u"Datum auswählen"_s : u"Choose date"_s;
}

QString InputFieldTexts::passwordStrength()
{
    return german() ? u"Passwortstärke"_s : u"Password strength"_s;
}

QString InputFieldTexts::invalidDataField()
{
    return u"Error - Invalid data field!"_s;
}
