#include "ui/screens/transaction/request_handler_screen.h"

#include "base/detached_task.h"
#include "base/exit_action.h"
#include "base/kyv_logger.h"
#include "base/stack_trace.h"
#include "logic/handlers/close_api_handler.h"
#include "logic/request_handler.h"
#include "model/database/kyv_database.h"
#include "model/exceptions/kyv_application_exception.h"
#include "model/exceptions/kyv_sdk_exception.h"
#include "model/exceptions/unknown_exception.h"
#include "platform/kyv_client.h"
#include "ui/screens/transaction/screen_request_ui.h"
#include "ui/styles/kyv_colors.h"
#include "ui/widgets/dialogs/kyv_dialog.h"
#include "ui/widgets/loading_animation_widget.h"
#include "utils/error_texts.h"
#include "utils/kyv_errors.h"

#include <QPalette>
#include <QStringList>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {
const KyvLogger &logger()
{
    static const KyvLogger l = KyvLogger::getLogger(u"RequestHandlerScreen"_s);
    return l;
}

} // namespace

// The default ui gets `this` before the constructor body has run, which works because
// ScreenRequestUi only stores the pointer at that time.
RequestHandlerScreen::RequestHandlerScreen(QUrl uri, std::unique_ptr<RequestUi> ui, QWidget *parent)
    : Screen(parent), _uri(std::move(uri)), _ui(ui ? std::move(ui) : std::make_unique<ScreenRequestUi>(this))
{
    setObjectName(u"requestHandlerScreen"_s);
    setAccessibleName(u"Request"_s);
    const bool dark = darkModeOn();
    // Without this flag the Window colour set below would not be painted.
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, dark ? KyvColors::color(KyvColors::darkBlueGrey) : QColor(Qt::white));
    setPalette(palette);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // A zero-height top bar in the title bar's colour, as every page has one.
    auto *topBar = new QWidget(this);
    topBar->setFixedHeight(0);
    topBar->setAutoFillBackground(true);
    QPalette barPalette = topBar->palette();
    barPalette.setColor(QPalette::Window,
                        KyvColors::color(dark ? KyvColors::panelGrey : KyvColors::lightGrey));
    topBar->setPalette(barPalette);
    layout->addWidget(topBar);
    auto *animation = new LoadingAnimationWidget(this);
    animation->setObjectName(u"requestLoadingAnimation"_s);
    layout->addWidget(animation, 1, Qt::AlignCenter);
}

// Defined here because the header only forward-declares RequestHandler, and unique_ptr needs the
// full type to delete it. Members are destroyed in reverse order, so the handler goes before the
// ui it was built on.
RequestHandlerScreen::~RequestHandlerScreen() = default;

void RequestHandlerScreen::afterFirstShow()
{
    startDetached(handleRequest(), logger(), u"Request"_s);
}

bool RequestHandlerScreen::_dialogDarkMode() const
{
    // The service's customization decides once the handler has one; before that, or without a
    // handler, the app's own dark mode does.
    const std::optional<ClientCustomization> &customization =
        _handler ? _handler->clientCustomization() : std::nullopt;
    return customization ? customization->useDarkColors() : darkModeOn();
}

namespace {
// How the request ended, once it has. What follows it (closing the engine, removing the pending link)
// depends on that, and happens even when the screen is gone by then.
struct RequestOutcome
{
    std::optional<RequestResult> result;
    std::optional<KyvSdkException> sdkFailure;
    std::optional<KyvApplicationException> applicationFailure;
    std::optional<UnknownException> unknownFailure;
    // Where an application or unknown failure was caught, for its record in the log.
    QString stackTrace;
};

// Runs the request to its end and tells how it ended; never throws.
QCoro::Task<void> runRequest(std::shared_ptr<RequestHandler> handler, QUrl uri,
                             std::shared_ptr<RequestOutcome> outcome)
{
    try {
        outcome->result = co_await handler->handleRequest(uri);
    } catch (const KyvSdkException &e) {
        outcome->sdkFailure = e;
    } catch (const KyvApplicationException &e) {
        outcome->applicationFailure = e;
        outcome->stackTrace = StackTrace::current();
    } catch (const std::exception &e) {
        outcome->unknownFailure = UnknownException::wrapping(e);
        outcome->stackTrace = StackTrace::current();
    } catch (...) {
        outcome->unknownFailure = UnknownException(std::nullopt, u"Unknown failure"_s);
        outcome->stackTrace = StackTrace::current();
    }
}
} // namespace

