#include "model/exceptions/invalid_client_customization_exception.h"
#include "model/exceptions/invalid_qr_code_exception.h"
#include "model/exceptions/invalid_sdk_response_exception.h"
#include "model/exceptions/kyv_database_exception.h"
#include "model/exceptions/kyv_sdk_exception.h"
#include "model/exceptions/max_uri_length_exceeded_exception.h"
#include "model/exceptions/missing_transaction_data_exception.h"
#include "model/exceptions/no_tokens_available_exception.h"
#include "model/exceptions/no_tokens_for_authentication_available_exception.h"
#include "model/exceptions/requested_token_not_found_exception.h"
#include "model/exceptions/unknown_exception.h"
#include "model/exceptions/unknown_token_operation_exception.h"
#include "model/exceptions/unknown_token_state_exception.h"
#include "model/exceptions/unknown_token_type_exception.h"
#include "model/exceptions/unknown_use_case_exception.h"
#include "model/exceptions/unsupported_os_version_exception.h"
#include "support/test_main.h"

#include <QTest>

#include <functional>
#include <stdexcept>

using namespace Qt::StringLiterals;

using Raise = std::function<void()>;
// QTest::addColumn accepts only types known to Qt's meta-object system, and this makes the
// function type one of them. The macro specialises a template, so it has to stand at global scope,
// outside the unnamed namespace below.
Q_DECLARE_METATYPE(Raise)

namespace {

// Gives a function that throws E when called, so a table row can name an exception type without
// throwing while the table is built. E must be constructible from a service name and a detail, in
// that order.
template <typename E>
Raise raise()
{
    // The lambda captures nothing and is converted to Raise, which gives rows for different
    // exception types one common column type.
    return [] {
        throw E(u"Bank"_s, u"detail"_s);
    };
}

} // namespace

class TestKyvExceptions : public QObject
{
    Q_OBJECT

private slots:
    // Every member of the family fixes its code and name, and is caught as the family.
    void applicationFamily_data()
    {
        // Row names repeat the code, so a failed row can be found in the test output without
        // looking up its position.
        QTest::addColumn<Raise>("raise");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("name");
        QTest::newRow("700001") << raise<NoTokensForAuthenticationAvailableException>() << 700001
                                << u"NO_TOKENS_FOR_AUTHENTICATION"_s;
        QTest::newRow("700002") << raise<NoTokensAvailableException>() << 700002 << u"NO_TOKENS_AVAILABLE"_s;
        QTest::newRow("700003") << raise<KyvDatabaseException>() << 700003 << u"DATABASE_ERROR"_s;
        QTest::newRow("700004") << raise<RequestedTokenNotFoundException>() << 700004
                                << u"REQUESTED_TOKEN_NOT_FOUND"_s;
        QTest::newRow("700005") << raise<InvalidQrCodeException>() << 700005 << u"INVALID_QR_CODE"_s;
        QTest::newRow("700006") << raise<UnsupportedOSVersionException>() << 700006
                                << u"UNSUPPORTED_OS_VERSION"_s;
        QTest::newRow("700007") << raise<MaxUriLengthExceededException>() << 700007
                                << u"MAX_URI_LENGTH_EXCEEDED"_s;
        QTest::newRow("700010") << raise<UnknownUseCaseException>() << 700010 << u"UNKNOWN_USE_CASE"_s;
        QTest::newRow("700011") << raise<InvalidClientCustomizationException>() << 700011
                                << u"INVALID_CLIENT_CUSTOMIZATION"_s;
        QTest::newRow("700012") << raise<InvalidSdkResponseException>() << 700012
                                << u"INVALID_SDK_RESPONSE"_s;
        QTest::newRow("700013") << raise<UnknownTokenTypeException>() << 700013 << u"UNKNOWN_TOKEN_TYPE"_s;
        QTest::newRow("700014") << raise<MissingTransactionDataException>() << 700014
                                << u"MISSING_TRANSACTION_DATA"_s;
        QTest::newRow("700015") << raise<UnknownTokenStateException>() << 700015 << u"UNKNOWN_TOKEN_STATE"_s;
        QTest::newRow("700016") << raise<UnknownTokenOperationException>() << 700016
                                << u"UNKNOWN_TOKEN_OPERATION"_s;
        QTest::newRow("799999") << raise<UnknownException>() << 799999 << u"UNKNOWN_ERROR"_s;
    }

