#include "app/simulation/phone_script.h"
#include "support/test_main.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// A script's text written with single quotes, which read better inside C++ strings.
QByteArray json(const char *text)
{
    return QByteArray(text).replace('\'', '"');
}

} // namespace

// The developer's simulated phone script: what it accepts, and the fault it names for what it does not.
class TestPhoneScript : public QObject
{
    Q_OBJECT

private slots:
    void readsSettingsAndSteps()
    {
        QString error;
        const PhoneScript script = PhoneScript::parse(
            json("{ "
                 "'launchingLink': 's-kyv://start', 'launchingPushMessage': {'data': 's-kyv://push'}, "
                 "'launchingQuickAction': 'scan_qr_code', 'pushId': 'id-1', 'integrity': 'compromised', "
                 "'cameraPicture': 'picture.jpg', 'systemProxy': {'host': 'proxy.example', 'port': '3128'}, "
                 "'steps': [ "
                 "{'delay': 1500, 'deepLink': 's-kyv://later'}, "
                 "{'pushMessage': {'data': 's-kyv://fg'}, 'foreground': true, 'delay': 10}, "
                 "{'pushMessage': {'data': 's-kyv://bg'}}, "
                 "{'tappedNotification': {'data': 's-kyv://tap'}}, "
                 "{'quickAction': 'scan_qr_code'}, "
                 "{'scannedCode': 's-kyv://code'}, "
                 "{'lifecycle': 'paused'}, "
                 "{'languages': ['de-CH', 'en']} "
                 "]} "),
            &error);
        QCOMPARE(error, QString());
        QCOMPARE(script.launchingLink, u"s-kyv://start"_s);
        QCOMPARE(script.launchingPushMessage, (QVariantMap{{u"data"_s, u"s-kyv://push"_s}}));
        QCOMPARE(script.launchingQuickAction, u"scan_qr_code"_s);
        QCOMPARE(script.pushId, u"id-1"_s);
        QCOMPARE(script.integrity, DeviceIntegrity::Status::Compromised);
        QCOMPARE(script.cameraPicture, u"picture.jpg"_s);
        QCOMPARE(script.systemProxy,
                 (QMap<QString, QString>{{u"host"_s, u"proxy.example"_s}, {u"port"_s, u"3128"_s}}));

        using Event = PhoneScript::Step::Event;
        const QList<PhoneScript::Step> &steps = script.steps;
        QCOMPARE(steps.size(), 8);
        QCOMPARE(steps[0].event, Event::DeepLink);
        QCOMPARE(steps[0].delayMs, 1500);
        QCOMPARE(steps[0].text, u"s-kyv://later"_s);
        QCOMPARE(steps[1].event, Event::PushMessage);
        QCOMPARE(steps[1].delayMs, 10);
        QVERIFY(steps[1].foreground);
        QCOMPARE(steps[1].message.value(u"data"_s), u"s-kyv://fg"_s);
        QVERIFY(!steps[2].foreground);
        QCOMPARE(steps[2].delayMs, 0);
        QCOMPARE(steps[3].event, Event::TappedNotification);
        QCOMPARE(steps[4].event, Event::QuickAction);
        QCOMPARE(steps[4].text, u"scan_qr_code"_s);
        QCOMPARE(steps[5].event, Event::ScannedCode);
        QCOMPARE(steps[6].event, Event::Lifecycle);
        QCOMPARE(steps[6].state, AppLifecycle::State::Paused);
        QCOMPARE(steps[7].event, Event::Languages);
        QCOMPARE(steps[7].languages, (QStringList{u"de-CH"_s, u"en"_s}));
    }

    void aListIsTheSteps()
    {
        QString error;
        const PhoneScript script = PhoneScript::parse(json("[{'lifecycle': 'resumed'}]"), &error);
        QCOMPARE(error, QString());
        QVERIFY(!script.launchingLink);
        QCOMPARE(script.integrity, DeviceIntegrity::Status::Intact);
        QVERIFY(!script.systemProxy);
        QCOMPARE(script.steps.size(), 1);
        QCOMPARE(script.steps[0].state, AppLifecycle::State::Resumed);
    }

    void faults_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("named"); // a part of the fault's text
        QTest::newRow("broken JSON") << json("{'steps': [") << u"not valid JSON"_s;
        QTest::newRow("step not an object") << json("[3]") << u"step 1 must be an object"_s;
        QTest::newRow("unknown event") << json("[{'shake': true}]") << u"unknown event \"shake\""_s;
        QTest::newRow("unknown setting") << json("{'battery': 3}") << u"unknown setting \"battery\""_s;
        QTest::newRow("two events") << json("[{'deepLink': 'a', 'quickAction': 'b'}]")
                                    << u"step 1 must hold exactly one event"_s;
        QTest::newRow("no event") << json("[{}, {'delay': 5}]") << u"step 1 must hold exactly one"_s;
        QTest::newRow("negative delay")
            << json("[{'delay': -1, 'deepLink': 'a'}]") << u"whole number of milliseconds"_s;
        QTest::newRow("fractional delay")
            << json("[{'delay': 1.5, 'deepLink': 'a'}]") << u"whole number of milliseconds"_s;
        QTest::newRow("link not a text") << json("[{'deepLink': 3}]") << u"must be a text"_s;
        QTest::newRow("message not a map")
            << json("[{'pushMessage': 's-kyv://x'}]") << u"must be an object"_s;
        QTest::newRow("foreground elsewhere")
            << json("[{'deepLink': 'a', 'foreground': true}]") << u"belongs to a \"pushMessage\""_s;
        QTest::newRow("lifecycle state") << json("[{'lifecycle': 'asleep'}]") << u"\"asleep\""_s;
        QTest::newRow("languages not a list") << json("[{'languages': 'de'}]") << u"list of language names"_s;
        QTest::newRow("languages empty") << json("[{'languages': []}]") << u"list of language names"_s;
        QTest::newRow("integrity") << json("{'integrity': 'rooted'}") << u"\"rooted\""_s;
        QTest::newRow("system proxy not an object")
            << json("{'systemProxy': 'proxy.example:3128'}") << u"\"systemProxy\" must be an object"_s;
        QTest::newRow("system proxy member")
            << json("{'systemProxy': {'host': 'p', 'user': 'u'}}") << u"unknown member \"user\""_s;
        QTest::newRow("system proxy port a number")
            << json("{'systemProxy': {'port': 3128}}") << u"\"systemProxy\": \"port\" must be a text"_s;
        QTest::newRow("steps not a list") << json("{'steps': {}}") << u"\"steps\" must be a list"_s;
    }
    void faults()
    {
        QFETCH(QByteArray, text);
        QFETCH(QString, named);
        QString error;
        const PhoneScript script = PhoneScript::parse(text, &error);
        QVERIFY2(error.contains(named), qPrintable(error));
        QVERIFY(script.steps.isEmpty());
        QVERIFY(!script.launchingLink);
    }
};

KYV_TEST_GUILESS_MAIN(TestPhoneScript)
#include "test_phone_script.moc"