GuardedTask<void> RequestHandlerScreen::handleRequest()
{
    // The request keeps its handler and screens interface alive for as long as it runs.
    const std::shared_ptr<RequestUi> ui = _ui;
    const std::shared_ptr<RequestHandler> handler = std::make_shared<RequestHandler>(*ui);
    _handler = handler;
    const auto outcome = std::make_shared<RequestOutcome>();
    // A failed request is not offered again as pending, and its engine is closed (the handler closes it
    // after a completed or cancelled request); a completed one removes its link when it says so. Both
    // also when the screen is gone before.
    // A stored link's text may differ from the form the link takes once read (blanks around it, letters
    // that reading encodes): both go.
    QStringList uris{_uri.toString()};
    if (!_pendingTransactionUri.isEmpty() && _pendingTransactionUri != uris.first())
        uris << _pendingTransactionUri;
    ExitAction deletePending(
        [outcome, uris]() -> QCoro::Task<void> {
            if (!outcome->result || outcome->result->deletePending)
                co_await _deletePendingTransaction(uris);
        },
        logger(), u"Deleting the pending transaction"_s);
    ExitAction closeEngine(
        [outcome]() -> QCoro::Task<void> {
            if (!outcome->result)
                co_await _closeApi();
        },
        logger(), u"Closing the engine"_s);

    co_await runRequest(handler, _uri, outcome);

    if (outcome->result) {
        close(QVariant(outcome->result->completed));
        co_return;
    }

    co_await deletePending.run();
    // The dialog's texts follow the language while it is shown.
    LocalizedText title;
    LocalizedText message;
    if (outcome->sdkFailure) {
        title = ErrorTexts::errorTitle(*outcome->sdkFailure);
        message = ErrorTexts::errorMessage(*outcome->sdkFailure);
    } else if (outcome->applicationFailure) {
        logger().error(u"Application error: "_s + outcome->applicationFailure->toString(),
                       outcome->stackTrace);
        title = ErrorTexts::errorTitle(*outcome->applicationFailure);
        message = ErrorTexts::errorMessage(*outcome->applicationFailure);
    } else {
        logger().error(u"Unknown error: "_s + outcome->unknownFailure->toString(), outcome->stackTrace);
        title = [] {
            return KYVErrors::of().getTitle(UnknownException::errorCode);
        };
        message = [] {
            return ErrorTexts::fillServiceName(KYVErrors::of().getMessage(UnknownException::errorCode),
                                               std::nullopt) +
                   u' ' + QString::number(UnknownException::errorCode);
        };
    }
    co_await _showFailure(title, message);
    co_await closeEngine.run();
    closeWithoutResult();
}

QCoro::Task<void> RequestHandlerScreen::_deletePendingTransaction(QStringList uris)
{
    // The database may be unusable itself; the failure dialog must come all the same.
    try {
        for (const QString &uri : std::as_const(uris))
            co_await KyvDatabase::instance().deletePendingTransaction(uri);
    } catch (const std::exception &e) {
        logger().error(u"Unable to delete the pending transaction: "_s + QString::fromUtf8(e.what()));
    }
}

GuardedTask<void> RequestHandlerScreen::_showFailure(LocalizedText title, LocalizedText message)
{
    const std::optional<ClientCustomization> customization =
        _handler ? _handler->clientCustomization() : std::nullopt;
    const bool dark = _dialogDarkMode();
    const std::optional<QColor> buttonColor =
        customization ? std::optional<QColor>(KyvColors::serviceColor(*customization)) : std::nullopt;
    logger().debug(u"Showing failure dialog: "_s + title.text() + u" | "_s + message.text());
    co_await KyvDialog::showAndWait(this, title, message, dark, buttonColor);
}

QCoro::Task<void> RequestHandlerScreen::_closeApi()
{
    // The request screen must close even when the engine cannot be closed, or a desktop client would
    // wait forever.
    try {
        // The handler is a local of the coroutine and therefore lives until its wait is over. A
        // standard exception is logged and not passed on, so handleRequest still reaches its
        // closing step.
        CloseApiHandler closeApi;
        co_await closeApi.handle();
    } catch (const std::exception &e) {
        logger().error(u"Unable to close the engine: "_s + QString::fromUtf8(e.what()));
    }
}
