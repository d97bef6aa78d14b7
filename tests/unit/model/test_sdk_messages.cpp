#include "model/exceptions/kyv_application_exception.h"
#include "model/sdk/encoded_config.h"
#include "model/sdk/get_token_data_fields_response.h"
#include "model/sdk/get_token_list_response.h"
#include "model/sdk/json_reader.h"
#include "model/sdk/log_dto.h"
#include "model/sdk/operation_result.h"
#include "model/sdk/oss_licenses_dto.h"
#include "model/sdk/response_dto.h"
#include "model/sdk/token_operation.h"
#include "model/sdk/token_operation_response.h"
#include "model/sdk/token_state.h"
#include "model/sdk/token_type.h"
#include "model/sdk/use_case.h"
#include "support/log_capture.h"
#include "support/test_app.h"
#include "support/test_main.h"

#include <QTest>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

// "ok", "<code>: <detail>" for a client failure, or "other" for any other failure (a decoding or type error).
QString outcomeOf(const std::function<void()> &parse)
{
    // The client family is caught first so that its code and detail reach the result. The second
    // handler covers the JSON library's exceptions, which the tests only tell apart as not being
    // client failures. Anything not derived from std::exception would pass through to the caller.
    try {
        parse();
        return u"ok"_s;
    } catch (const KyvApplicationException &e) {
        // An absent detail and an empty one both give the code followed by a colon and a blank, as
        // in "700010: ".
        return QString::number(e.code()) + u": "_s + e.message().value_or(QString());
    } catch (const std::exception &) {
        return u"other"_s;
    }
}

// Wraps a transaction in a successful envelope. The argument is inserted as raw JSON, so it has to
// be a complete value with its own braces.
QString transactionAnswer(const QString &transactionData)
{
    return uR"({"success": true, "transactionData": )"_s + transactionData + u"}"_s;
}

} // namespace

