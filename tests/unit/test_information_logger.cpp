// The start-up's record of the device: the platform's name and the device's description; on Windows a
// description that cannot be had is logged as an error with its stack trace, and the start-up goes on.

#include "platform/kyv_client.h"
#include "support/await_task.h"
#include "support/fake_device_information.h"
#include "support/log_capture.h"
#include "support/test_app.h"
#include "support/test_main.h"
#include "utils/information_logger.h"

#include <QTest>

using namespace Qt::StringLiterals;

class TestInformationLogger : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { useClientApplicationNames(); }
    void cleanup() { KyvClient::simulatePlatformForTesting(std::nullopt); }

    void deviceRecord_data()
    {
        QTest::addColumn<KyvClient::Platform>("platform");
        QTest::addColumn<bool>("fails");
        QTest::addColumn<QString>("level");
        QTest::addColumn<QString>("record"); // empty: none
        QTest::addColumn<bool>("stackTrace");
        const QString description = u"{model: Test device}"_s;
        QTest::newRow("Linux") << KyvClient::Platform::Linux << false << u"DEBUG"_s
                               << u"[InformationLogger] Linux: "_s + description << false;
        QTest::newRow("Windows") << KyvClient::Platform::Windows << false << u"DEBUG"_s
                                 << u"[InformationLogger] Windows: "_s + description << false;
        QTest::newRow("Android") << KyvClient::Platform::Android << false << u"DEBUG"_s
                                 << u"[InformationLogger] Android: "_s + description << false;
        QTest::newRow("iOS") << KyvClient::Platform::IOS << false << u"DEBUG"_s
                             << u"[InformationLogger] iOS: "_s + description << false;
        QTest::newRow("Windows, no description")
            << KyvClient::Platform::Windows << true << u"ERROR"_s
            << u"[InformationLogger] Unable to log Windows information: no device data"_s << true;
        QTest::newRow("another platform")
            << KyvClient::Platform::Other << false << u"DEBUG"_s << QString() << false;
    }

    void deviceRecord()
    {
        QFETCH(KyvClient::Platform, platform);
        QFETCH(bool, fails);
        QFETCH(QString, level);
        QFETCH(QString, record);
        QFETCH(bool, stackTrace);
        KyvClient::simulatePlatformForTesting(platform);
        FakeDeviceInformation device;
        if (fails)
            device.failure = "no device data";
        const LogCapture log;
        awaitTask(InformationLogger::logAppAndDeviceInformation());

        // The device's record, besides the application's ("Orvalis: Version ...").
        QStringList records;
        for (const QString &line : log.records(level))
            if (line.startsWith(u"[InformationLogger] "_s) && !line.contains(u": Version "_s))
                records << line;
        QCOMPARE(records, record.isEmpty() ? QStringList() : QStringList{record});
        QCOMPARE(log.hasStackTraceAfter(u"Unable to log Windows information: "_s), stackTrace);
    }
};

KYV_TEST_GUILESS_MAIN(TestInformationLogger)
#include "test_information_logger.moc"
