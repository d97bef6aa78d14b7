#include "base/kyv_logger.h"
#include "model/sdk/token_type.h"
#include "model/sdk/use_case.h"
#include "model/token.h"
#include "support/log_capture.h"
#include "support/test_app.h"
#include "support/test_main.h"
#include "utils/app_localizations.h"

#include <QFile>
#include <QSet>
#include <QTest>

using namespace Qt::StringLiterals;
using Key = AppLocalizations::Key;

namespace {
// Independent of the current language set by setCurrent, so tests can read both languages side by
// side. The data slots also call the getters of these objects while they build their tables.
const AppLocalizations english{QLocale(QLocale::English)};
const AppLocalizations german{QLocale(QLocale::German)};

// Any name other than "de" gives English, so a mistyped language in a table row would be compared
// with the English texts.
const AppLocalizations &inLanguage(const QString &language)
{
    return language == u"de" ? german : english;
}

// Returns the whole log file as it stands, including records of earlier tests.
QString logText()
{
    // Records may still be waiting to be written; without the flush, a record just logged could be
    // absent from the text.
    KyvLogger::flush();
    QFile file(KyvLogger::logFilePath());
    // A file that cannot be opened reads as an empty log, so a count gives 0 and not an error.
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// Counts only the space character; line breaks and tabs end the run. " confirm" gives 1.
qsizetype leadingBlanks(const QString &text)
{
    qsizetype n = 0;
    while (n < text.size() && text.at(n) == u' ')
        ++n;
    return n;
}

qsizetype trailingBlanks(const QString &text)
{
    qsizetype n = 0;
    // The size check comes first and ends the loop for an empty text or one made of blanks alone,
    // before the index could fall below zero. "Created on " gives 1.
    while (n < text.size() && text.at(text.size() - 1 - n) == u' ')
        ++n;
    return n;
}
} // namespace

class TestAppLocalizations : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { useClientApplicationNames(); }
    // Qt Test runs this after each test function and each data row, so a locale set by one does
    // not leak into the next.
    void cleanup() { AppLocalizations::setCurrent(QLocale(QLocale::English)); }

    // Every key has a text in both languages, and the German text keeps what callers build on: the "%s"
    // place, the line structure, and the blanks at either end that join it to the text next to it.
    void everyKeyInBothLanguages()
    {
        QCOMPARE(AppLocalizations::keyCount(), 265);
        QSet<QString> names;
        for (int i = 0; i < AppLocalizations::keyCount(); ++i) {
            const Key key = Key(i);
            const QString name = AppLocalizations::keyName(key);
            const QString en = english.text(key);
            const QString de = german.text(key);
            QVERIFY2(!name.isEmpty(), qPrintable(QString::number(i)));
            QVERIFY2(!names.contains(name), qPrintable(name));
            names.insert(name);
            QVERIFY2(!en.trimmed().isEmpty(), qPrintable(name));
            QVERIFY2(!de.trimmed().isEmpty(), qPrintable(name));
            QVERIFY2(en.count(u"%s"_s) == de.count(u"%s"_s), qPrintable(name));
            QVERIFY2(en.count(u'\n') == de.count(u'\n'), qPrintable(name));
            QVERIFY2(leadingBlanks(en) == leadingBlanks(de), qPrintable(name));
            QVERIFY2(trailingBlanks(en) == trailingBlanks(de), qPrintable(name));
        }
        for (const QString &name : {u"10000001"_s, u"80000007"_s, u"register"_s, u"data_protection_00"_s,
                                    u"data_protection_33"_s, u"copyright_morvane"_s, u"weee_reg_no"_s})
            QVERIFY2(names.contains(name), qPrintable(name));
    }

    // Fixes selected texts letter for letter, so an edited text needs its row edited too. Some
    // English entries contain German words, and the rows expect them as they are.
    void getters_data()
    {
        QTest::addColumn<QString>("language");
        // Holds the getter's result, already evaluated when the table is built. The language
        // column only describes the row and is not read by the test.
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("German word in English")
            << u"en"_s << english.confirm_picture() << u"Foto bestätigen?"_s;
        QTest::newRow("mixed languages") << u"en"_s << english.password_pin_changed_successfully()
                                         << u"Passwort/PIN changed successfully!"_s;
        QTest::newRow("line break")
            << u"en"_s << english.no_connection_info()
            << u"No connection possible.\nPlease activate WLAN or mobile data and try "
               u"again."_s;
        QTest::newRow("quotes") << u"en"_s << english.proxy_info()
                                << u"The address must be specified in the format \"<protocol>://<address>\" "
                                   u"(without quotes)."_s;
        // The getter returns "%s" unfilled; putting the service name in is left to the caller.
        QTest::newRow("placeholder")
            << u"en"_s << english.enforce_screenlock_note()
            << u"A screen lock is mandatory for the service %s. Please set one up now "
               u"to continue."_s;
        QTest::newRow("trailing blank") << u"en"_s << english.created_on() << u"Created on "_s;
        QTest::newRow("leading blank") << u"en"_s << english.confirm_postfix() << u" confirm"_s;
        QTest::newRow("keyword key") << u"en"_s << english.register_() << u"Registration"_s;
        QTest::newRow("numeric key") << u"en"_s << english.tokenType_10000001() << u"Username / Password"_s;
        QTest::newRow("rights notice") << u"en"_s << english.copyright_morvane() << u"© Morvane AG"_s;
        QTest::newRow("German cancel") << u"de"_s << german.cancel() << u"Abbrechen"_s;
        QTest::newRow("German postfix") << u"de"_s << german.confirm_postfix() << u" bestätigen"_s;
        QTest::newRow("German privacy title")
            << u"de"_s << german.data_protection_00() << u"Datenschutzerklärung für die App Orvalis"_s;
    }

