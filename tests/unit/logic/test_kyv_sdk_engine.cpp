// The engine bridge against the real stand-in engine library: all twelve operations through KyvSdk and its
// handlers, checked through the answers and the engine's call journal.

#include "logic/handlers/call_operation_handler.h"
#include "logic/handlers/cancel_request_handler.h"
#include "logic/handlers/close_api_handler.h"
#include "logic/handlers/get_api_handler.h"
#include "logic/handlers/get_encoded_config_handler.h"
#include "logic/handlers/get_log_handler.h"
#include "logic/handlers/get_oss_licenses_handler.h"
#include "logic/handlers/get_token_data_fields_handler.h"
#include "logic/handlers/get_token_list_handler.h"
#include "logic/handlers/get_token_list_with_filters_handler.h"
#include "logic/handlers/init_request_handler.h"
#include "logic/handlers/process_request_handler.h"
#include "logic/kyv_sdk.h"
#include "logic/library_engine_transport.h"
#include "model/exceptions/kyv_sdk_exception.h"
#include "model/sdk/inputfields/password_input_field.h"
#include "model/sdk/inputfields/text_input_field.h"
#include "model/sdk/json_reader.h"
#include "model/sdk/token_operation.h"
#include "support/await_task.h"
#include "support/log_capture.h"
#include "support/test_app.h"
#include "support/test_main.h"
#include "utils/settings/app_settings.h"

#include <QDateTime>
#include <QDir>
#include <QSysInfo>
#include <QTest>
#include <QUrlQuery>

using namespace Qt::StringLiterals;
using Json = nlohmann::ordered_json;

namespace {

// The id "nordbank" ties the tests together: requestLink puts the same id into the link, the
// stored configuration is searched for it, and getTokenListWithFilters expects it as the serverId
// filter.
const Service nordbank(u"nordbank"_s, u"Nordbank Online"_s);

// A request link as the demo services hand it out.
QUrl requestLink(const char *transaction)
{
    const Json parameter = {{"s", "nordbank"},
                            {"r", {{"b", "https://login.nordbank.example"}}},
                            {"t", transaction},
                            {"c", QDateTime::currentSecsSinceEpoch()}};
    // The URL alphabet without trailing "=" contains no character that needs a percent escape in a
    // query. The text in the link is therefore exactly the text QUrlQuery reads back when
    // initRequest compares it with what the engine received.
    const QByteArray p = QByteArray::fromStdString(parameter.dump())
                             .toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
    return QUrl(u"s-kyv://request?p="_s + QString::fromLatin1(p));
}

// The engine's journal: one object per entry point call, in call order.
QList<Json> journal()
{
    // The file is read anew at each call, so a test sees the calls it has just made. Skipping
    // empty parts drops the piece after the final line end, which is not a JSON text and must not
    // reach the decoder.
    QList<Json> entries;
    const QString path = QDir(qEnvironmentVariable("TARVOSSA_SIM_HOME")).filePath(u"journal.jsonl"_s);
    for (const QString &line : readTextFile(path).split(u'\n', Qt::SkipEmptyParts))
        entries.append(JsonReader::decode(line));
    return entries;
}

// With an empty journal this gives a null value, and callName on null throws because a JSON null
// has no members to look up. A test that expects a call must therefore have made one first.
Json lastCall()
{
    const QList<Json> entries = journal();
    return entries.isEmpty() ? Json() : entries.last();
}

// Comparing JSON as text makes the order of keys count. ordered_json keeps insertion order, so an
// expected object has to list its keys in the order in which the engine journals them.
QString text(const Json &value)
{
    return JsonReader::dump(value);
}

QString callName(const Json &entry)
{
    return QString::fromStdString(entry.value("call", std::string()));
}

} // namespace

class TestKyvSdkEngine : public QObject
{
    Q_OBJECT

    TransactionData _transaction;

private slots:
    // A failed check here keeps Qt Test from running the test functions, so a missing engine home
    // or library shows up as one clear message and not as a failure in every slot.
    void initTestCase()
    {
        useClientApplicationNames();
        QVERIFY2(!qEnvironmentVariableIsEmpty("TARVOSSA_SIM_HOME"),
                 "run through ctest: the engine needs a home");
        const QString library = QString::fromLatin1(KYV_ENGINE_LIBRARY_DIR) + u"/libtarvossa_capi.so"_s;
        QVERIFY2(QFile::exists(library), qPrintable(library));
        // The transport goes into the shared KyvSdk instance, which is how the handlers reach the
        // engine without being given one.
        KyvSdk::instance().setTransport(std::make_shared<LibraryEngineTransport>(library));
    }

    void cleanupTestCase() { KyvSdk::instance().setTransport(nullptr); }

    void getApiWithoutConfiguration()
    {
        // This is a precondition of the test: with a stored configuration getApi would call
        // getProvisionedApi, as getApiWithConfiguration shows.
        QVERIFY(!awaitTask(AppSettings::loadEncodedConfig()));
        // The capture has to exist before the handler runs, as the line looked for below is
        // written during the call.
        const LogCapture log;
        QVERIFY(awaitTask(GetApiHandler().handle()).success);
        QCOMPARE(callName(lastCall()), u"getUnprovisionedApi"_s);
        QVERIFY(log.records(u"DEBUG"_s).contains(u"[KyvSdk] getApi: OperationResult"_s));
    }

