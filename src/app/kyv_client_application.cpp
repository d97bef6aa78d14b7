#include "app/kyv_client_application.h"

#include "app/home_page.h"
#include "ui/main_window.h"
#include "ui/navigator.h"
#include "ui/screens/transaction/request_handler_screen.h"
#include "ui/screens/transaction/result_notification_screen.h"
#include "ui/screens/transaction/transaction_screen.h"
#include "utils/app_localizations.h"
#include "utils/kyv_errors.h"

#include <QCoreApplication>

using namespace Qt::StringLiterals;

namespace {
// The request's transaction screen over `context`; empty when it could not be shown.
QCoro::Task<std::optional<TransactionResult>> presentTransactionScreen(QWidget *context,
                                                                       TransactionScreenData data)
{
    Navigator *navigator = Navigator::of(context);
    if (!navigator)
        co_return std::nullopt;
    auto *screen = new TransactionScreen(std::move(data));
    const std::optional<QVariant> closedWith = co_await navigator->push(screen);
    co_return TransactionScreen::resultOf(closedWith);
}

QCoro::Task<void> presentResultScreen(QWidget *context, InputFieldList dataFields,
                                      ClientCustomization clientCustomization, bool darkMode)
{
    Navigator *navigator = Navigator::of(context);
    if (!navigator)
        co_return;
    auto *screen =
        new ResultNotificationScreen(std::move(dataFields), std::move(clientCustomization), darkMode);
    co_await navigator->push(screen);
}
} // namespace

KYVClientApplication::KYVClientApplication(QStringList arguments) : _window(std::make_unique<MainWindow>())
{
    installRequestScreens();
    const QLocale locale = AppLocalizations::systemLocale();
    AppLocalizations::setCurrent(locale);
    KYVErrors::setCurrent(locale);
    _homePage = new HomePage(std::move(arguments));
    _window->setRootWidget(_homePage);
    QObject::connect(_homePage, &HomePage::requestFinished, _homePage,
                     [](int exitCode) { QCoreApplication::exit(exitCode); });
}

KYVClientApplication::~KYVClientApplication() = default;

void KYVClientApplication::installRequestScreens()
{
    RequestHandlerScreen::setTransactionScreenPresenter(&presentTransactionScreen);
    RequestHandlerScreen::setResultScreenPresenter(&presentResultScreen);
}

void KYVClientApplication::setApplicationNames()
{
    QCoreApplication::setOrganizationName(u"Morvane"_s);
    QCoreApplication::setApplicationName(u"Orvalis"_s);
    QCoreApplication::setApplicationVersion(QStringLiteral(KYV_APP_VERSION));
}

void KYVClientApplication::run()
{
    _window->show();
    _homePage->initState();
}
