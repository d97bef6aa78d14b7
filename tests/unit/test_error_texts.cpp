#include "model/exceptions/kyv_application_exception.h"
#include "model/exceptions/kyv_sdk_exception.h"
#include "model/exceptions/unknown_exception.h"
#include "platform/kyv_client.h"
#include "support/test_main.h"
#include "utils/error_texts.h"
#include "utils/kyv_errors.h"

#include <QTest>

using namespace Qt::StringLiterals;
using Json = nlohmann::ordered_json;

namespace {
// Builds the exception through ResponseError::fromMap, from the same keys the JSON of a failure
// carries. The default Json() is null and stands for a failure without parameters.
KyvSdkException sdkException(int code, const Json &parameters = Json(), const char *service = "Nordbank")
{
    Json error{{"errorCode", code}};
    // With null parameters the key is left out altogether instead of being stored as a JSON null.
    if (!parameters.is_null())
        error["parameters"] = parameters;
    return KyvSdkException(ResponseError::fromMap(error), QString::fromUtf8(service));
}

void useLanguage(const QString &language)
{
    KYVErrors::setCurrent(QLocale(language));
}
} // namespace

class TestErrorTexts : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this after each data row too, also after a failed comparison, so a row that
    // simulated Android or chose German cannot affect the next one.
    void cleanup()
    {
        KyvClient::simulatePlatformForTesting(std::nullopt);
        KYVErrors::rebuildTableForTesting();
        useLanguage(u"en"_s);
    }

    // The place "%s" follows the word without a blank, so filling has to add one: "service%s"
    // becomes "service Nordbank". Without a name the place vanishes and no blank is left at the
    // end.
    void serviceNameFilling_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("service");
        QTest::addColumn<QString>("filled");
        QTest::newRow("with a name") << u"No access key for the service%s"_s << u"Nordbank"_s
                                     << u"No access key for the service Nordbank"_s;
        QTest::newRow("without a name")
            << u"No access key for the service%s"_s << QString() << u"No access key for the service"_s;
        QTest::newRow("no place") << u"Plain text"_s << u"Nordbank"_s << u"Plain text"_s;
    }

    void serviceNameFilling()
    {
        QFETCH(QString, text);
        QFETCH(QString, service);
        QFETCH(QString, filled);
        // The column holds a plain QString, so an empty one stands for a missing name here.
        const std::optional<QString> name = service.isEmpty() ? std::nullopt : std::optional(service);
        QCOMPARE(ErrorTexts::fillServiceName(text, name), filled);
    }

    // Titles and messages of engine failures, in English and German.
    void engineFailures_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<int>("code");
        QTest::addColumn<QByteArray>("parameters");
        QTest::addColumn<bool>("desktop");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("message");
        for (const QString &language : {u"en"_s, u"de"_s}) {
            // All rows are made before the first one runs, so the expected texts must be read
            // while their language is set. The row also carries the language, for the test to set
            // again.
            useLanguage(language);
            const KYVErrors &e = KYVErrors::of();
            const auto filled = [](const QString &text) {
                return ErrorTexts::fillServiceName(text, u"Nordbank"_s);
            };
            // The language prefix keeps the row names distinct, as in "en wait time" and "de wait
            // time".
            const auto row = [&](const char *name) -> QTestData & {
                return QTest::newRow(qPrintable(language + u' ' + QString::fromLatin1(name)));
            };
            // The parameter changes only the title; the message stays the general one with the
            // code after it. Without remainingRetries, as in the next row, the plain title is
            // expected.
            row("retries as parameter")
                << language << 640004 << QByteArray(R"({"remainingRetries": 2})") << true
                << e.parameterTitle_640004(2) << filled(e.getMessage(640004)) + u" 640004"_s;
            row("retries missing") << language << 640004 << QByteArray() << true << e.getTitle(640004)
                                   << filled(e.getMessage(640004)) + u" 640004"_s;
            row("wait time") << language << 640011 << QByteArray(R"({"waitTimeInMillis": 30000})") << true
                             << e.parameterTitle_640011(30000) << filled(e.getMessage(640011)) + u" 640011"_s;
            row("filled title") << language << 611006 << QByteArray() << true
                                << ErrorTexts::fillServiceName(e.getTitle(611006), u"Nordbank"_s)
                                << ErrorTexts::fillServiceName(e.getMessage(611006), u"Nordbank"_s) +
                                       u" 611006"_s;
            row("640012 without code") << language << 640012 << QByteArray() << true << e.getTitle(640012)
                                       << filled(e.getMessage(640012));
            row("640013 without code") << language << 640013 << QByteArray() << true << e.getTitle(640013)
                                       << filled(e.getMessage(640013));
            // One code, two messages: the desktop has its own text followed by the code, while a
            // phone shows the table's message with the service filled in and no code.
            row("640016 desktop") << language << 640016 << QByteArray() << true
                                  << ErrorTexts::fillServiceName(e.getTitle(640016), u"Nordbank"_s)
                                  << e.getDesktopMessage_640016() + u" 640016"_s;
            row("640016 phone") << language << 640016 << QByteArray() << false
                                << ErrorTexts::fillServiceName(e.getTitle(640016), u"Nordbank"_s)
                                << ErrorTexts::fillServiceName(e.getMessage(640016), u"Nordbank"_s);
            row("611031 as is") << language << 611031 << QByteArray() << true << e.getTitle(611031)
                                << e.getMessage(611031) + u" 611031"_s;
        }
        // The loop ends with German set.
        useLanguage(u"en"_s);
    }

    void engineFailures()
    {
        QFETCH(QString, language);
        QFETCH(int, code);
        QFETCH(QByteArray, parameters);
        QFETCH(bool, desktop);
        QFETCH(QString, title);
        QFETCH(QString, message);
        useLanguage(language);
        KyvClient::simulatePlatformForTesting(desktop ? KyvClient::Platform::Linux
                                                      : KyvClient::Platform::Android);
        // An empty column must not reach Json::parse, which throws on empty text.
        const KyvSdkException exception =
            sdkException(code, parameters.isEmpty() ? Json() : Json::parse(parameters.toStdString()));
        QCOMPARE(ErrorTexts::getErrorTitle(exception), title);
        QCOMPARE(ErrorTexts::getErrorMessage(exception), message);
    }

    // Spot checks against the catalogue's words, so the composition above is anchored.
    void exactEnglishTexts()
    {
        const KyvApplicationException noTokens(700001, u"NO_TOKENS_FOR_AUTHENTICATION"_s, u"Nordbank"_s);
        QVERIFY(ErrorTexts::getErrorTitle(noTokens).endsWith(u" service Nordbank"_s));
        QCOMPARE(ErrorTexts::getErrorMessage(sdkException(640013)),
                 u"Please set an device lock to use this access key type."_s);
        // Without an engine error the exception reports 699999, and that code ends the message.
        const KyvSdkException withoutError(std::nullopt);
        QCOMPARE(withoutError.code(), 699999);
        QVERIFY(ErrorTexts::getErrorMessage(withoutError).endsWith(u" 699999"_s));
    }

    // The client's own failures: the code is always appended, the service filled in by the rule.
    void applicationFailures_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<bool>("titleFilled");
        QTest::addColumn<bool>("messageFilled");
        // A false flag demands the table's text unchanged. 700001 takes the service in its title
        // only, 700002 in its message only, and 700005 in neither.
        QTest::newRow("700001") << 700001 << true << false;
        QTest::newRow("700002") << 700002 << false << true;
        QTest::newRow("700004") << 700004 << true << false;
        QTest::newRow("700007") << 700007 << false << true;
        QTest::newRow("700005") << 700005 << false << false;
        QTest::newRow("799999") << 799999 << false << true;
    }

    void applicationFailures()
    {
        QFETCH(int, code);
        QFETCH(bool, titleFilled);
        QFETCH(bool, messageFilled);
        // "NAME" appears in no expected text, so the exception's name must not show up in the
        // title or message.
        const KyvApplicationException exception(code, u"NAME"_s, u"Nordbank"_s);
        const KYVErrors &e = KYVErrors::of();
        QCOMPARE(ErrorTexts::getErrorTitle(exception),
                 titleFilled ? ErrorTexts::fillServiceName(e.getTitle(code), u"Nordbank"_s)
                             : e.getTitle(code));
        const QString message = messageFilled ? ErrorTexts::fillServiceName(e.getMessage(code), u"Nordbank"_s)
                                              : e.getMessage(code);
        QCOMPARE(ErrorTexts::getErrorMessage(exception), message + u' ' + QString::number(code));
    }

    // 700012 has no entry of its own: the texts of 799999 with the service place empty, then its code.
    void codeWithoutEntry()
    {
        const KyvApplicationException invalidAnswer(700012, u"INVALID_SDK_RESPONSE"_s);
        const KYVErrors &e = KYVErrors::of();
        QCOMPARE(ErrorTexts::getErrorTitle(invalidAnswer), e.getTitle(799999));
        QCOMPARE(ErrorTexts::getErrorMessage(invalidAnswer),
                 ErrorTexts::fillServiceName(e.getMessage(799999), std::nullopt) + u" 700012"_s);
        // The comparison above would also pass if fillServiceName left the place standing, since
        // both sides use it; this line rules that out.
        QVERIFY(!ErrorTexts::getErrorMessage(invalidAnswer).contains(u"%s"_s));
    }

    void unknownFailureText()
    {
        // The text of the wrapped exception has to survive after the name and code. The "Unknown
        // error: " prefix is added by the test itself, not by toString.
        const UnknownException unknown = UnknownException::wrapping(std::runtime_error("disk on fire"));
        QCOMPARE(u"Unknown error: "_s + unknown.toString(),
                 u"Unknown error: UNKNOWN_ERROR (799999): disk on fire"_s);
    }
};

KYV_TEST_GUILESS_MAIN(TestErrorTexts)
#include "test_error_texts.moc"