    // Throws the row's exception and checks what a handler of the family's base class can read
    // from it. An exception outside both families would leave the slot uncaught.
    void applicationFamily()
    {
        QFETCH(Raise, raise);
        QFETCH(int, code);
        QFETCH(QString, name);
        try {
            raise();
            // Reached only if the function returns normally. Without this line such a row would
            // pass with nothing compared.
            QFAIL("nothing raised");
        } catch (const KyvSdkException &) {
            // This handler has to come before the one for the application family: handlers are
            // tried in order, so a type derived from both would otherwise be taken by the other
            // one and go unnoticed.
            QFAIL("caught as the engine family");
        } catch (const KyvApplicationException &e) {
            QCOMPARE(e.code(), code);
            QCOMPARE(e.errorName(), name);
            QCOMPARE(e.serviceName(), u"Bank"_s);
            // For 700002 the expected text is "NO_TOKENS_AVAILABLE (700002): detail".
            QCOMPARE(e.toString(), name + u" ("_s + QString::number(code) + u"): detail"_s);
            // what() must carry the same text as toString() in UTF-8, so code that knows only
            // std::exception logs the same line.
            QCOMPARE(QString::fromUtf8(e.what()), e.toString());
        }
    }

    // Pins the three shapes of the text: with a detail, without one, and with an empty one.
    void applicationTextForm()
    {
        QCOMPARE(NoTokensAvailableException(u"Bank"_s, u"no soft token"_s).toString(),
                 u"NO_TOKENS_AVAILABLE (700002): no soft token"_s);
        // With no detail the colon and the blank after it are left out too.
        QCOMPARE(NoTokensAvailableException(u"Bank"_s).toString(), u"NO_TOKENS_AVAILABLE (700002)"_s);
        // A service name that was not given stays absent and does not turn into an empty string.
        QCOMPARE(NoTokensAvailableException().serviceName(), std::nullopt);
        // An empty detail is still a detail.
        QCOMPARE(KyvDatabaseException(std::nullopt, QString()).toString(), u"DATABASE_ERROR (700003): "_s);
    }

    // The detail of the wrapping exception is the what() text of the wrapped one.
    void unknownWrapsAnyFailure()
    {
        // The service name comes second here, after the failure, whereas the constructors take it
        // first.
        const UnknownException wrapped =
            UnknownException::wrapping(std::runtime_error("disk gone"), u"Bank"_s);
        QCOMPARE(wrapped.code(), 799999);
        QCOMPARE(wrapped.toString(), u"UNKNOWN_ERROR (799999): disk gone"_s);
        QCOMPARE(wrapped.serviceName(), u"Bank"_s);
    }

    void sdkException_data()
    {
        // When false, the row's errorCode is not used, because no error object is built.
        QTest::addColumn<bool>("hasError");
        QTest::addColumn<int>("errorCode");
        QTest::addColumn<QString>("errorMessage"); // null: none
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("text");
        QTest::newRow("with message") << true << 640004 << u"Wrong PIN"_s << 640004
                                      << u"KyvSdkException: {errorCode: 640004, errorMessage: Wrong PIN}"_s;
        QTest::newRow("without message")
            << true << 650001 << QString() << 650001 << u"KyvSdkException: {errorCode: 650001}"_s;
        // The literal is empty but not null, so isNull() is false and the message is set. The text
        // then ends in "errorMessage: }", unlike the null QString() of the row above, which leaves
        // the key out.
        QTest::newRow("empty message")
            << true << 650001 << u""_s << 650001 << u"KyvSdkException: {errorCode: 650001, errorMessage: }"_s;
        // Without an error object the exception reports 699999 as its code, and its text shows the
        // same number.
        QTest::newRow("without error object")
            << false << 0 << QString() << 699999 << u"KyvSdkException: {errorCode: 699999}"_s;
    }

    void sdkException()
    {
        QFETCH(bool, hasError);
        QFETCH(int, errorCode);
        QFETCH(QString, errorMessage);
        QFETCH(int, code);
        QFETCH(QString, text);

        // Stays empty for rows without an error object, which is a different case from an error
        // whose code is 0.
        std::optional<ResponseError> error;
        if (hasError) {
            error = ResponseError{};
            error->errorCode = errorCode;
            // Turns the table's null string back into an absent message; an empty string passes
            // through as a message.
            if (!errorMessage.isNull())
                error->errorMessage = errorMessage;
        }
        try {
            throw KyvSdkException(error, u"Bank"_s);
        } catch (const KyvApplicationException &) {
            QFAIL("caught as the client family");
        } catch (const KyvSdkException &e) {
            QCOMPARE(e.code(), code);
            QCOMPARE(e.toString(), text);
            QCOMPARE(e.serviceName(), u"Bank"_s);
            // The optional error handed to the constructor must stay readable as given, absent
            // included.
            QCOMPARE(e.error().has_value(), hasError);
        }
    }
};

KYV_TEST_GUILESS_MAIN(TestKyvExceptions)
#include "test_kyv_exceptions.moc"
