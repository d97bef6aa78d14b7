// The first use at start-up: the introduction is shown once and awaited, after the device lock warning
// where a phone has no screen lock; then "firstUsage" is stored false and "wasDeviceSecuredLastTime" the
// device's state. A second start shows neither. A window closed over the introduction leaves the first
// use for the next start. On a later start a screen lock that was there at the previous start and is gone
// brings the warning again, with the note about biometrically secured keys.
#include "app/home_page.h"
#include "platform/kyv_client.h"
#include "support/await_task.h"
#include "support/fake_utils_host.h"
#include "support/home_page_window.h"
#include "support/push_screen.h"
#include "support/test_app.h"
#include "support/test_main.h"
#include "support/test_window.h"
#include "ui/main_window.h"
#include "ui/navigator.h"
#include "ui/screens/device_lock_warning_screen.h"
#include "ui/screens/settings/information/introduction_screen.h"
#include "ui/widgets/buttons/kyv_button.h"
#include "ui/widgets/page_view.h"
#include "utils/app_localizations.h"
#include "utils/settings/app_settings.h"
#include "utils/settings/settings_helper.h"
#include "utils/utils_channel.h"

#include <QSettings>
#include <QTest>
#include <qcoro/qcorotask.h>

#include <memory>

using namespace Qt::StringLiterals;

namespace {
QVariant stored(const char *key)
{
    return SettingsHelper::loadSharedPreferences().value(QString::fromLatin1(key));
}

} // namespace

class TestFirstUse : public QObject
{
    Q_OBJECT

    std::unique_ptr<MainWindow> _window;
    HomePage *_home = nullptr;
    bool _done = false;

    // Runs the start-up's device security and first use step without waiting for it.
    void startStep()
    {
        _done = false;
        [](HomePage *home, bool &done) -> QCoro::Task<void> {
            try {
                co_await home->_handleDeviceSecurityAndFirstUsage();
            } catch (const ObjectGone &) {
                // The window closed over the step.
            }
            done = true;
        }(_home, _done);
    }

private slots:
    void initTestCase()
    {
        useClientApplicationNames();
        AppLocalizations::setCurrent(QLocale(QLocale::English));
    }

    void init()
    {
        SettingsHelper::loadSharedPreferences().clear();
        QVERIFY(showHomePage(_window, _home));
    }

    void cleanup()
    {
        closeTestWindow(_window);
        KyvClient::simulatePlatformForTesting(std::nullopt);
        UtilsChannel::instance().setHost(nullptr);
    }

    void shownOnce_data()
    {
        QTest::addColumn<KyvClient::Platform>("platform");
        QTest::addColumn<bool>("lockWarning"); // a phone without screen lock
        QTest::addColumn<bool>("finish");      // Finish on the last page, else Skip on the first
        QTest::addColumn<bool>("securedAfter");
        QTest::newRow("desktop, skipped") << KyvClient::Platform::Linux << false << false << true;
        QTest::newRow("desktop, finished") << KyvClient::Platform::Windows << false << true << true;
        QTest::newRow("phone with screen lock") << KyvClient::Platform::Android << false << false << true;
        QTest::newRow("phone without screen lock") << KyvClient::Platform::IOS << true << true << false;
    }

    void shownOnce()
    {
        QFETCH(KyvClient::Platform, platform);
        QFETCH(bool, lockWarning);
        QFETCH(bool, finish);
        QFETCH(bool, securedAfter);
        KyvClient::simulatePlatformForTesting(platform);
        auto host = std::make_shared<FakeUtilsHost>();
        host->deviceSecure = !lockWarning;
        UtilsChannel::instance().setHost(host);
        Navigator *navigator = _window->navigator();

        startStep();
        if (lockWarning) {
            auto *warning = waitForTopRoute<DeviceLockWarningScreen>(navigator);
            QVERIFY(warning);
            QVERIFY(!warning->additionalNoteLabel());
            QVERIFY(!warning->showsCancelButton());
            QTest::mouseClick(warning->leaveButton(), Qt::LeftButton);
        }
        auto *introduction = waitForTopRoute<IntroductionScreen>(navigator);
        QVERIFY(introduction);
        // Nothing is stored, and nothing further happens, while the introduction is open.
        QCoreApplication::sendPostedEvents();
        QVERIFY(!_done);
        QVERIFY(!stored(AppSettings::keyFirstUsage).isValid());
        if (finish) {
            introduction->pager()->jumpToPage(2);
            QTest::mouseClick(introduction->rightButton(), Qt::LeftButton);
        } else {
            QTest::mouseClick(introduction->leftButton(), Qt::LeftButton);
        }
        QTRY_VERIFY(_done);
        QCOMPARE(stored(AppSettings::keyFirstUsage).toString(), u"false"_s);
        QCOMPARE(stored(AppSettings::keyWasDeviceSecuredLastTime).toString(),
                 securedAfter ? u"true"_s : u"false"_s);

        // The second start: no warning (the lock was not there last time either), no introduction.
        startStep();
        QTRY_VERIFY(_done);
        QVERIFY(navigator->routes().isEmpty());
        QCOMPARE(stored(AppSettings::keyFirstUsage).toString(), u"false"_s);
    }