    void getters()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(text, expected);
    }

    // Rows for choosing a supported language from a list of preferences. The first supported entry
    // wins, and English is used when there is none.
    void resolveLocale_data()
    {
        QTest::addColumn<QStringList>("preferred");
        QTest::addColumn<int>("language");
        QTest::newRow("only French") << QStringList{u"fr-FR"_s} << int(QLocale::English);
        QTest::newRow("Swiss German") << QStringList{u"de-CH"_s} << int(QLocale::German);
        // French is passed over, and German is taken although English follows, so the order of the
        // list decides and English has no priority of its own.
        QTest::newRow("first supported wins")
            << QStringList{u"fr"_s, u"de-AT"_s, u"en-US"_s} << int(QLocale::German);
        QTest::newRow("English before German") << QStringList{u"en-GB"_s, u"de"_s} << int(QLocale::English);
        QTest::newRow("underscore form") << QStringList{u"it_IT"_s, u"de_DE"_s} << int(QLocale::German);
        QTest::newRow("with script") << QStringList{u"de-Latn-DE"_s} << int(QLocale::German);
        QTest::newRow("none") << QStringList{} << int(QLocale::English);
        // Malformed, empty and unknown entries are passed over without an error.
        QTest::newRow("unparsable") << QStringList{u"??"_s, u""_s, u"xx-YY"_s} << int(QLocale::English);
    }

    void resolveLocale()
    {
        QFETCH(QStringList, preferred);
        QFETCH(int, language);
        const QLocale resolved = AppLocalizations::resolveLocale(preferred);
        QCOMPARE(int(resolved.language()), language);
        // The result must equal one of the supported locales; sharing the language with one is not
        // enough.
        QVERIFY(AppLocalizations::supportedLocales().contains(resolved));
    }

    void currentFollowsLocale_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("cancel");
        QTest::newRow("German, Austria") << u"de_AT"_s << u"Abbrechen"_s;
        QTest::newRow("German, Switzerland") << u"de_CH"_s << u"Abbrechen"_s;
        QTest::newRow("English, UK") << u"en_GB"_s << u"Cancel"_s;
        QTest::newRow("unsupported falls to English") << u"fr_FR"_s << u"Cancel"_s;
    }

    void currentFollowsLocale()
    {
        QFETCH(QString, locale);
        QFETCH(QString, cancel);
        AppLocalizations::setCurrent(QLocale(locale));
        QCOMPARE(AppLocalizations::of().cancel(), cancel);
        // The locale is kept as it was set, region included. Even "fr_FR" stays French here while
        // its texts are English, so the language of the texts cannot be read from locale().
        QCOMPARE(AppLocalizations::of().locale(), QLocale(locale));
    }

    // Rows for display names. 20000003 and 20000004 get different names, although both are USB
    // types.
    void tokenDisplayName_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<int>("tokenType");
        QTest::addColumn<QString>("expected");
        QTest::newRow("auto token") << u"en"_s << 80000005 << u"Auto-Token"_s;
        QTest::newRow("second USB type") << u"en"_s << 20000004 << u"USB Crypto Key"_s;
        QTest::newRow("CNG") << u"en"_s << 20000003 << u"Access key CNG"_s;
        QTest::newRow("user name and password") << u"en"_s << 10000001 << u"Username / Password"_s;
        QTest::newRow("health card, German") << u"de"_s << 40000001 << u"Elektronische Gesundheitskarte"_s;
    }

    void tokenDisplayName()
    {
        QFETCH(QString, language);
        QFETCH(int, tokenType);
        QFETCH(QString, expected);
        // The number goes through tokenTypeFromInt, which throws for an unknown type, so this
        // table can hold known types only.
        QCOMPARE(inLanguage(language).getTokenDisplayName(tokenTypeFromInt(tokenType)), expected);
    }

    // Every known type has a display name and a security line; a value outside the enumeration gives empty
    // texts and error records that name the type by its number.
    void everyTokenTypeDescribed()
    {
        for (const TokenType type : allTokenTypes()) {
            const Token token(u"id"_s, type, u"name"_s);
            for (const AppLocalizations *texts : {&english, &german}) {
                QVERIFY(!texts->getTokenDisplayName(type).isEmpty());
                QVERIFY(!texts->getTokenSecurityInformation(token).isEmpty());
            }
        }
        // A type's number that the client has no type for: logged as that number.
        const auto outside = static_cast<TokenType>(10000003);
        const LogCapture log;
        QVERIFY(english.getTokenDisplayName(outside).isEmpty());
        QVERIFY(english.getTokenSecurityInformation(Token(u"id"_s, outside, u"name"_s)).isEmpty());
        QCOMPARE(log.records(u"ERROR"_s),
                 QStringList(2, u"[AppLocalizations] Unknown token type: 10000003"_s));
    }

    // Rows for the line that says how a token is secured. Several types share a line, so these
    // texts do not identify a type, unlike many display names.
    void tokenSecurityInformation_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<int>("tokenType");
        QTest::addColumn<QString>("expected");
        // The display name of this type is "Access key CNG", but its security line speaks of the
        // USB Crypto Key.
        QTest::newRow("USB CNG") << u"en"_s << 20000003 << u"Secured by USB Crypto Key"_s;
        QTest::newRow("biometric hard token")
            << u"en"_s << 30000004 << u"Highest possible security on this device"_s;
        QTest::newRow("auto token") << u"en"_s << 80000000 << u"Highest possible security on this device"_s;
        QTest::newRow("soft token") << u"en"_s << 10000002 << u"Password secured"_s;
        QTest::newRow("user name and password") << u"en"_s << 10000001 << u"Password secured"_s;
        QTest::newRow("soft token plus")
            << u"en"_s << 70000002 << u"PIN secured with incorrect input counter"_s;
        QTest::newRow("health card") << u"en"_s << 40000001 << u"Secured by Health Card"_s;
        QTest::newRow("German USB") << u"de"_s << 20000001 << u"Durch USB-Kryptoschlüssel gesichert"_s;
    }

    void tokenSecurityInformation()
    {
        QFETCH(QString, language);
        QFETCH(int, tokenType);
        QFETCH(QString, expected);
        // Id and name are filler: the expected texts depend on the type and language and contain
        // neither.
        const Token token(u"abc"_s, tokenTypeFromInt(tokenType), u"My key"_s);
        QCOMPARE(inLanguage(language).getTokenSecurityInformation(token), expected);
    }

    // Rows for the names of use cases, given as text. Besides the use cases proper, the table
    // holds "deleteToken" and the two PIN operations.
    void useCaseDisplayName_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("useCase");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<bool>("logged");
        QTest::newRow("register") << u"en"_s << u"register"_s << u"Registration"_s << false;
        QTest::newRow("registerWithSecrets")
            << u"en"_s << u"registerWithSecrets"_s << u"Registration"_s << false;
        QTest::newRow("authenticate") << u"en"_s << u"authenticate"_s << u"Authentication"_s << false;
        QTest::newRow("authorize") << u"en"_s << u"authorize"_s << u"Authorization"_s << false;
        QTest::newRow("addToken") << u"en"_s << u"addToken"_s << u"Added access key"_s << false;
        QTest::newRow("deleteToken") << u"en"_s << u"deleteToken"_s << u"Deleted access key"_s << false;
        QTest::newRow("change PIN") << u"en"_s << u"TO_CHANGEPIN"_s << u"PIN/Password changed"_s << false;
        QTest::newRow("reset PIN") << u"en"_s << u"TO_RESETPIN"_s << u"Reset PIN"_s << false;
        QTest::newRow("German reset PIN") << u"de"_s << u"TO_RESETPIN"_s << u"PIN zurückgesetzt"_s << false;
        // An unknown text is returned unchanged and logged once, so the user sees the raw name and
        // not an empty line.
        QTest::newRow("case matters") << u"en"_s << u"Authenticate"_s << u"Authenticate"_s << true;
        // Deleting a token is known as "deleteToken"; the form with the prefix is not, although
        // the PIN operations use that prefix.
        QTest::newRow("German, unknown") << u"de"_s << u"TO_DELETETOKEN"_s << u"TO_DELETETOKEN"_s << true;
    }

    void useCaseDisplayName()
    {
        QFETCH(QString, language);
        QFETCH(QString, useCase);
        QFETCH(QString, expected);
        QFETCH(bool, logged);
        const QString record = u"[ERROR] [AppLocalizations] Unknown useCase: "_s + useCase + u'\n';
        const qsizetype before = logText().count(record);
        const LogCapture log;
        QCOMPARE(inLanguage(language).getUseCaseDisplayName(useCase), expected);
        QCOMPARE(logText().count(record) - before, logged ? 1 : 0);
        // The line stands alone: no stack trace follows it.
        QVERIFY(!log.hasStackTraceAfter(u"Unknown useCase: "_s));
    }

    // The texts the request handler stores for a use case all have a display name of their own.
    void everyUseCaseHasDisplayName()
    {
        for (const UseCase useCase : {UseCase::authenticate, UseCase::authorize, UseCase::register_,
                                      UseCase::registerWithSecrets, UseCase::addToken}) {
            const QString text = useCaseToString(useCase);
            // An unknown text comes back unchanged, so a result that differs from the input shows
            // that the use case has its own entry, as "authenticate" becomes "Authentication".
            QVERIFY2(english.getUseCaseDisplayName(text) != text, qPrintable(text));
        }
    }
};

KYV_TEST_GUILESS_MAIN(TestAppLocalizations)
#include "test_app_localizations.moc"
