#pragma once

#include "model/sdk/token_type.h"

#include <QList>
#include <QLocale>
#include <QString>
#include <QStringList>

class Token;

// The screen texts in English and German. Each key has one getter named like the key (`cancel()`,
// `proxy_info()`, `tokenType_10000001()`); it returns the text in the instance's language. All texts sit in
// one static table (app_localizations_table.h, both languages side by side); an instance holds nothing but
// its locale, and a getter allocates nothing.
//
// Screens take the process-wide instance with `AppLocalizations::of()`. It follows the user's preferred
// languages (see resolveLocale) unless setCurrent() chose another locale. Use it from the UI thread only.
class AppLocalizations
{
public:
    enum class Language
    {
        English,
        German
    };

    // Any locale: German when its language is German, English otherwise; its country plays no role.
    explicit AppLocalizations(const QLocale &locale);

    const QLocale &locale() const { return _locale; }
    Language language() const { return _language; }

    // The display name of a token type, the text keyed by its number. A value outside the enumeration is
    // logged at error level and gives an empty text.
    QString getTokenDisplayName(TokenType tokenType) const;
    // One line on how the key is protected, chosen by its type. An unknown type is logged and gives an empty
    // text.
    QString getTokenSecurityInformation(const Token &token) const;
    // The display name of an activity's use case text ("register", "deleteToken", "TO_CHANGEPIN", ...); any
    // other text is logged at error level and returned unchanged.
    QString getUseCaseDisplayName(const QString &useCase) const;

    // The instance of the active locale.
    static const AppLocalizations &of();
    static const AppLocalizations &current() { return of(); }
    // Makes `locale` the active one. ActiveLanguage does so at start-up and when the user's language
    // changes, and tells the shown widgets; tests call it directly.
    static void setCurrent(const QLocale &locale);

    // English, then German.
    static QList<QLocale> supportedLocales();
    // True when the locale's language is English or German.
    static bool isSupported(const QLocale &locale);
    // The language the texts of `locale` are in: German for German, English for any other.
    static Language languageOf(const QLocale &locale);
    // The first of the preferred languages (BCP 47 names such as "de-CH", as QLocale::uiLanguages() gives
    // them) that is English or German, whatever its country, as the supported locale; English when none is.
    static QLocale resolveLocale(const QStringList &preferredLanguages);
    // resolveLocale() of the user's preferred languages (SystemLanguages).
    static QLocale systemLocale();

    // The keys: an enumeration in the order of the table. (Kept after every inline function of the class,
    // since the formatter mistakes what follows this list for free functions.)
    enum class Key
    {
#define KYV_TEXT(key, english, german) key,
#define KYV_TEXT_KEYED(getter, key, english, german) getter,
#include "utils/app_localizations_table.h"
#undef KYV_TEXT
#undef KYV_TEXT_KEYED
    };

    QString text(Key key) const;
    // The table's keys, for checks: keyCount() keys, keyName() as the table writes it ("cancel", "10000001").
    static int keyCount();
    static QString keyName(Key key);

    // The getters, one per key.
    // clang-format off
#define KYV_TEXT(key, english, german) QString key() const { return text(Key::key); }
#define KYV_TEXT_KEYED(getter, key, english, german) QString getter() const { return text(Key::getter); }
#include "utils/app_localizations_table.h"
#undef KYV_TEXT
#undef KYV_TEXT_KEYED
    // clang-format on

private:
    QLocale _locale;
    Language _language;
};