    void laterStart_data()
    {
        QTest::addColumn<QVariant>("securedLastTime"); // invalid: never stored
        QTest::addColumn<bool>("securedNow");
        QTest::addColumn<QString>("press"); // at the warning: "skip", or "configure" after setting a lock up
        QTest::addColumn<bool>("securedAfter");
        QTest::newRow("lock gone, skipped") << QVariant(true) << false << u"skip"_s << false;
        QTest::newRow("lock gone, set up again") << QVariant(true) << false << u"configure"_s << true;
        QTest::newRow("never had a lock") << QVariant(false) << false << QString() << false;
        QTest::newRow("nothing stored, no lock") << QVariant() << false << QString() << false;
        QTest::newRow("lock still there") << QVariant(true) << true << QString() << true;
        QTest::newRow("lock new since last time") << QVariant(false) << true << QString() << true;
    }

    // A phone's later start: the warning comes only for a lock present at the previous start and gone now;
    // it has the further note and Skip, and what the device says afterwards is stored. The introduction
    // does not come again.
    void laterStart()
    {
        QFETCH(QVariant, securedLastTime);
        QFETCH(bool, securedNow);
        QFETCH(QString, press);
        QFETCH(bool, securedAfter);
        KyvClient::simulatePlatformForTesting(KyvClient::Platform::Android);
        auto host = std::make_shared<FakeUtilsHost>();
        host->deviceSecure = securedNow;
        UtilsChannel::instance().setHost(host);
        QVERIFY(awaitTask(AppSettings::saveFirstUsage()));
        if (securedLastTime.isValid())
            QVERIFY(awaitTask(AppSettings::saveWasDeviceSecuredLastTime(securedLastTime.toBool())));
        Navigator *navigator = _window->navigator();

        startStep();
        if (!press.isEmpty()) {
            auto *warning = waitForTopRoute<DeviceLockWarningScreen>(navigator);
            QVERIFY(warning);
            QVERIFY(warning->additionalNoteLabel());
            QCOMPARE(
                warning->additionalNoteLabel()->text(),
                u"Note: Deactivating the screen lock may have invalidated biometrically secured access "
                u"keys. You may therefore need to re-register this device with the respective service."_s);
            QVERIFY(!warning->showsCancelButton());
            QVERIFY(!_done);
            if (press == u"configure") {
                host->deviceSecure = true; // the user sets a lock up in the settings that open
                QTest::mouseClick(warning->configureButton(), Qt::LeftButton);
            } else {
                QTest::mouseClick(warning->leaveButton(), Qt::LeftButton);
            }
        }
        QTRY_VERIFY(_done);
        QVERIFY(navigator->routes().isEmpty());
        QCOMPARE(stored(AppSettings::keyWasDeviceSecuredLastTime).toString(),
                 securedAfter ? u"true"_s : u"false"_s);
        QCOMPARE(host->calls.count(u"openLockscreenSettings"_s), press == u"configure" ? 1 : 0);
    }

    void windowClosedOverTheIntroduction()
    {
        startStep();
        QVERIFY(waitForTopRoute<IntroductionScreen>(_window->navigator()));
        _window.reset();
        QTRY_VERIFY(_done);
        // The device's state is stored all the same; the first use is left for the next start.
        QTRY_COMPARE(stored(AppSettings::keyWasDeviceSecuredLastTime).toString(), u"true"_s);
        QVERIFY(!stored(AppSettings::keyFirstUsage).isValid());
        QCOMPARE(QCoro::waitFor(AppSettings::loadFirstUsage()), true);
    }
};

KYV_TEST_MAIN(TestFirstUse)
#include "test_first_use.moc"
