// A key's own operations through the real stand-in engine: the inputs it asks for, named and given the
// minimum length of the key's services; a wrong PIN refused with the retries left; a change and a PUK
// reset that the engine then holds to.
#include "logic/handlers/get_api_handler.h"
#include "logic/kyv_sdk.h"
#include "logic/library_engine_transport.h"
#include "logic/token_operations.h"
#include "model/exceptions/kyv_sdk_exception.h"
#include "model/sdk/inputfields/password_input_field.h"
#include "model/sdk/inputfields/text_input_field.h"
#include "support/await_task.h"
#include "support/fake_engine_transport.h"
#include "support/sim_engine.h"
#include "support/test_app.h"
#include "support/test_main.h"

#include <QTest>

#include <stdexcept>

using namespace Qt::StringLiterals;
using Json = TokenOperations::Json;

namespace {
const Service nordbank(u"nordbank"_s, u"Nordbank Online"_s);
const Service civitas(u"civitas"_s, u"Civitas Bürgerportal"_s);
const Service portal(u"tarvossa-portal"_s, QString());
const Service unknown(u"nobody"_s, u"Nobody"_s);

Token insertUsbKey(const QStringList &options = {})
{
    const QString id = SimEngine::tool(QStringList{u"insert-usb"_s, u"--type"_s, u"20000001"_s} + options);
    return Token(id, TokenType::TT_20000001, u"Stick"_s);
}

InputFieldList filledFields(TokenOperation operation, const Token &token, const QString &first,
                            const QString &second)
{
    // As the operation screen does: the engine is opened for the inputs and closed by the operation.
    GetApiHandler getApi;
    awaitTask(getApi.handle());
    const InputFieldList fields = awaitTask(TokenOperations::getTokenDataFields(operation, token));
    TokenOperations::prepareInputFields(operation, fields, 0);
    std::static_pointer_cast<PasswordInputField>(fields[0])->value = first;
    std::static_pointer_cast<PasswordInputField>(fields[1])->value = second;
    return fields;
}

// The engine's error code of running `operation`, 0 when it succeeded; the number of retries it reports
// is put into `retries`.
int run(TokenOperation operation, const Token &token, const QString &first, const QString &second,
        std::optional<int> *retries = nullptr)
{
    try {
        awaitTask(TokenOperations::execute(operation, token, filledFields(operation, token, first, second)));
    } catch (const KyvSdkException &e) {
        if (retries && e.error() && e.error()->parameters &&
            e.error()->parameters->contains("remainingRetries"))
            *retries = (*e.error()->parameters)["remainingRetries"].get<int>();
        return e.code();
    }
    return 0;
}
} // namespace

