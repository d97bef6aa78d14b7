#include "utils/app_localizations.h"

#include "base/kyv_logger.h"
#include "model/token.h"
#include "platform/system_languages.h"

#include <QStringView>

#include <iterator>

using namespace Qt::StringLiterals;

namespace {

// The views own nothing; they point at string literals, which live as long as the program.
struct TextEntry
{
    QStringView key;
    QStringView english;
    QStringView german;
};

// Row order must match the Key enumeration, which holds because both expand the same include. The
// empty u"" in front makes the joined literal UTF-16: key cancel becomes u"" "cancel", that is
// u"cancel". The keyed form takes a separate getter name because a key such as 10000001 is no
// valid C++ identifier.
constexpr TextEntry textTable[] = {
#define KYV_TEXT(key, english, german) {u"" #key, u"" english, u"" german},
#define KYV_TEXT_KEYED(getter, key, english, german) {u"" key, u"" english, u"" german},
#include "utils/app_localizations_table.h"
#undef KYV_TEXT
#undef KYV_TEXT_KEYED
};

// The size check comes first so that b[i] stays within range.
constexpr bool sameText(QStringView a, QStringView b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i)
        if (a[i] != b[i])
            return false;
    return true;
}

constexpr bool everyTextPresent()
{
    for (const TextEntry &entry : textTable)
        if (entry.key.isEmpty() || entry.english.isEmpty() || entry.german.isEmpty())
            return false;
    return true;
}

// Compares each pair of rows once. Duplicate getter names already fail as duplicate enumerators,
// but two keyed rows with different getters could still share a key string, which only this check
// catches.
constexpr bool keysUnique()
{
    constexpr auto count = std::size(textTable);
    for (std::size_t i = 0; i < count; ++i)
        for (std::size_t j = i + 1; j < count; ++j)
            if (sameText(textTable[i].key, textTable[j].key))
                return false;
    return true;
}

static_assert(std::size(textTable) == 265, "the text table must hold all 265 keys");
static_assert(everyTextPresent(), "every key needs a non-empty English and German text");
static_assert(keysUnique(), "every key must be unique");

// A QString over the table's static text: no allocation, no copy.
QString staticText(QStringView text)
{
    // Valid only for text with static lifetime, since the QString keeps pointing at the given
    // memory. A caller that modifies the result gets its own copy first, so the table stays
    // intact.
    return QString::fromRawData(reinterpret_cast<const QChar *>(text.utf16()), text.size());
}

const KyvLogger &logger()
{
    static const KyvLogger l = KyvLogger::getLogger(u"AppLocalizations"_s);
    return l;
}

// Built on first use, so the system's languages are read then, even when that first use is
// setCurrent(), which replaces the result right away.
AppLocalizations &currentInstance()
{
    static AppLocalizations instance(AppLocalizations::systemLocale());
    return instance;
}

} // namespace

// The language is worked out once, while the full locale is kept: de-CH stays de-CH in locale()
// but selects the German texts.
AppLocalizations::AppLocalizations(const QLocale &locale) : _locale(locale), _language(languageOf(locale)) {}

// The index isn't checked, so the key must be a real enumerator.
QString AppLocalizations::text(Key key) const
{
    const TextEntry &entry = textTable[static_cast<std::size_t>(key)];
    return staticText(_language == Language::German ? entry.german : entry.english);
}

// There is no default label, so compilers can warn about an enumerator without a case. A new token
// type needs a case here and in getTokenSecurityInformation(), or it ends in the error log with an
// empty text.
QString AppLocalizations::getTokenDisplayName(TokenType tokenType) const
{
    switch (tokenType) {
    case TokenType::TT_10000001:
        return tokenType_10000001();
    case TokenType::TT_10000002:
        return tokenType_10000002();
    case TokenType::TT_20000001:
        return tokenType_20000001();
    case TokenType::TT_20000003:
        return tokenType_20000003();
    case TokenType::TT_20000004:
        return tokenType_20000004();
    case TokenType::TT_30000003:
        return tokenType_30000003();
    case TokenType::TT_30000004:
        return tokenType_30000004();
    case TokenType::TT_30000005:
        return tokenType_30000005();
    case TokenType::TT_40000001:
        return tokenType_40000001();
    case TokenType::TT_70000002:
        return tokenType_70000002();
    case TokenType::TT_80000000:
        return tokenType_80000000();
    case TokenType::TT_80000001:
        return tokenType_80000001();
    case TokenType::TT_80000002:
        return tokenType_80000002();
    case TokenType::TT_80000003:
        return tokenType_80000003();
    case TokenType::TT_80000004:
        return tokenType_80000004();
    case TokenType::TT_80000005:
        return tokenType_80000005();
    case TokenType::TT_80000006:
        return tokenType_80000006();
    case TokenType::TT_80000007:
        return tokenType_80000007();
    }
    logger().error(u"Unknown token type: "_s + QString::number(static_cast<int>(tokenType)));
    return QString();
}