class TestSdkMessages : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this slot once, before the data and test slots, so all of them see these names.
    void initTestCase() { useClientApplicationNames(); }

    // Rows for the part shared by the answers. "success" is mandatory and must be a boolean;
    // "error" may be absent or null, but when present it must be an object with an integer
    // "errorCode". A missing or null mandatory key is client failure 700012, while a value of the
    // wrong JSON type is a type error and gives "other".
    void envelope_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("outcome");
        QTest::addColumn<bool>("success");
        QTest::addColumn<int>("errorCode"); // -1: no error object

        // A failed answer need not explain itself: the error object stays optional even when
        // "success" is false.
        QTest::newRow("failure without error") << uR"({"success": false})"_s << u"ok"_s << false << -1;
        QTest::newRow("plain success") << uR"({"success": true})"_s << u"ok"_s << true << -1;
        QTest::newRow("null error") << uR"({"success": true, "error": null})"_s << u"ok"_s << true << -1;
        QTest::newRow("error with parameters")
            << uR"({"success": false, "error": {"errorCode": 640004, "errorMessage": "Wrong PIN",
                   "parameters": {"remainingRetries": 2}}})"_s
            << u"ok"_s << false << 640004;
        // A missing key and a null one give the same message, here and in the "errorCode" rows.
        QTest::newRow("success missing")
            << u"{}"_s << u"700012: Mandatory parameter 'success' is null"_s << false << -1;
        QTest::newRow("success null")
            << uR"({"success": null})"_s << u"700012: Mandatory parameter 'success' is null"_s << false << -1;
        // The error object is checked even though "success" is true, so a malformed one fails an
        // otherwise good answer.
        QTest::newRow("error code missing")
            << uR"({"success": true, "error": {"errorMessage": "x"}})"_s
            << u"700012: Mandatory parameter 'errorCode' is null"_s << false << -1;
        QTest::newRow("error code null")
            << uR"({"success": false, "error": {"errorCode": null}})"_s
            << u"700012: Mandatory parameter 'errorCode' is null"_s << false << -1;
        QTest::newRow("not JSON") << u"success"_s << u"other"_s << false << -1;
        QTest::newRow("empty text") << QString() << u"other"_s << false << -1;
        QTest::newRow("not an object") << uR"([{"success": true}])"_s << u"other"_s << false << -1;
        // The text "true" is not converted to a boolean.
        QTest::newRow("success as text") << uR"({"success": "true"})"_s << u"other"_s << false << -1;
        QTest::newRow("error as text")
            << uR"({"success": false, "error": "broken"})"_s << u"other"_s << false << -1;
        // 6.5 is rejected and not cut down to 6.
        QTest::newRow("error code as float")
            << uR"({"success": false, "error": {"errorCode": 6.5}})"_s << u"other"_s << false << -1;
        QTest::newRow("parameters as list")
            << uR"({"success": false, "error": {"errorCode": 1, "parameters": []}})"_s << u"other"_s << false
            << -1;
        // The brackets are balanced and the text is valid JSON, so only the depth of 100000 lists
        // can make it fail. It has to end as an ordinary exception and not exhaust the stack.
        QTest::newRow("deeply nested")
            << uR"({"success": true, "x": )"_s + QString(100000, u'[') + QString(100000, u']') + u"}"_s
            << u"other"_s << false << -1;
    }

    void envelope()
    {
        QFETCH(QString, text);
        QFETCH(QString, outcome);
        QFETCH(bool, success);
        QFETCH(int, errorCode);

        OperationResult result;
        // The assignment sits inside the lambda, so a parser that throws leaves the default
        // object, and the return below keeps the test from comparing it.
        QCOMPARE(outcomeOf([&] { result = OperationResult::fromString(text); }), outcome);
        if (outcome != u"ok"_s)
            return;
        QCOMPARE(result.success, success);
        // -1 in the table stands for no error object, so no row can use it as a real error code.
        QCOMPARE(result.error.has_value(), errorCode != -1);
        if (result.error)
            QCOMPARE(result.error->errorCode, errorCode);
    }

    // Every parser reads the envelope the same way, whatever "success" says.
    void failedAnswerKeepsOwnKeys()
    {
        // The list is read although the answer reports a failure, so callers have to look at
        // "success" themselves and must not take a filled list as a sign of it. The item has no
        // token type, which is allowed.
        const GetTokenListResponse list = GetTokenListResponse::fromString(
            uR"({"success": false, "error": {"errorCode": 650001}, "tokenList": [{"tokenId": "a"}]})"_s);
        QVERIFY(!list.success);
        QCOMPARE(list.error->errorCode, 650001);
        QCOMPARE(list.tokenList.size(), 1);

        // The same code and detail as in the envelope table, this time from other answer types.
        QCOMPARE(outcomeOf([] { TokenOperationResponse::fromString(u"{}"_s); }),
                 u"700012: Mandatory parameter 'success' is null"_s);
        // An error object does not stand in for the missing "success".
        QCOMPARE(
            outcomeOf([] { GetTokenDataFieldsResponse::fromString(uR"({"error": {"errorCode": 1}})"_s); }),
            u"700012: Mandatory parameter 'success' is null"_s);
    }

    // Rows for a flag with three states: absent, false and true. It is absent when the error, its
    // parameters or the key is missing, and also when the value is no boolean.
    void remainingRetries_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("expected"); // -1: nothing, 0 false, 1 true
        QTest::newRow("no error") << uR"({"success": true})"_s << -1;
        QTest::newRow("no parameters") << uR"({"success": false, "error": {"errorCode": 1}})"_s << -1;
        QTest::newRow("true") << uR"({"success": false, "error": {"errorCode": 1,
                                  "parameters": {"remainingRetries": true}}})"_s
                              << 1;
        QTest::newRow("false") << uR"({"success": false, "error": {"errorCode": 1,
                                   "parameters": {"remainingRetries": false}}})"_s
                               << 0;
        // The 2 is neither read as true nor reported as a type error; the result is simply absent.
        QTest::newRow("a number is not a boolean") << uR"({"success": false, "error": {"errorCode": 640004,
                                                       "parameters": {"remainingRetries": 2}}})"_s
                                                   << -1;
    }

    void remainingRetries()
    {
        QFETCH(QString, text);
        QFETCH(int, expected);
        const std::optional<bool> retries = OperationResult::fromString(text).getRemainingRetries();
        // Presence is compared first, so that an absent value cannot be mistaken for false, which
        // the table writes as 0.
        QCOMPARE(retries.has_value(), expected != -1);
        if (retries)
            QCOMPARE(int(*retries), expected);
    }

    void tokenList_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("outcome");
        QTest::addColumn<QStringList>("tokenIds");
        QTest::addColumn<QStringList>("errorLines");
        QTest::addColumn<QStringList>("warningLines");

        QTest::newRow("unknown type skipped")
            << uR"({"success": true, "tokenList": [{"tokenType": 10000002, "tokenId": "soft"},
                   {"tokenType": 12345, "tokenId": "odd"}, {"tokenType": 70000002, "tokenId": "plus"}]})"_s
            << u"ok"_s << QStringList{u"soft"_s, u"plus"_s}
            << QStringList{u"[GetTokenListResponse] Ignore unknown token: UNKNOWN_TOKEN_TYPE (700013): "
                           "Unknown Token Type: 12345"_s}
            << QStringList{};
        QTest::newRow("absent list is empty")
            << uR"({"success": true})"_s << u"ok"_s << QStringList{} << QStringList{} << QStringList{};
        QTest::newRow("token without type")
            << uR"({"success": true, "tokenList": [{"tokenId": "x"}]})"_s << u"ok"_s << QStringList{u"x"_s}
            << QStringList{} << QStringList{};
        QTest::newRow("unknown state fails the list")
            << uR"({"success": true, "tokenList": [{"tokenType": 10000002, "tokenId": "a"},
                   {"tokenType": 10000002, "tokenState": 7}]})"_s
            << u"700015: Unkown token state: 7"_s << QStringList{} << QStringList{} << QStringList{};
        // A malformed entry is left out with a warning that names JSON types only, never a value.
        QTest::newRow("item not an object skipped")
            << uR"({"success": true, "tokenList": [3, {"tokenType": 10000002, "tokenId": "soft"}]})"_s
            << u"ok"_s << QStringList{u"soft"_s} << QStringList{}
            << QStringList{u"[GetTokenListResponse] Ignore malformed token at position 0: "
                           "[json.exception.type_error.302] a token must be an object, not number"_s};
        QTest::newRow("type as text skipped")
            << uR"({"success": true, "tokenList": [{"tokenType": "10000002", "tokenId": "soft-2"}]})"_s
            << u"ok"_s << QStringList{} << QStringList{}
            << QStringList{u"[GetTokenListResponse] Ignore malformed token at position 0: "
                           "[json.exception.type_error.302] expected an integer, not string"_s};
        QTest::newRow("list not a list") << uR"({"success": true, "tokenList": {}})"_s << u"other"_s
                                         << QStringList{} << QStringList{} << QStringList{};
    }

    void tokenList()
    {
        QFETCH(QString, text);
        QFETCH(QString, outcome);
        QFETCH(QStringList, tokenIds);
        QFETCH(QStringList, errorLines);
        QFETCH(QStringList, warningLines);

        const LogCapture log;
        GetTokenListResponse response;
        QCOMPARE(outcomeOf([&] { response = GetTokenListResponse::fromString(text); }), outcome);
        if (outcome != u"ok"_s)
            return;
        QStringList ids;
        for (const TokenInfo &info : response.tokenList)
            ids.append(info.tokenId.value_or(QString()));
        QCOMPARE(ids, tokenIds);
        QCOMPARE(log.records(u"ERROR"_s), errorLines);
        QCOMPARE(log.records(u"WARNING"_s), warningLines);
        QCOMPARE(response.malformedEntries, int(warningLines.size()));
    }

    // Reads one token with all six fields set and one with none, then compares the values and the
    // text form.
    void tokenInfoFields()
    {
        const GetTokenListResponse response = GetTokenListResponse::fromString(
            uR"({"success": true, "tokenList": [{"tokenType": 40000001, "tokenId": "card-1", "commonName": "Eva",
                 "readerName": "Reader 1", "tokenState": 1, "comInterfaceType": 3}, {}]})"_s);
        QCOMPARE(response.tokenList.size(), 2);
        const TokenInfo &card = response.tokenList.at(0);
        // Type and state arrive as numbers and become enumerators: 40000001 gives TT_40000001 and
        // state 1 gives TS_NON_PERSONALIZED. The interface type stays a plain number.
        QCOMPARE(card.tokenType, TokenType::TT_40000001);
        QCOMPARE(card.tokenState, TokenState::TS_NON_PERSONALIZED);
        QCOMPARE(card.comInterfaceType, 3);
        // The text form looks like JSON but is not: text values stand without quotes and
        // enumerators carry their type name. It is meant for reading and cannot be parsed back.
        QCOMPARE(card.toString(),
                 uR"({"tokenType": TokenType.TT_40000001, "tokenId": card-1, "commonName": Eva, )"
                 uR"("readerName": Reader 1, "tokenState": TokenState.TS_NON_PERSONALIZED, )"
                 uR"("comInterfaceType": 3})"_s);
        // Absent fields are written as null, so the text lists the same six keys for any token.
        QCOMPARE(response.tokenList.at(1).toString(),
                 uR"({"tokenType": null, "tokenId": null, "commonName": null, "readerName": null, )"
                 uR"("tokenState": null, "comInterfaceType": null})"_s);
    }

    // Rows for the transaction inside an answer. "dataFields" and "useCase" are mandatory, the
    // token restrictions are optional, and the two restrictions treat unknown types differently.
    void transactionData_data()
    {
        QTest::addColumn<QString>("transactionData");
        QTest::addColumn<QString>("outcome");
        QTest::addColumn<QString>("allowedTypes"); // the text form of allowedTokenTypes
        QTest::addColumn<QStringList>("errorLines");

        // A valid "dataFields" entry without braces or a trailing comma, so the rows can append
        // the keys they are about.
        const QString fields = uR"("dataFields": [{"type": "_text_", "name": "user"}])"_s;
        QTest::newRow("minimal") << u"{"_s + fields + uR"(, "useCase": "authenticate"})"_s << u"ok"_s
                                 << u"null"_s << QStringList{};
        // Once the unknown type is dropped nothing is left, and the result is null and not an
        // empty list. The text therefore equals that of an answer that never named any types; only
        // the log record tells them apart.
        QTest::newRow("only unknown types")
            << u"{"_s + fields + uR"(, "useCase": "authorize", "allowedTokenTypes": [12345]})"_s << u"ok"_s
            << u"null"_s
            << QStringList{u"[TransactionData] Ignore unknown token type: UNKNOWN_TOKEN_TYPE (700013): "
                           "Unknown Token Type: 12345"_s};
        // A list that is empty from the start also becomes null, this time with no record, since
        // nothing was dropped.
        QTest::newRow("empty types") << u"{"_s + fields +
                                            uR"(, "useCase": "register", "allowedTokenTypes": []})"_s
                                     << u"ok"_s << u"null"_s << QStringList{};
        // 99 is dropped from the middle and the two known types stay in the order of the answer,
        // which is not ascending.
        QTest::newRow("known types keep their order")
            << u"{"_s + fields +
                   uR"(, "useCase": "addToken", "allowedTokenTypes": [40000001, 99, 10000001]})"_s
            << u"ok"_s << u"[TokenType.TT_40000001, TokenType.TT_10000001]"_s
            << QStringList{u"[TransactionData] Ignore unknown token type: UNKNOWN_TOKEN_TYPE (700013): "
                           "Unknown Token Type: 99"_s};
        // Only unknown numbers are forgiven; a number written as text fails the whole transaction.
        QTest::newRow("type as text")
            << u"{"_s + fields + uR"(, "useCase": "addToken", "allowedTokenTypes": ["10000001"]})"_s
            << u"other"_s << QString() << QStringList{};
        QTest::newRow("data fields missing")
            << uR"({"useCase": "authenticate"})"_s << u"700012: Mandatory parameter 'dataFields' is null"_s
            << QString() << QStringList{};
        QTest::newRow("use case null")
            << u"{"_s + fields + uR"(, "useCase": null})"_s
            << u"700012: Mandatory parameter 'useCase' is null"_s << QString() << QStringList{};
        // The use case is matched with its case, so a capital letter makes it unknown. This
        // exception has no detail, which is why nothing follows the colon.
        QTest::newRow("use case compared exactly") << u"{"_s + fields + uR"(, "useCase": "Authenticate"})"_s
                                                   << u"700010: "_s << QString() << QStringList{};
        // The token restriction is optional, but once given it needs a type; the id alone is not
        // enough.
        QTest::newRow("allowed token without type")
            << u"{"_s + fields + uR"(, "useCase": "authenticate", "allowedToken": {"tokenId": "t1"}})"_s
            << u"700012: Mandatory parameter 'tokenType' is null"_s << QString() << QStringList{};
        // Unlike an entry of "allowedTokenTypes", an unknown type here is not skipped: the
        // exception reaches the caller and the transaction is lost.
        QTest::newRow("allowed token of unknown type")
            << u"{"_s + fields + uR"(, "useCase": "authenticate", "allowedToken": {"tokenType": 5}})"_s
            << u"700013: Unknown Token Type: 5"_s << QString() << QStringList{};
        // A data field without a type does not give the 700012 that missing transaction keys give.
        // It ends as a failure outside the client family.
        QTest::newRow("data field without type")
            << uR"({"dataFields": [{"name": "x"}], "useCase": "authorize"})"_s << u"other"_s << QString()
            << QStringList{};
    }

    void transactionData()
    {
        QFETCH(QString, transactionData);
        QFETCH(QString, outcome);
        QFETCH(QString, allowedTypes);
        QFETCH(QStringList, errorLines);

        const LogCapture log;
        ResponseDTO response;
        QCOMPARE(outcomeOf([&] { response = ResponseDTO::fromString(transactionAnswer(transactionData)); }),
                 outcome);
        if (outcome != u"ok"_s)
            return;
        QVERIFY(response.transactionData);
        // The allowed types are the first key of the text form, so a prefix is enough. The closing
        // comma and blank make sure that the whole value was matched and not only its beginning.
        QVERIFY(response.transactionData->toString().startsWith(u"{\"allowedTokenTypes\": "_s + allowedTypes +
                                                                u", "_s));
        QCOMPARE(log.records(u"ERROR"_s), errorLines);
    }

    // Pins the text form of a full answer and of a failed one. The two secret values in the input
    // must not appear in the text.
    void responseTextForm()
    {
        // The second data field has no name and is still accepted; the size check below counts
        // both.
        const ResponseDTO response = ResponseDTO::fromString(uR"({"success": true, "senderId": "bank-7",
            "transactionData": {"dataFields": [{"type": "_password_", "name": "pin", "value": "4711secret"},
              {"type": "_hidden_", "value": "hidden-secret"}],
              "useCase": "registerWithSecrets", "allowedToken": {"tokenId": "T-1", "tokenType": 10000002},
              "secretDataFieldName": "pin"}})"_s);
        QCOMPARE(response.transactionData->dataFields.size(), 2);
        QCOMPARE(response.transactionData->useCase, UseCase::registerWithSecrets);
        // Data fields are written as "[...]" whatever they hold, so neither their values nor their
        // number reaches a log. The name of the secret field is shown, but not its content.
        QCOMPARE(
            response.toString(),
            uR"({"success": true, "error": null, "senderId": bank-7, "transactionData": )"
            uR"({"allowedTokenTypes": null, "allowedToken": {"tokenId": T-1, "tokenType": TokenType.TT_10000002}, )"
            uR"("dataFields": [...], "secretDataFieldName": pin, "useCase": UseCase.registerWithSecrets}})"_s);

        const ResponseDTO failed = ResponseDTO::fromString(
            uR"({"success": false, "error": {"errorCode": 640011, "parameters": {"waitTimeInMillis": 5000}}})"_s);
        // The parameters are printed as compact JSON, with no blank after the colon, inside a text
        // that otherwise puts one there.
        QCOMPARE(failed.toString(),
                 uR"({"success": false, "error": {"errorCode": 640011, "errorMessage": null, )"
                 uR"("parameters": {"waitTimeInMillis":5000}}, "senderId": null, )"
                 uR"("transactionData": null})"_s);
        QCOMPARE(failed.error->intParameter("waitTimeInMillis"), 5000);
        // An answer without the key has no transaction at all, not an empty one, so callers must
        // test for it before use.
        QVERIFY(!ResponseDTO::fromString(uR"({"success": true})"_s).transactionData);
    }

    // Pins the remaining text forms, which range from full content to the bare class name.
    void otherTextForms()
    {
        QCOMPARE(TokenOperationResponse::fromString(
                     uR"({"success": false, "error": {"errorCode": 640004, "errorMessage": "Wrong PIN"}})"_s)
                     .toString(),
                 uR"({"success": false, "error": {"errorCode": 640004, "errorMessage": Wrong PIN, )"
                 uR"("parameters": null}})"_s);
        // An absent token list is printed as an empty one, because the member is a plain list. The
        // token data fields further down are optional and stay absent.
        QCOMPARE(GetTokenListResponse::fromString(uR"({"success": true})"_s).toString(),
                 uR"({"success": true, "error": null, "tokenList": []})"_s);
        // These two types print only their name and nothing of their content.
        QCOMPARE(OperationResult::fromString(uR"({"success": true})"_s).toString(), u"OperationResult"_s);
        QCOMPARE(OssLicensesDTO::fromString(uR"({"success": true})"_s).toString(), u"OssLicensesDTO"_s);

        // Token data fields are listed with their values masked.
        const GetTokenDataFieldsResponse fields = GetTokenDataFieldsResponse::fromString(
            uR"({"success": true, "tokenDataFieldList": [{"type": "_password_", "name": "pin", "value": "1234",
                 "readOnly": false}]})"_s);
        QCOMPARE(fields.tokenDataFieldList->size(), 1);
        // The password value 1234 comes out as "***", while type, name and the read-only flag stay
        // legible.
        QCOMPARE(fields.toString(),
                 uR"({"success": true, "error": null, "tokenDataFieldList": )"
                 uR"([{"type":"_password_","name":"pin","value":"***","readOnly":false}]})"_s);
        QVERIFY(!GetTokenDataFieldsResponse::fromString(uR"({"success": true})"_s).tokenDataFieldList);
    }

    // Rows for a configuration that is kept as JSON text: whatever "data" holds is encoded again
    // in compact form.
    void encodedConfig_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("data");
        QTest::newRow("object re-encoded compactly")
            << uR"({"success": true, "data": {"server": {}}})"_s << uR"({"server":{}})"_s;
        // "z" stays in front of "a", which a container that sorts its keys would swap. The umlaut
        // stays a character and is not turned into an escape.
        QTest::newRow("key order kept") << uR"({"success": true, "data": {"z": 1, "a": [true, "ü"]}})"_s
                                        << uR"({"z":1,"a":[true,"ü"]})"_s;
        // A plain text keeps its quotes, because the result is the JSON encoding and not the text
        // itself.
        QTest::newRow("text") << uR"({"success": true, "data": "abc"})"_s << uR"("abc")"_s;
        // A missing key gives the JSON word null as text, neither an empty string nor a failure.
        QTest::newRow("absent") << uR"({"success": true})"_s << u"null"_s;
    }

    void encodedConfig()
    {
        QFETCH(QString, text);
        QFETCH(QString, data);
        QCOMPARE(EncodedConfig::fromString(text).data, data);
    }

    // Text that is no valid UTF-8 is replaced, never a failure.
    void compactTextReplacesInvalidUtf8()
    {
        // The byte 0xFF cannot occur in valid UTF-8. It becomes U+FFFD, and the surrounding quotes
        // are those of the JSON string.
        QCOMPARE(JsonReader::dump(JsonReader::Json(std::string("a\xff"))), u"\"a\uFFFD\""_s);
    }

    void logKeepsAnyText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("plain text") << u"line 1\nline 2 {"_s;
        // The text is a valid answer that reports a failure, yet it is kept as log text and
        // "success" is still true: the content is not interpreted.
        QTest::newRow("JSON failure") << uR"({"success": false})"_s;
        QTest::newRow("empty") << QString();
    }

    void logKeepsAnyText()
    {
        QFETCH(QString, text);
        const LogDTO log = LogDTO::fromString(text);
        QCOMPARE(log.log, text);
        QVERIFY(log.success);
    }

    // Rows for the licence list. Name, version and text are all required, and the message names
    // the first one found missing.
    void ossLicenses_data()
    {
        QTest::addColumn<QString>("items");
        QTest::addColumn<QString>("outcome");
        QTest::newRow("complete") << uR"([{"name": "zlib", "version": "1.3", "text": "Permission..."}])"_s
                                  << u"ok"_s;
        QTest::newRow("name missing") << uR"([{"version": "1", "text": "t"}])"_s
                                      << u"700012: Invalid OssLicensesInformationDTO: name missing"_s;
        // Version and text are both missing, but only the version is reported, so version is
        // checked before text.
        QTest::newRow("version missing first")
            << uR"([{"name": "n"}])"_s << u"700012: Invalid OssLicensesInformationDTO: version missing"_s;
        QTest::newRow("text missing") << uR"([{"name": "n", "version": "1"}])"_s
                                      << u"700012: Invalid OssLicensesInformationDTO: text missing"_s;
        // A version that is present as a number is a type error and not reported as missing.
        QTest::newRow("version as number")
            << uR"([{"name": "n", "version": 1, "text": "t"}])"_s << u"other"_s;
    }

    void ossLicenses()
    {
        QFETCH(QString, items);
        QFETCH(QString, outcome);
        OssLicensesDTO dto;
        // The list is sent under the key "oss-licenses", with a hyphen. The object is declared
        // outside the lambda so it can be read after a successful parse.
        QCOMPARE(outcomeOf([&] {
                     dto = OssLicensesDTO::fromString(uR"({"success": true, "oss-licenses": )"_s + items +
                                                      u"}"_s);
                 }),
                 outcome);
        // "complete" is the only row with this outcome, so the fixed version 1.3 fits.
        if (outcome == u"ok"_s)
            QCOMPARE(dto.ossLicenses->at(0).version, u"1.3"_s);
    }

    void tokenTypes()
    {
        QCOMPARE(allTokenTypes().size(), 18);
        for (TokenType type : allTokenTypes()) {
            const int wire = tokenTypeToInt(type);
            // A type written as a plain number (a log line) is its eight-digit number, not its place.
            QCOMPARE(static_cast<int>(type), wire);
            QCOMPARE(tokenTypeFromInt(wire), type);
            QCOMPARE(tokenTypeName(type), u"TT_"_s + QString::number(wire));
            QCOMPARE(tokenTypeFromName(tokenTypeName(type)), type);
        }
        QCOMPARE(tokenTypeToInt(TokenType::TT_80000007), 80000007);
        QCOMPARE(tokenTypeText(TokenType::TT_10000002), u"TokenType.TT_10000002"_s);
        QCOMPARE(outcomeOf([] { tokenTypeFromInt(80000008); }), u"700013: Unknown Token Type: 80000008"_s);
        QCOMPARE(outcomeOf([] { tokenTypeToInt(static_cast<TokenType>(99)); }),
                 u"700013: Unkown Token Type: 99"_s);
        QVERIFY(!tokenTypeFromName(u"TT_12345"_s));
    }

    // Pins the numbers and texts of the smaller enumerations, including how each of them rejects
    // an unknown value.
    void otherEnumerations()
    {
        QCOMPARE(tokenStateFromInt(0), TokenState::TS_PERSONALIZED);
        QCOMPARE(tokenStateFromInt(2), TokenState::TS_ALL);
        QCOMPARE(tokenStateToInt(TokenState::TS_NON_PERSONALIZED), 1);
        QCOMPARE(tokenStateText(TokenState::TS_ALL), u"TokenState.TS_ALL"_s);
        // The row below zero guards against treating the number as an unchecked index.
        QCOMPARE(outcomeOf([] { tokenStateFromInt(-1); }), u"700015: Unkown token state: -1"_s);

        // The wire texts have no underscore inside "CHANGEPIN" and "RESETPIN", so they cannot be
        // derived from the enumerators' names.
        QCOMPARE(tokenOperationToString(TokenOperation::CHANGE_PIN), u"TO_CHANGEPIN"_s);
        QCOMPARE(tokenOperationToString(TokenOperation::RESET_PIN), u"TO_RESETPIN"_s);
        QCOMPARE(tokenOperationFromString(u"TO_RESETPIN"_s), TokenOperation::RESET_PIN);
        // The text for deleting a token is a constant of its own and not an operation of the
        // enumeration, so the lookup gives nothing.
        QVERIFY(!tokenOperationFromString(QString::fromLatin1(tokenOperationDeleteToken)));
        QCOMPARE(outcomeOf([] { tokenOperationToString(static_cast<TokenOperation>(5)); }),
                 u"700016: Unknown token operation: 5"_s);

        // Each text must survive the way to the enumerator and back unchanged.
        for (const QString &name :
             {u"authenticate"_s, u"authorize"_s, u"register"_s, u"registerWithSecrets"_s, u"addToken"_s})
            QCOMPARE(useCaseToString(useCaseFromString(name)), name);
        // The enumerator ends in an underscore because "register" is a C++ keyword; the text
        // leaves the underscore out.
        QCOMPARE(useCaseText(UseCase::register_), u"UseCase.register"_s);
        // Input is not trimmed: one trailing blank makes the use case unknown.
        QCOMPARE(outcomeOf([] { useCaseFromString(u"register "_s); }), u"700010: "_s);
    }
};

KYV_TEST_GUILESS_MAIN(TestSdkMessages)
#include "test_sdk_messages.moc"