    void initRequest()
    {
        const QUrl link = requestLink("login");
        const LogCapture log;
        const ResponseDTO answer = awaitTask(InitRequestHandler(link, std::nullopt).handle());
        QVERIFY(answer.success);
        QCOMPARE(answer.senderId, u"login.nordbank.example"_s);
        // The transaction is kept for processRequest, which sends its data fields back to the
        // engine.
        _transaction = *answer.transactionData;
        QCOMPARE(_transaction.useCase, UseCase::authenticate);
        QVERIFY(_transaction.allowedTokenTypes->contains(TokenType::TT_10000001));
        QVERIFY(!_transaction.dataFields.isEmpty());

        const Json entry = lastCall();
        QCOMPARE(callName(entry), u"initRequest"_s);
        // The engine must get "p" still encoded, just as it stands in the link, and not the
        // decoded JSON.
        QCOMPARE(QString::fromStdString(entry["args"]["param"].get<std::string>()),
                 QUrlQuery(link).queryItemValue(u"p"_s));
        const Json &information = entry["args"]["clientInformation"];
        QCOMPARE(QString::fromStdString(information["clientName"].get<std::string>()),
                 QSysInfo::machineHostName());
        // The proxy is sent as an empty JSON string, not as null or a missing key; dumped, that is
        // the two quotation marks compared here.
        QCOMPARE(text(information["proxy"]), u"\"\""_s);
        QVERIFY(log.text().contains(u"[DEBUG] [KyvSdk] initRequest: {\"success\": true, \"error\": null, "_s
                                    u"\"senderId\": login.nordbank.example, \"transactionData\": {"_s));
    }

    void getEncodedConfig()
    {
        const EncodedConfig config = awaitTask(GetEncodedConfigHandler().handle());
        QVERIFY(config.success);
        QVERIFY(JsonReader::decode(config.data)["server"].contains("nordbank"));
        // Storing the configuration is more than a check: it is what makes getApiWithConfiguration
        // take the provisioned path later on.
        awaitTask(AppSettings::saveEncodedConfig(config.data));
    }

    // The service only names a failure: no filter is sent.
    void getTokenList()
    {
        const LogCapture log;
        const GetTokenListResponse list = awaitTask(GetTokenListHandler(nordbank).handle());
        QVERIFY(std::any_of(list.tokenList.cbegin(), list.tokenList.cend(), [](const TokenInfo &t) {
            return t.tokenType == TokenType::TT_10000001 && t.tokenId == u"username-password"_s;
        }));
        // The engine receives a token state of 0 and no serverId, although the handler was given a
        // service.
        QCOMPARE(text(lastCall()["args"]), u"{\"tokenState\":0}"_s);
        QVERIFY(log.text().contains(u"[DEBUG] [KyvSdk] getTokenList: {\"success\": true, \"error\": null, "_s
                                    u"\"tokenList\": [{\"tokenType\": TokenType."_s));
    }

    void getTokenListWithFilters()
    {
        // Here all three arguments reach the engine as filters: the state becomes 1, the type its
        // number 10000002, and the service its id under "serverId".
        const GetTokenListResponse offers =
            awaitTask(GetTokenListWithFiltersHandler(TokenState::TS_NON_PERSONALIZED,
                                                     QList<TokenType>{TokenType::TT_10000002}, nordbank)
                          .handle());
        // The loop below would pass on an empty list without checking anything, so the list must
        // first be shown to hold an offer.
        QVERIFY(!offers.tokenList.isEmpty());
        for (const TokenInfo &offer : offers.tokenList)
            QCOMPARE(offer.tokenType, TokenType::TT_10000002);
        QCOMPARE(text(lastCall()["args"]),
                 uR"({"tokenState":1,"tokenTypes":[10000002],"serverId":"nordbank"})"_s);
    }

