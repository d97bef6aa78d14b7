// The proxy switch of earlier versions ("setProxy") at a desktop start without arguments: while it is on,
// the start-up's last step stores the manual proxy mode, at every start and whatever mode was chosen in
// between; the switch itself stays as it is. Off or absent, the stored mode is left alone.

#include "app/kyv_client_application.h"
#include "logic/kyv_sdk.h"
#include "logic/library_engine_transport.h"
#include "platform/kyv_client.h"
#include "support/await_task.h"
#include "support/kyv_database_fixture.h"
#include "support/log_capture.h"
#include "support/sim_engine.h"
#include "support/test_app.h"
#include "support/test_main.h"
#include "utils/settings/app_settings.h"
#include "utils/settings/proxy_settings.h"
#include "utils/settings/settings_helper.h"

#include <QSettings>
#include <QTest>

#include <optional>

using namespace Qt::StringLiterals;

namespace {
QVariant stored(const char *key)
{
    return SettingsHelper::loadSharedPreferences().value(QString::fromLatin1(key));
}

// Stores `value` under `key`, or removes the key when there is none.
void storeOrRemove(const char *key, const QVariant &value)
{
    QSettings &settings = SettingsHelper::loadSharedPreferences();
    const QString name = QString::fromLatin1(key);
    QVERIFY(value.isValid() ? SettingsHelper::store(settings, name, value)
                            : SettingsHelper::remove(settings, name));
}
} // namespace

class TestLegacyProxySwitch : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        useClientApplicationNames();
        KyvSdk::instance().setTransport(std::make_shared<LibraryEngineTransport>(SimEngine::libraryPath()));
    }

    void init()
    {
        SimEngine::reset();
        KyvDatabaseFixture::openNewDatabase();
        awaitTask(AppSettings::saveFirstUsage());
    }

    void cleanup() { KyvClient::simulatePlatformForTesting(std::nullopt); }

    void convertedAtAStartWithoutArguments_data()
    {
        QTest::addColumn<KyvClient::Platform>("platform");
        QTest::addColumn<QVariant>("setProxy"); // invalid: never stored
        QTest::addColumn<QVariant>("modeBefore");
        QTest::addColumn<QVariant>("modeAfter");
        const QVariant none;
        QTest::newRow("on, Linux") << KyvClient::Platform::Linux << QVariant(true) << QVariant(u"NONE"_s)
                                   << QVariant(u"MANUAL"_s);
        QTest::newRow("on, Windows, no mode yet")
            << KyvClient::Platform::Windows << QVariant(true) << none << QVariant(u"MANUAL"_s);
        QTest::newRow("on, another mode chosen since")
            << KyvClient::Platform::Linux << QVariant(true) << QVariant(u"SYSTEM"_s) << QVariant(u"MANUAL"_s);
        QTest::newRow("off") << KyvClient::Platform::Linux << QVariant(false) << QVariant(u"NONE"_s)
                             << QVariant(u"NONE"_s);
        QTest::newRow("never stored") << KyvClient::Platform::Linux << none << none << none;
    }

    void convertedAtAStartWithoutArguments()
    {
        QFETCH(KyvClient::Platform, platform);
        QFETCH(QVariant, setProxy);
        QFETCH(QVariant, modeBefore);
        QFETCH(QVariant, modeAfter);
        KyvClient::simulatePlatformForTesting(platform);
        storeOrRemove(ProxySettings::keySetProxy, setProxy);
        storeOrRemove(ProxySettings::keyProxyMode, modeBefore);

        const LogCapture log;
        KYVClientApplication client({});
        client.run();
        QTRY_VERIFY_WITH_TIMEOUT(log.records(u"DEBUG"_s).contains(u"[_HomePageState] Start-up finished"_s),
                                 30000);
        QCOMPARE(stored(ProxySettings::keyProxyMode).toString(), modeAfter.toString());
        QCOMPARE(stored(ProxySettings::keyProxyMode).isValid(), modeAfter.isValid());
        // The switch stays as it was.
        QCOMPARE(stored(ProxySettings::keySetProxy).toString(),
                 setProxy.isValid() ? setProxy.toString() : QString());
    }
};

KYV_TEST_MAIN(TestLegacyProxySwitch)
#include "test_legacy_proxy_switch.moc"
