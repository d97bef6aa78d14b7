// The dialogs the application root installs into its window: a link that the platform cannot open (none
// can on the offscreen platform) shows its address for copying, and a support mail on a desktop shows the
// support mail dialog. Without the application both only log.

#include "app/home_page.h"
#include "app/kyv_client_application.h"
#include "base/url_opener.h"
#include "platform/kyv_client.h"
#include "support/log_capture.h"
#include "support/push_screen.h"
#include "support/test_app.h"
#include "support/test_main.h"
#include "ui/main_window.h"
#include "ui/navigator.h"
#include "ui/widgets/buttons/kyv_button.h"
#include "ui/widgets/dialogs/support_mail_dialog.h"
#include "ui/widgets/dialogs/unopened_link_dialog.h"
#include "ui/widgets/link_paragraph.h"
#include "ui/widgets/selectable_text.h"
#include "utils/app_localizations.h"
#include "utils/utils_channel.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QTest>
#include <qcoro/qcorotask.h>

using namespace Qt::StringLiterals;

namespace {
// Runs `task` detached and sets `done` when it has ended.
void run(QCoro::Task<void> task, bool &done)
{
    done = false;
    [](QCoro::Task<void> running, bool &finished) -> QCoro::Task<void> {
        co_await std::move(running);
        finished = true;
    }(std::move(task), done);
}
} // namespace

class TestApplicationDialogs : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        useClientApplicationNames();
        KyvClient::simulatePlatformForTesting(KyvClient::Platform::Linux);
    }
    void cleanupTestCase() { KyvClient::simulatePlatformForTesting(std::nullopt); }

    void unopenedLinkShowsTheAddress()
    {
        const QString url = u"https://www.nordbank.example/help/faq?topic=login&lang=en"_s;
        bool done = false;
        {
            KYVClientApplication client({});
            client.window()->show();
            QVERIFY(QTest::qWaitForWindowExposed(client.window()));
            AppLocalizations::setCurrent(QLocale(QLocale::English));
            run(UrlOpener::open(url), done);
            auto *dialog = waitForTopRoute<UnopenedLinkDialog>(client.window()->navigator());
            QVERIFY(dialog);
            QCOMPARE(dialog->titleLabel()->text(), u"Link could not be opened"_s);
            QCOMPARE(dialog->addressText()->text(), url);
            QCOMPARE(dialog->addressText()->accessibleName(), url);
            dialog->copyButton()->click();
            QCOMPARE(QGuiApplication::clipboard()->text(), url);
            QVERIFY(!done);
            dialog->okButton()->click();
            QTRY_VERIFY(done);
        }
        // Without the application's window the link is only logged.
        LogCapture log;
        run(UrlOpener::open(url), done);
        QTRY_VERIFY(done);
        QCOMPARE(log.records(u"ERROR"_s), QStringList{u"[UrlOpener] Could not open URL: "_s + url});
    }

    void supportMailShowsTheMailDialog()
    {
        KYVClientApplication client({});
        client.window()->show();
        QVERIFY(QTest::qWaitForWindowExposed(client.window()));
        bool done = false;
        run(UtilsChannel::instance().openEMailClient(u"support@morvane.example"_s, u"Support-Request"_s,
                                                     u"/logs/kyv_app.log"_s, u"/logs/kyv_sdk.log"_s,
                                                     client.homePage()),
            done);
        auto *dialog = waitForTopRoute<SupportMailDialog>(client.window()->navigator());
        QVERIFY(dialog);
        QCOMPARE(dialog->recipient(), u"support@morvane.example"_s);
        QCOMPARE(dialog->subject(), u"Support-Request"_s);
        QCOMPARE(dialog->appLog(), u"/logs/kyv_app.log"_s);
        QCOMPARE(dialog->sdkLog(), u"/logs/kyv_sdk.log"_s);
        QCOMPARE(dialog->mailLink()->linkText(), u"support@morvane.example"_s);
        QVERIFY(!done);
        dialog->confirmButton()->click();
        QTRY_VERIFY(done);
    }
};

KYV_TEST_MAIN(TestApplicationDialogs)
#include "test_application_dialogs.moc"