    // getTokenDataFields, then processRequest with the user's fields unchanged and the token's fields filled
    // in.
    void processRequest()
    {
        const Json operation = {{"operation", tokenOperationPrepareUsage},
                                {"tokenId", "username-password"},
                                {"tokenType", tokenTypeToInt(TokenType::TT_10000001)}};
        const GetTokenDataFieldsResponse inputs = awaitTask(GetTokenDataFieldsHandler(operation).handle());
        QCOMPARE(text(lastCall()["args"]), text(operation));
        QCOMPARE(inputs.tokenDataFieldList->size(), 2);
        const auto username = std::dynamic_pointer_cast<TextInputField>(inputs.tokenDataFieldList->at(0));
        const auto password = std::dynamic_pointer_cast<PasswordInputField>(inputs.tokenDataFieldList->at(1));
        QVERIFY(username && password);
        QVERIFY(!password->isConfirmable());
        username->value = u"demo"_s;
        password->value = u"demo1234"_s;
        QVERIFY(username->isConfirmable() && password->isConfirmable());

        const Json token = {
            {"tokenId", "username-password"}, {"tokenType", 10000001}, {"tokenName", "Demo"},
            {"creationDate", nullptr},        {"lastAccess", nullptr}, {"readerName", nullptr}};
        const LogCapture log;
        const ResponseDTO answer = awaitTask(
            ProcessRequestHandler(_transaction.dataFields, *inputs.tokenDataFieldList, token, nordbank)
                .handle());
        QVERIFY(answer.success);
        QCOMPARE(answer.transactionData->allowedToken->tokenType, TokenType::TT_10000001);

        const Json args = lastCall()["args"];
        QCOMPARE(callName(lastCall()), u"processRequest"_s);
        QCOMPARE(args["userInput"].size(), std::size_t(_transaction.dataFields.size()));
        // The journal keeps the fields' names, never their values.
        QCOMPARE(text(args["tokenInput"][0]["name"]), u"\"username\""_s);
        QCOMPARE(text(args["tokenInput"][0]["value"]), u"\"***\""_s);
        QCOMPARE(text(args["selectedToken"]), text(token));
        QVERIFY(!log.text().contains(u"demo1234"_s));
    }

    void cancelRequest()
    {
        // The earlier request has already been processed, so a new one is started to have
        // something to cancel. This adds the second initRequest to the journal that the last test
        // lists.
        awaitTask(InitRequestHandler(requestLink("register"), std::nullopt).handle());
        const OperationResult cancelled = awaitTask(CancelRequestHandler(nordbank).handle());
        QVERIFY(cancelled.success);
        QCOMPARE(cancelled.getRemainingRetries(), std::nullopt);
        QCOMPARE(callName(lastCall()), u"cancelRequest"_s);
    }

    // An engine failure comes back as a KyvSdkException with the engine's code.
    void callOperation()
    {
        const Json operation = {
            {"operation", "TO_DELETETOKEN"}, {"tokenType", 10000001}, {"tokenId", "username-password"}};
        try {
            awaitTask(CallOperationHandler(operation).handle());
            QFAIL("the user name and password key was deleted");
        } catch (const KyvSdkException &e) {
            QCOMPARE(e.code(), 640010);
            // No service was handed to CallOperationHandler, so the exception has no service name
            // to show. In the request tests the same exception type carries one.
            QCOMPARE(e.serviceName(), std::nullopt);
        }
        // A refused call is journaled too, with its arguments and its error code, so lastCall
        // still finds it.
        QCOMPARE(text(lastCall()["args"]), text(operation));
        QCOMPARE(text(lastCall()["errorCode"]), u"640010"_s);
    }

    void getLog()
    {
        // The engine's log reaches back to calls made by earlier slots: it must mention
        // initRequest but not the password that processRequest sent.
        const LogDTO log = awaitTask(GetLogHandler().handle());
        QVERIFY(log.success);
        QVERIFY(log.log.contains(u"initRequest"_s));
        QVERIFY(!log.log.contains(u"demo1234"_s));
    }

    void getOssLicenses()
    {
        const OssLicensesDTO licenses = awaitTask(GetOssLicensesHandler().handle());
        // The list is optional, so its presence is tested first; the other order would dereference
        // an empty optional.
        QVERIFY(licenses.ossLicenses && !licenses.ossLicenses->isEmpty());
        QVERIFY(!licenses.ossLicenses->first().text.isEmpty());
    }

    void closeApi()
    {
        QVERIFY(awaitTask(CloseApiHandler(nordbank).handle()).success);
        QCOMPARE(callName(lastCall()), u"closeApi"_s);
    }

    // Once a configuration is stored, getApi hands it to getProvisionedApi.
    void getApiWithConfiguration()
    {
        // The configuration saved by getEncodedConfig is still stored, and the engine was closed
        // by the slot before, so this opens it a second time.
        QVERIFY(awaitTask(GetApiHandler().handle()).success);
        const Json entry = lastCall();
        QCOMPARE(callName(entry), u"getProvisionedApi"_s);
        QVERIFY(entry["args"]["config"]["services"].dump().find("nordbank") != std::string::npos);
        awaitTask(CloseApiHandler().handle());

        QStringList calls;
        for (const Json &e : journal())
            calls.append(callName(e));
        // The list covers the whole run, so the journal must be empty when the program starts.
        // getTokenList appears twice because the handler with filters uses the same entry point as
        // the one without.
        QCOMPARE(calls, (QStringList{u"getUnprovisionedApi"_s, u"initRequest"_s, u"getEncodedConfig"_s,
                                     u"getTokenList"_s, u"getTokenList"_s, u"getTokenDataFields"_s,
                                     u"processRequest"_s, u"initRequest"_s, u"cancelRequest"_s,
                                     u"callOperation"_s, u"getLog"_s, u"getOssLicenses"_s, u"closeApi"_s,
                                     u"getProvisionedApi"_s, u"closeApi"_s}));
    }
};

KYV_TEST_GUILESS_MAIN(TestKyvSdkEngine)
#include "test_kyv_sdk_engine.moc"
