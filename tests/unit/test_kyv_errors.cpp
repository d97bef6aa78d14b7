#include "platform/kyv_client.h"
#include "support/test_main.h"
#include "utils/kyv_errors.h"

#include <QTest>

using namespace Qt::StringLiterals;
using Platform = KyvClient::Platform;

// Lets the enum be stored in a QVariant, which is how a test table holds its columns. The macro
// specializes a Qt template and so has to stand outside the anonymous namespace below.
Q_DECLARE_METATYPE(KyvClient::Platform)

namespace {
// Both objects are built once for the whole run. platformForms() still sees new texts through them
// after a rebuild, so they must not keep texts of their own.
const KYVErrors english{QLocale(QLocale::English)};
const KYVErrors german{QLocale(QLocale::German)};

// Anything but exactly "de" yields the English object.
const KYVErrors &inLanguage(const QString &language)
{
    return language == u"de" ? german : english;
}

// Expected wherever a code is unknown or lacks a text of its own. The "%s" stays in the message as
// it is: the getters return it unfilled.
const QString defaultTitleEn = u"Unfortunately there is a problem"_s;
const QString defaultTitleDe = u"Leider gibt es ein Problem"_s;
const QString defaultMessageEn =
    u"Please try first to restart the process completely for the service%s. If the problem occurs again, "
    u"please contact the service's support with the following error code:"_s;
const QString defaultMessageDe =
    u"Bitte versuchen Sie zuerst, den Vorgang beim Dienst%s komplett neu zu starten. Wenn das Problem erneut "
    u"auftritt, wenden Sie sich bitte mit folgender Fehlerkennung an den Support des Dienstes:"_s;
} // namespace

class TestKyvErrors : public QObject
{
    Q_OBJECT

private slots:
    // QTest runs this after every test function and every data row, also after a failed one.
    void cleanup()
    {
        // The simulation has to end before the rebuild, because the table takes its platform forms
        // while it is built. In reverse order the next test would start with the texts of the
        // simulated platform.
        KyvClient::simulatePlatformForTesting(std::nullopt);
        KYVErrors::rebuildTableForTesting();
    }

    // Every code has its texts in both languages, the same exception name in both, and its "%s" place (at
    // most one) in both or in neither.
    void everyCodeInBothLanguages()
    {
        const QList<int> codes = KYVErrors::codes();
        // Pins the size of the catalogue: adding or removing a code means changing this number
        // too.
        QCOMPARE(codes.size(), 86);
        for (const int code : codes) {
            // A named variable, so that the pointer from constData() stays valid in the checks
            // below. It puts the code into the failure message, which would otherwise not tell
            // which pass of the loop failed.
            const QByteArray tag = QByteArray::number(code);
            // Two passes per code: first the pair of titles, then the pair of messages, each as
            // English and German.
            for (const auto &[en, de] : {std::pair{english.getTitle(code), german.getTitle(code)},
                                         std::pair{english.getMessage(code), german.getMessage(code)}}) {
                QVERIFY2(!en.isEmpty() && !de.isEmpty(), tag.constData());
                QVERIFY2(en.count(u"%s"_s) <= 1, tag.constData());
                QVERIFY2(en.count(u"%s"_s) == de.count(u"%s"_s), tag.constData());
            }
            const bool clientCode = code >= 700001 && code <= 700010;
            // The comparison works in both directions: a code from 700001 to 700010 must have no
            // exception name, and any other code in the list must have one. So 700007 gives an
            // empty name, while 699999 gives GENERIC_ERROR.
            QVERIFY2(english.getException(code).isEmpty() == clientCode, tag.constData());
            QCOMPARE(german.getException(code), english.getException(code));
        }
    }

