#include "ui/widgets/ui_texts.h"

#include "utils/app_localizations.h"

using namespace Qt::StringLiterals;

namespace {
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

QString UiTexts::loading()
{
    return german() ? u"Wird geladen"_s : u"Loading"_s;
}

QString UiTexts::dismiss()
{
    return german() ? u"Schließen"_s : u"Dismiss"_s;
}
