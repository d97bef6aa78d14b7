#pragma once

#include "utils/app_localizations.h"

#include <QLocale>
#include <QString>

#include <optional>

// The language the client speaks: its own texts (AppLocalizations), the error catalogue (KYVErrors) and
// the toolkit's texts of its standard controls (Qt's translations: the context menu of a text, the file
// dialog), all three in the same language.
//
// apply() makes a locale the active one. When the language is a new one, every widget hears of it
// through QEvent::LanguageChange and reads its texts again (LanguageBinding). follow() applies the
// language of the user's preferred languages (SystemLanguages) now and again whenever they change.
// Use it from the UI thread only, once the application object exists.
class ActiveLanguage
{
public:
    // The supported locale of the user's preferred languages, applied now and after every change.
    static void follow();
    static void apply(const QLocale &locale);

    // The language applied last, if any.
    static std::optional<AppLocalizations::Language> applied();

    // Where Qt's translations are looked for: Qt's own translations folder (Debian: the package
    // qt6-translations-l10n), or the folder given here (tests; empty: Qt's folder again).
    static QString toolkitTranslationsFolder();
    static void setToolkitTranslationsFolderForTesting(const QString &folder);
    // True while a translation of the toolkit's texts is installed.
    static bool hasToolkitTranslation();
};