    void lookup_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("exception");
        QTest::newRow("unknown code")
            << u"en"_s << 123456 << defaultTitleEn << defaultMessageEn << u"UNKNOWN_ERROR"_s;
        QTest::newRow("unknown code, German")
            << u"de"_s << 0 << defaultTitleDe << defaultMessageDe << u"UNKNOWN_ERROR"_s;
        QTest::newRow("client code beyond the catalogue")
            << u"en"_s << 700012 << defaultTitleEn << defaultMessageEn << u"UNKNOWN_ERROR"_s;
        QTest::newRow("engine code with defaults")
            << u"en"_s << 611030 << defaultTitleEn << defaultMessageEn << u"PC_BUSINESS_TRANSACTION_FAILED"_s;
        QTest::newRow("engine code with defaults, German")
            << u"de"_s << 611029 << defaultTitleDe << defaultMessageDe << u"PC_BUSINESS_TRANSACTION_ERROR"_s;
        QTest::newRow("placeholder kept")
            << u"en"_s << 630000 << u"No connection to the service%s"_s
            << u"Please check the internet connection and, if applicable, the proxy settings under Windows. "
               u"Then try again. If the problem persists, please contact the support of the service with the "
               u"following error code:"_s
            << u"SD_CONNECT_FAILED"_s;
        QTest::newRow("title only, message default")
            << u"de"_s << 611025 << u"Vorgang ungültig"_s << defaultMessageDe
            << u"PC_BUSINESS_TRANSACTION_QUERIES_EXCEEDED"_s;
        QTest::newRow("German keeps the default message")
            << u"de"_s << 640011 << defaultTitleDe << defaultMessageDe << u"TM_TOKEN_BLOCKED_TEMPORARY"_s;
        QTest::newRow("English message of its own")
            << u"en"_s << 640011 << defaultTitleEn
            << u"Please try first to restart the process completely for the service%s and try again. If the "
               u"problem occurs again, please contact the service's support with the following error code:"_s
            << u"TM_TOKEN_BLOCKED_TEMPORARY"_s;
        QTest::newRow("service name at the end")
            << u"de"_s << 640006 << u"Änderung von Passwort bzw. PIN gescheitert"_s
            << u"Bitte versuchen Sie es erneut. Wenn das Problem weiterhin besteht, wenden Sie sich bitte "
               u"mit "
               u"folgender Fehlerkennung an den Support des Dienstes%s:"_s
            << u"TM_ACTION_FAILED"_s;
        // German messages as they read once their slips were corrected.
        QTest::newRow("German, wrong PIN")
            << u"de"_s << 640004 << u"Passwort bzw. PIN falsch"_s
            << u"Bitte starten Sie den Vorgang beim Dienst%s komplett neu und versuchen es erneut. Wenn Sie "
               u"Passwort bzw. PIN vergessen haben, folgen Sie den Anweisungen beim Dienst oder wenden Sie "
               u"sich bitte mit folgender Fehlerkennung an den Support des Dienstes:"_s
            << u"TM_PIN_VERIFICATION_FAILED"_s;
        QTest::newRow("German, process expired")
            << u"de"_s << 610006 << u"Vorgang abgelaufen"_s
            << u"Dieser Vorgang muss beim Dienst%s erneut gestartet werden, da die dafür vorgesehene Zeit "
               u"überschritten wurde. Im Fall einer erstmaligen Registrierung muss der Registrierungsprozess "
               u"des Dienstes neu angestoßen werden. Wenn das Problem erneut auftritt, wenden Sie sich bitte "
               u"mit folgender Fehlerkennung an den Support des Dienstes:"_s
            << u"PV_TRANSACTION_DETAILS_FAILED"_s;
        QTest::newRow("German, NFC")
            << u"de"_s << 660004 << u"NFC nicht aktiviert"_s
            << u"Bitte aktivieren Sie NFC, um die elektronische Gesundheitskarte zu verwenden, und versuchen "
               u"es noch einmal. Wenn das Problem weiterhin besteht, wenden Sie sich bitte mit folgender "
               u"Fehlerkennung an den Support des Dienstes:"_s
            << u"ST_NFC_NOT_ENABLED"_s;
        QTest::newRow("English keeps the default message")
            << u"en"_s << 700007 << defaultTitleEn << defaultMessageEn << QString();
        QTest::newRow("German message of its own") << u"de"_s << 700003 << defaultTitleDe
                                                   << u"Bitte versuchen Sie zuerst, den Vorgang beim "
                                                      u"genutzten Dienst%s komplett neu zu starten. Wenn "
                                                      u"das Problem erneut auftritt, wenden Sie sich bitte "
                                                      u"mit folgender Fehlerkennung an den Support "
                                                      u"des Dienstes:"_s
                                                   << QString();
        QTest::newRow("same texts as 640001")
            << u"de"_s << 700004 << u"Kein Zugangsschlüssel für den Dienst%s"_s
            << u"Bitte verknüpfen Sie dieses Gerät bzw. den ggf. verwendeten Hardware-Token mit Ihrem "
               u"Account "
               u"und versuchen es erneut. Wenn das Problem weiterhin besteht, wenden Sie sich bitte mit "
               u"folgender "
               u"Fehlerkennung an den Support des Dienstes:"_s
            << QString();
        QTest::newRow("message without code ending")
            << u"en"_s << 640012 << u"Access key blocked"_s
            << u"Please register a new access key with the service%s."_s << u"TM_TOKEN_BLOCKED"_s;
        QTest::newRow("generic engine failure")
            << u"de"_s << 699999 << defaultTitleDe << defaultMessageDe << u"GENERIC_ERROR"_s;
    }

    void lookup()
    {
        QFETCH(QString, language);
        QFETCH(int, code);
        QFETCH(QString, title);
        QFETCH(QString, message);
        QFETCH(QString, exception);
        const KYVErrors &errors = inLanguage(language);
        QCOMPARE(errors.getTitle(code), title);
        QCOMPARE(errors.getMessage(code), message);
        QCOMPARE(errors.getException(code), exception);
    }

    // 700001 and 700002 carry the desktop or the phone message, chosen when the table is built.
    void platformForms_data()
    {
        QTest::addColumn<Platform>("platform");
        QTest::addColumn<bool>("desktop");
        QTest::newRow("Linux") << Platform::Linux << true;
        QTest::newRow("Windows") << Platform::Windows << true;
        QTest::newRow("Android") << Platform::Android << false;
        QTest::newRow("iOS") << Platform::IOS << false;
    }

    void platformForms()
    {
        QFETCH(Platform, platform);
        QFETCH(bool, desktop);
        KyvClient::simulatePlatformForTesting(platform);
        KYVErrors::rebuildTableForTesting();

        QCOMPARE(english.getTitle(700001), u"No access key for the service%s"_s);
        QCOMPARE(german.getTitle(700001), u"Kein Zugangsschlüssel für den Dienst%s"_s);
        QCOMPARE(english.getTitle(700002), u"No access key"_s);
        const QString en700001 =
            desktop
                ? u"You must first link this device or any hardware token used to an account on the service. "_s
                : u"You must first link this device to an account on the service. "_s;
        QCOMPARE(english.getMessage(700001),
                 en700001 +
                     u"If an access key has been deleted or is no longer accepted by the service, you need "
                     u"to re-link that device to your account.\n\nPlease try again afterwards. If the "
                     u"problem persists, please contact the service's support with the following error "
                     u"code:"_s);
        QCOMPARE(german.getMessage(700001).contains(u"Hardware-Token"_s), desktop);
        QCOMPARE(german.getMessage(700001).count(u"\n\n"_s), 1);
        QVERIFY(german.getMessage(700001).contains(
            u"verknüpfen.\n\nBitte versuchen Sie es danach erneut. Wenn das Problem"_s));
        QCOMPARE(english.getMessage(700002).contains(u"no hardware token could be found"_s), desktop);
        QCOMPARE(
            german.getMessage(700002),
            desktop
                ? u"Auf diesem Gerät konnte kein Zugangsschlüssel erzeugt und kein Hardware-Token gefunden "
                  u"werden. Bitte versuchen Sie zuerst, den Vorgang beim genutzten Dienst%s neu zu "
                  u"starten. Wenn das Problem erneut auftritt, wenden Sie sich bitte mit folgender "
                  u"Fehlerkennung an den Support des Dienstes:"_s
                : u"Auf diesem Gerät konnte kein Zugangsschlüssel erzeugt werden. Bitte versuchen Sie "
                  u"zuerst, den Vorgang beim genutzten Dienst%s komplett neu zu starten. Wenn das Problem "
                  u"erneut auftritt, wenden Sie sich bitte mit folgender Fehlerkennung an den Support des "
                  u"Dienstes:"_s);
    }

    // The choice is made once: a platform change without a rebuild does not reach the table.
    void platformFormFixedOnceBuilt()
    {
        KyvClient::simulatePlatformForTesting(Platform::Android);
        KYVErrors::rebuildTableForTesting();
        const QString phone = english.getMessage(700001);
        // A table built for Linux would hold the desktop text, so the old phone text can only
        // still be there if the lookup does not ask for the platform again.
        KyvClient::simulatePlatformForTesting(Platform::Linux);
        QCOMPARE(english.getMessage(700001), phone);
    }

    void desktopMessage640016()
    {
        QCOMPARE(english.getMessage(640016),
                 u"Start the registration again and choose another existing key or create a new one."_s);
        QVERIFY(english.getDesktopMessage_640016().startsWith(english.getMessage(640016) + u" If an USB"_s));
        QVERIFY(english.getDesktopMessage_640016().endsWith(u"with the following error code:"_s));
        QVERIFY(
            german.getDesktopMessage_640016().startsWith(german.getMessage(640016) + u" Falls ein USB"_s));
        QVERIFY(german.getDesktopMessage_640016().contains(
            u"Alternativ kann ein anderes USB-Hardware-Token verwendet werden."_s));
    }

    void parameterTitle640011_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<qint64>("millis");
        QTest::addColumn<QString>("expected");
        // The casts to qint64 are needed here and below: QTest checks each value against the type
        // of its column, and a plain 1499 would be an int.
        QTest::newRow("just below a half")
            << u"en"_s << qint64(1499) << u"Wrong password or PIN, try again in 1 seconds"_s;
        // Milliseconds become whole seconds, with halves rounded away from zero: 1499 gives 1,
        // 1500 gives 2 and -1500 gives -2.
        QTest::newRow("half rounds up")
            << u"en"_s << qint64(1500) << u"Wrong password or PIN, try again in 2 seconds"_s;
        QTest::newRow("zero") << u"en"_s << qint64(0) << u"Wrong password or PIN, try again in 0 seconds"_s;
        QTest::newRow("below a half second")
            << u"en"_s << qint64(499) << u"Wrong password or PIN, try again in 0 seconds"_s;
        QTest::newRow("negative half away from zero")
            << u"en"_s << qint64(-1500) << u"Wrong password or PIN, try again in -2 seconds"_s;
        QTest::newRow("negative below a half")
            << u"en"_s << qint64(-1499) << u"Wrong password or PIN, try again in -1 seconds"_s;
        // 5,000,000,000,500 ms are 5,000,000,000.5 s, rounded up to 5,000,000,001. Neither the
        // input nor the result fits into 32 bits, so the whole calculation needs 64.
        QTest::newRow("beyond 32 bits") << u"en"_s << qint64(5'000'000'000'500)
                                        << u"Wrong password or PIN, try again in 5000000001 seconds"_s;
        QTest::newRow("German") << u"de"_s << qint64(30000)
                                << u"Passwort bzw. PIN falsch, versuchen Sie es in 30 Sekunden erneut"_s;
    }

    void parameterTitle640011()
    {
        QFETCH(QString, language);
        QFETCH(qint64, millis);
        QFETCH(QString, expected);
        QCOMPARE(inLanguage(language).parameterTitle_640011(millis), expected);
    }

    void parameterTitle640004_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<qint64>("retries");
        QTest::addColumn<QString>("expected");
        QTest::newRow("two") << u"en"_s << qint64(2) << u"Wrong password or PIN, still 2 attempts"_s;
        // The wording does not change with the number, so one attempt also reads "1 attempts".
        QTest::newRow("no singular") << u"en"_s << qint64(1) << u"Wrong password or PIN, still 1 attempts"_s;
        QTest::newRow("German, no singular")
            << u"de"_s << qint64(1) << u"Passwort bzw. PIN falsch, noch 1 Versuche"_s;
        QTest::newRow("zero") << u"de"_s << qint64(0) << u"Passwort bzw. PIN falsch, noch 0 Versuche"_s;
    }

    void parameterTitle640004()
    {
        QFETCH(QString, language);
        QFETCH(qint64, retries);
        QFETCH(QString, expected);
        QCOMPARE(inLanguage(language).parameterTitle_640004(retries), expected);
    }

    void currentFollowsLocale_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("title");
        // The country plays no part here: de_AT gets the German texts.
        QTest::newRow("German, Austria") << u"de_AT"_s << u"Vorgang abgelaufen"_s;
        QTest::newRow("English, US") << u"en_US"_s << u"Process expired"_s;
        QTest::newRow("unsupported falls to English") << u"fr_FR"_s << u"Process expired"_s;
    }

    void currentFollowsLocale()
    {
        QFETCH(QString, locale);
        QFETCH(QString, title);
        KYVErrors::setCurrent(QLocale(locale));
        QCOMPARE(KYVErrors::of().getTitle(610006), title);
        // The locale is kept as it was set, even where the texts fall back: after fr_FR the title
        // is English, but locale() still returns fr_FR.
        QCOMPARE(KYVErrors::of().locale(), QLocale(locale));
        // The current language is global and cleanup() does not touch it, so it is set back here
        // for the tests that follow.
        KYVErrors::setCurrent(QLocale(QLocale::English));
    }
};

KYV_TEST_GUILESS_MAIN(TestKyvErrors)
#include "test_kyv_errors.moc"
