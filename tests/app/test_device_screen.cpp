// Before its first page a phone client asks the screen for its orientations (every one but upside-down
// portrait) and a transparent status bar; a desktop window asks for neither.

#include "app/kyv_client_application.h"
#include "platform/kyv_client.h"
#include "support/fake_device_screen.h"
#include "support/test_app.h"
#include "support/test_main.h"

#include <QTest>

using namespace Qt::StringLiterals;
using P = KyvClient::Platform;
using O = DeviceScreen::Orientation;

Q_DECLARE_METATYPE(KyvClient::Platform)

class TestDeviceScreen : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { useClientApplicationNames(); }
    void cleanup() { KyvClient::simulatePlatformForTesting(std::nullopt); }

    void orientationsAndStatusBar_data()
    {
        QTest::addColumn<P>("platform");
        QTest::addColumn<bool>("asked");
        QTest::newRow("Android") << P::Android << true;
        QTest::newRow("iOS") << P::IOS << true;
        QTest::newRow("Linux") << P::Linux << false;
        QTest::newRow("Windows") << P::Windows << false;
    }

    void orientationsAndStatusBar()
    {
        QFETCH(P, platform);
        QFETCH(bool, asked);
        KyvClient::simulatePlatformForTesting(platform);
        FakeDeviceScreen screen;
        const KYVClientApplication client({});
        if (!asked) {
            QCOMPARE(screen.calls, QStringList());
            return;
        }
        QCOMPARE(screen.calls, (QStringList{u"setAllowedOrientations"_s, u"setStatusBarTransparent"_s}));
        QVERIFY(screen.allowed.testFlag(O::PortraitUp));
        QVERIFY(screen.allowed.testFlag(O::LandscapeLeft));
        QVERIFY(screen.allowed.testFlag(O::LandscapeRight));
        QVERIFY(!screen.allowed.testFlag(O::PortraitDown));
    }
};

KYV_TEST_MAIN(TestDeviceScreen)
#include "test_device_screen.moc"
