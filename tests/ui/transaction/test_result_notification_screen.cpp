// The result screen (its body only for fields that show, the ways it closes on desktops and phones) and
// the iOS page that points back to the service's app.

#include "platform/kyv_client.h"
#include "support/push_screen.h"
#include "support/test_app.h"
#include "support/test_main.h"
#include "ui/main_window.h"
#include "ui/navigator.h"
#include "ui/screens/transaction/back_to_application.h"
#include "ui/screens/transaction/result_notification_screen.h"
#include "ui/widgets/buttons/kyv_button.h"
#include "ui/widgets/buttons/kyv_outlined_button.h"
#include "utils/app_localizations.h"

#include <QLabel>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Adds the array brackets, so a row can give one object or several separated by commas. Malformed
// JSON throws from parse().
InputFieldList fieldsFrom(const std::string &items)
{
    return InputField::fromMaps(InputField::Json::parse("[" + items + "]"));
}

// The smallest customization the screens here are given: a colour and two backgrounds of one zero
// byte, which are not empty but hold no picture either.
ClientCustomization customization()
{
    ClientCustomization::Fields fields;
    // QColor takes red 2, green 119 and blue 166 from this value; it ignores the leading alpha
    // byte and makes the colour opaque.
    fields.baseColor = QColor(0xFF0277A6);
    fields.verticalBackground = QByteArray(1, '\0');
    fields.horizontalBackground = QByteArray(1, '\0');
    return ClientCustomization(std::move(fields));
}

} // namespace

// Each test pushes one page into a new window, closes it as a user would and reads _closedWith.
// The simulated platform has to be set before the page is built.
class TestResultNotificationScreen : public QObject
{
    Q_OBJECT

    std::unique_ptr<MainWindow> _window;
    // Two optionals, one inside the other: the outer is filled once the screen has closed, the
    // inner holds the value it closed with, if there is one. A result screen closed by its button
    // leaves the outer filled and the inner empty.
    ScreenOutcome _closedWith;

    void push(Screen *screen) { pushScreen(_window->navigator(), screen, _closedWith); }

private slots:
    void initTestCase()
    {
        useClientApplicationNames();
        AppLocalizations::setCurrent(QLocale(QLocale::English));
    }

    // The platform is set again for each row, because closing() and backToApplication() change it.
    void init()
    {
        KyvClient::simulatePlatformForTesting(KyvClient::Platform::Linux);
        _window = std::make_unique<MainWindow>();
        _window->setRootWidget(new QWidget);
        _window->show();
        _window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(_window.get()));
    }

    // The window is destroyed while the platform is still simulated, so an open page closes under
    // the same platform it was shown on.
    void cleanup()
    {
        _window.reset();
        KyvClient::simulatePlatformForTesting(std::nullopt);
    }

    // Two fields that are both hidden or meta data leave the body out, while a field of an unknown
    // kind still shows it.
    void body_data()
    {
        QTest::addColumn<QByteArray>("fields");
        QTest::addColumn<bool>("bodyShown");
        QTest::newRow("texts") << QByteArray(R"({"type": "_header_", "label": "Done"},
                                              {"type": "_text_", "label": "Reference", "value": "R-1"})")
                               << true;
        QTest::newRow("only hidden and meta") << QByteArray(R"({"type": "hidden", "name": "h", "value": "1"},
                           {"type": "_meta_", "name": "m", "value": "2"})")
                                              << false;
        QTest::newRow("a field of an unknown kind")
            << QByteArray(R"({"type": "_hologram_", "label": "3D"})") << true;
    }

    // The body holds a widget per field and shows only when a field is not hidden or meta data; the
    // Close button is always there.
    void body()
    {
        QFETCH(QByteArray, fields);
        QFETCH(bool, bodyShown);
        const InputFieldList list = fieldsFrom(fields.toStdString());
        auto *screen = new ResultNotificationScreen(list, customization(), false);
        push(screen);
        QTRY_VERIFY(screen->isVisible());
        // Hidden fields count as well: the row with only hidden and meta data expects two widgets
        // although the body stays out of sight.
        QCOMPARE(screen->inputFieldWidgets().size(), list.size());
        // isVisibleTo() asks whether the area would show with its screen, so the state of the
        // window does not affect the answer.
        QCOMPARE(screen->dataFieldArea()->isVisibleTo(screen), bodyShown);
        QVERIFY(screen->closeButton()->isVisibleTo(screen));
        QVERIFY(screen->closeButton()->text().contains(u"Close"_s));
        QTest::mouseClick(screen->closeButton(), Qt::LeftButton);
        QTRY_VERIFY(_closedWith.has_value());
        QVERIFY(!_closedWith->has_value()); // closes with no value
    }

    // Only Enter on a phone leaves the screen open. The desktop rows use two different systems,
    // Linux and Windows.
    void closing_data()
    {
        QTest::addColumn<KyvClient::Platform>("platform");
        QTest::addColumn<bool>("enter");
        QTest::addColumn<bool>("closes");
        QTest::newRow("desktop, Enter") << KyvClient::Platform::Linux << true << true;
        QTest::newRow("desktop, back") << KyvClient::Platform::Windows << false << true;
        QTest::newRow("phone, Enter") << KyvClient::Platform::Android << true << false;
        QTest::newRow("phone, back") << KyvClient::Platform::Android << false << true;
    }

    // Enter closes the screen on desktops only; the back action closes it everywhere.
    void closing()
    {
        QFETCH(KyvClient::Platform, platform);
        QFETCH(bool, enter);
        QFETCH(bool, closes);
        KyvClient::simulatePlatformForTesting(platform);
        auto *screen = new ResultNotificationScreen(fieldsFrom(R"({"type": "_header_", "label": "Done"})"),
                                                    customization(), false);
        push(screen);
        QTRY_VERIFY(screen->isVisible());
        if (enter)
            QTest::keyClick(screen, Qt::Key_Return);
        else
            screen->onBack();
        // A close that should happen is waited for. One that should not can only be given time to
        // show itself, so that row waits 100 ms before the comparison.
        if (closes)
            QTRY_VERIFY(_closedWith.has_value());
        else
            QTest::qWait(100);
        QCOMPARE(_closedWith.has_value(), closes);
    }

    // Both rows expect the page to close with false, so that value does not tell how the request
    // ended; only the headline does.
    void backToApplication_data()
    {
        QTest::addColumn<bool>("success");
        QTest::addColumn<QString>("headline");
        QTest::newRow("success") << true << u"Authorization Successful"_s;
        QTest::newRow("failure") << false << u"Authorization Unsuccessful or Canceled"_s;
    }

    // iOS: the headline tells how the request ended; the button closes the page with false.
    void backToApplication()
    {
        QFETCH(bool, success);
        QFETCH(QString, headline);
        KyvClient::simulatePlatformForTesting(KyvClient::Platform::IOS);
        auto *page = new BackToApplication(success);
        push(page);
        QTRY_VERIFY(page->isVisible());
        QCOMPARE(page->headline()->text(), headline);
        QTest::mouseClick(page->continueButton(), Qt::LeftButton);
        QTRY_VERIFY(_closedWith.has_value());
        // The outer optional is dereferenced only after the wait has seen it filled. Unlike the
        // result screen, this page hands back a value.
        QCOMPARE(*_closedWith, std::optional<QVariant>(QVariant(false)));
    }
};

KYV_TEST_MAIN(TestResultNotificationScreen)
#include "test_result_notification_screen.moc"