class TestTokenOperations : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { useClientApplicationNames(); }

    void init()
    {
        KyvSdk::instance().setTransport(std::make_shared<LibraryEngineTransport>(SimEngine::libraryPath()));
        SimEngine::reset();
        GetApiHandler getApi;
        awaitTask(getApi.handle());
    }

    void minimumLengthIsTheLargestOfTheServices_data()
    {
        QTest::addColumn<QList<Service>>("services");
        QTest::addColumn<int>("minimum");
        QTest::newRow("no service") << QList<Service>{} << 0;
        QTest::newRow("6 and 8") << QList<Service>{civitas, nordbank} << 8;
        QTest::newRow("6 only") << QList<Service>{civitas} << 6;
        QTest::newRow("a service without a length") << QList<Service>{portal} << 0;
        QTest::newRow("a service without configuration") << QList<Service>{unknown, civitas} << 6;
    }

    void minimumLengthIsTheLargestOfTheServices()
    {
        QFETCH(QList<Service>, services);
        QFETCH(int, minimum);
        const Json config = Json::parse(SimEngine::tool({u"config"_s}).toStdString());
        QCOMPARE(TokenOperations::passwordMinimumLength(config, services), minimum);
        QCOMPARE(TokenOperations::passwordMinimumLength(Json(), services), 0);
    }

    // The engine's inputs are named by the client, and the new PIN gets the minimum length.
    void inputsAreNamedAndTheNewPinGetsTheMinimum_data()
    {
        QTest::addColumn<TokenOperation>("operation");
        QTest::addColumn<QStringList>("labels");
        QTest::addColumn<QList<int>>("minimums");
        QTest::newRow("change") << TokenOperation::CHANGE_PIN << QStringList{u"Old PIN"_s, u"New PIN"_s}
                                << QList<int>{-1, 8};
        QTest::newRow("reset") << TokenOperation::RESET_PIN << QStringList{u"New PIN"_s, u"PUK"_s}
                               << QList<int>{8, -1};
    }

    void inputsAreNamedAndTheNewPinGetsTheMinimum()
    {
        QFETCH(TokenOperation, operation);
        QFETCH(QStringList, labels);
        QFETCH(QList<int>, minimums);
        const InputFieldList fields =
            awaitTask(TokenOperations::getTokenDataFields(operation, insertUsbKey()));
        QCOMPARE(fields.size(), 2);
        TokenOperations::prepareInputFields(operation, fields, 8);
        for (int i = 0; i < 2; ++i) {
            const auto field = std::dynamic_pointer_cast<PasswordInputField>(fields[i]);
            QVERIFY(field);
            QCOMPARE(field->label.value_or(QString()), labels[i]);
            QCOMPARE(field->minLength.value_or(-1), minimums[i]);
        }
    }

    // Inputs the screen cannot show as the two secrets are refused as a failure of their own.
    void unusableInputsAreRefused_data()
    {
        QTest::addColumn<InputFieldList>("fields");
        const auto password = [] {
            return std::make_shared<PasswordInputField>();
        };
        QTest::newRow("none") << InputFieldList{};
        QTest::newRow("one") << InputFieldList{password()};
        QTest::newRow("a text input") << InputFieldList{password(), std::make_shared<TextInputField>()};
    }

    void unusableInputsAreRefused()
    {
        QFETCH(InputFieldList, fields);
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument,
                                 TokenOperations::prepareInputFields(TokenOperation::CHANGE_PIN, fields, 0));
    }

    // A wrong old PIN is refused with retries left and changes nothing; the right one changes the PIN,
    // after which only the new one is taken.
    void changePin()
    {
        const Token key = insertUsbKey();
        std::optional<int> retries;
        QVERIFY(run(TokenOperation::CHANGE_PIN, key, u"000000"_s, u"24681357"_s, &retries) != 0);
        QCOMPARE(retries, std::optional(2));
        QCOMPARE(run(TokenOperation::CHANGE_PIN, key, u"123456"_s, u"24681357"_s), 0);
        QVERIFY(run(TokenOperation::CHANGE_PIN, key, u"123456"_s, u"11112222"_s) != 0);
        QCOMPARE(run(TokenOperation::CHANGE_PIN, key, u"24681357"_s, u"11112222"_s), 0);
    }

    // A PIN blocked by wrong entries is set anew with the PUK; a wrong PUK is refused.
    void resetPinWithThePuk()
    {
        const Token key = insertUsbKey();
        for (int i = 0; i < 3; ++i)
            QVERIFY(run(TokenOperation::CHANGE_PIN, key, u"000000"_s, u"24681357"_s) != 0);
        QVERIFY(run(TokenOperation::CHANGE_PIN, key, u"123456"_s, u"24681357"_s) != 0);
        QVERIFY(run(TokenOperation::RESET_PIN, key, u"24681357"_s, u"00000000"_s) != 0);
        QCOMPARE(run(TokenOperation::RESET_PIN, key, u"24681357"_s, u"12345678"_s), 0);
        QCOMPARE(run(TokenOperation::CHANGE_PIN, key, u"24681357"_s, u"11112222"_s), 0);
    }

    // The two engine calls of a key operation carry their whole objects, keys in the engine's order:
    // getTokenDataFields {"operation", "tokenId", "tokenType"}, callOperation {"operation", "tokenType",
    // "tokenId", "dataFields"}. (The engine's journal masks the inputs, so the texts are read on the way.)
    void argumentObjects_data()
    {
        QTest::addColumn<TokenOperation>("operation");
        QTest::addColumn<QString>("name");
        QTest::newRow("change") << TokenOperation::CHANGE_PIN << u"TO_CHANGEPIN"_s;
        QTest::newRow("reset") << TokenOperation::RESET_PIN << u"TO_RESETPIN"_s;
    }

    void argumentObjects()
    {
        QFETCH(TokenOperation, operation);
        QFETCH(QString, name);
        auto fake = std::make_shared<FakeEngineTransport>();
        fake->answers[u"getTokenDataFields"_s] =
            uR"({"success": true, "tokenDataFieldList": [{"type": "_password_", "name": "first"},)"
            uR"( {"type": "_password_", "name": "second"}]})"_s;
        KyvSdk::instance().setTransport(fake);
        const Token key(u"usb-0001"_s, TokenType::TT_20000004, u"Stick"_s);
        const InputFieldList fields = filledFields(operation, key, u"135792"_s, u"24681357"_s);
        awaitTask(TokenOperations::execute(operation, key, fields));

        const QList<EngineCall> asked = fake->callsOf(u"getTokenDataFields"_s);
        QCOMPARE(asked.size(), 1);
        QCOMPARE(asked[0].arguments.size(), 1);
        const Json expectedAsked{
            {"operation", name.toStdString()}, {"tokenId", "usb-0001"}, {"tokenType", 20000004}};
        QCOMPARE(Json::parse(asked[0].arguments[0].text.toStdString()).dump(), expectedAsked.dump());

        const QList<EngineCall> ran = fake->callsOf(u"callOperation"_s);
        QCOMPARE(ran.size(), 1);
        QCOMPARE(ran[0].arguments.size(), 1);
        const Json expectedRun{{"operation", name.toStdString()},
                               {"tokenType", 20000004},
                               {"tokenId", "usb-0001"},
                               {"dataFields", InputField::toMapList(fields)}};
        QCOMPARE(Json::parse(ran[0].arguments[0].text.toStdString()).dump(), expectedRun.dump());
        QCOMPARE(QString::fromStdString(expectedRun["dataFields"][1].value("value", std::string())),
                 u"24681357"_s);
    }

    // The journal holds the operations, never the secrets.
    void secretsStayOutOfTheJournal()
    {
        const Token key = insertUsbKey();
        QCOMPARE(run(TokenOperation::CHANGE_PIN, key, u"123456"_s, u"97531864"_s), 0);
        QVERIFY(SimEngine::journalCalls().contains(u"callOperation"_s));
        const QByteArray journal = SimEngine::journalText();
        QVERIFY(journal.contains("TO_CHANGEPIN"));
        QVERIFY(!journal.contains("97531864"));
        QVERIFY(!journal.contains("123456\""));
    }
};

KYV_TEST_GUILESS_MAIN(TestTokenOperations)
#include "test_token_operations.moc"