QString AppLocalizations::getTokenSecurityInformation(const Token &token) const
{
    switch (token.tokenType) {
    case TokenType::TT_10000001:
    case TokenType::TT_10000002:
        return password_secured();
    case TokenType::TT_70000002:
        return pin_secured_with_incorrect_input_counter();
    case TokenType::TT_40000001:
        return secured_by_health_card();
    case TokenType::TT_80000000:
    case TokenType::TT_80000001:
    case TokenType::TT_80000002:
    case TokenType::TT_80000003:
    case TokenType::TT_80000004:
    case TokenType::TT_80000005:
    case TokenType::TT_80000006:
    case TokenType::TT_80000007:
    case TokenType::TT_30000003:
    case TokenType::TT_30000004:
    case TokenType::TT_30000005:
        return highest_possible_security_on_this_device();
    case TokenType::TT_20000001:
    case TokenType::TT_20000003:
    case TokenType::TT_20000004:
        return secured_by_usb_crypto_key();
    }
    logger().error(u"Unknown token type: "_s + QString::number(static_cast<int>(token.tokenType)));
    return QString();
}

QString AppLocalizations::getUseCaseDisplayName(const QString &useCase) const
{
    if (useCase == u"register" || useCase == u"registerWithSecrets")
        return registration();
    if (useCase == u"authenticate")
        return authentication();
    if (useCase == u"authorize")
        return authorization();
    if (useCase == u"addToken")
        return added_access_key();
    if (useCase == u"deleteToken")
        return deleted_access_key();
    if (useCase == u"TO_CHANGEPIN")
        return changed_pin_password();
    if (useCase == u"TO_RESETPIN")
        return reset_pin_past_tense();
    logger().error(u"Unknown useCase: "_s + useCase);
    return useCase;
}

const AppLocalizations &AppLocalizations::of()
{
    return currentInstance();
}

// Assigns into the existing object, so references taken earlier from of() see the new language,
// while strings already fetched keep the old one.
void AppLocalizations::setCurrent(const QLocale &locale)
{
    currentInstance() = AppLocalizations(locale);
}

// The supported languages are also spelled out in isSupported() and languageOf(); a further one
// has to be added in all three, and as a column of the table.
QList<QLocale> AppLocalizations::supportedLocales()
{
    return {QLocale(QLocale::English), QLocale(QLocale::German)};
}

bool AppLocalizations::isSupported(const QLocale &locale)
{
    return locale.language() == QLocale::English || locale.language() == QLocale::German;
}

AppLocalizations::Language AppLocalizations::languageOf(const QLocale &locale)
{
    return locale.language() == QLocale::German ? Language::German : Language::English;
}

// The order of preference decides: for "fr-FR", "de-CH", "en-US" the first is skipped and the
// second gives plain German, its country dropped.
QLocale AppLocalizations::resolveLocale(const QStringList &preferredLanguages)
{
    // QLocale reads the language in its canonical form (deprecated codes such as "iw" map to the current
    // ones) and ignores script and country for language().
    for (const QString &name : preferredLanguages) {
        // A name QLocale can't read becomes the C locale, which isn't supported and is therefore
        // skipped.
        const QLocale preferred(name);
        if (isSupported(preferred))
            return QLocale(preferred.language());
    }
    return QLocale(QLocale::English);
}

QLocale AppLocalizations::systemLocale()
{
    return resolveLocale(SystemLanguages::current().preferredLanguages());
}

// Valid Key values run from 0 to keyCount() - 1, so a check can walk the table by casting each
// index to Key.
int AppLocalizations::keyCount()
{
    return static_cast<int>(std::size(textTable));
}

QString AppLocalizations::keyName(Key key)
{
    return staticText(textTable[static_cast<std::size_t>(key)].key);
}
