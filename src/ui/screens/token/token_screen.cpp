#include "ui/screens/token/token_screen.h"

#include "base/detached_task.h"
#include "base/exit_action.h"
#include "base/guarded_task.h"
#include "base/kyv_logger.h"
#include "logic/handlers/call_operation_handler.h"
#include "logic/handlers/close_api_handler.h"
#include "logic/handlers/get_api_handler.h"
#include "logic/token_activity.h"
#include "model/database/kyv_database.h"
#include "model/exceptions/kyv_sdk_exception.h"
#include "model/exceptions/unknown_exception.h"
#include "model/sdk/token_type.h"
#include "platform/kyv_client.h"
#include "ui/navigator.h"
#include "ui/screens/token/token_operation_screen.h"
#include "ui/styles/kyv_colors.h"
#include "ui/widgets/buttons/filled_text_button.h"
#include "ui/widgets/buttons/outlined_text_button.h"
#include "ui/widgets/dialogs/change_token_identifier_dialog.h"
#include "ui/widgets/dialogs/confirmation_dialog.h"
#include "ui/widgets/dialogs/delete_token_confirmation_dialog.h"
#include "ui/widgets/dialogs/kyv_dialog.h"
#include "ui/widgets/language_binding.h"
#include "ui/widgets/page_frame.h"
#include "ui/widgets/token_information_widget.h"
#include "utils/app_localizations.h"
#include "utils/error_texts.h"

#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {
// The logger is made at the first call, so it does not depend on the order in which static objects
// of different files are set up.
const KyvLogger &logger()
{
    static const KyvLogger l = KyvLogger::getLogger(u"TokenScreen"_s);
    return l;
}
} // namespace

TokenScreen::TokenScreen(Token token, ServiceUserMap serviceUserMap, QWidget *parent)
    : Screen(parent)
    , _token(std::move(token))
    , _serviceUserMap(std::move(serviceUserMap))
    , _dark(darkModeOn())
    , _frame(new PageFrame(&AppLocalizations::access_key, _dark, TitleBar::Leading::Back))
{
    setObjectName(u"tokenScreen"_s);
    LanguageBinding::setAccessibleName(this, &AppLocalizations::access_key);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(_frame);

    _information = new TokenInformationWidget(_token, _serviceUserMap, true, _dark);
    // The box only informs here; the buttons below act.
    _information->setFocusPolicy(Qt::NoFocus);
    _information->setCursor(Qt::ArrowCursor);
    _buildButtons();

    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(15);
    column->addWidget(_information);
    for (KyvButton *button : _buttons)
        column->addWidget(button);
    _frame->setScrollableContent(content);
}

QWidget *TokenScreen::initialFocusWidget()
{
    // The rename button is added for every key and comes first, so it gets the focus; the fallback
    // covers an empty list.
    return _buttons.isEmpty() ? Screen::initialFocusWidget() : _buttons.first();
}

void TokenScreen::_buildButtons()
{
    const bool usbKey = _token.isStickToken();
    const bool cng = _token.tokenType == TokenType::TT_20000003;
    _buttons << _buildButton(&AppLocalizations::change_access_key_identifier,
                             u"changeTokenIdentifierButton"_s,
                             [this] { _run(_changeTokenIdentifier(), u"Renaming the key"_s); });
    if ((_token.tokenType == TokenType::TT_10000002 || _token.hasPin()) && !cng)
        _buttons << _buildButton(&AppLocalizations::change_password_pin, u"changePinButton"_s, [this] {
            _run(_openChangeOperationScreen(TokenOperation::CHANGE_PIN), u"Changing the PIN"_s);
        });
    if (usbKey && !cng)
        _buttons << _buildButton(&AppLocalizations::reset_pin, u"resetPinButton"_s, [this] {
            _run(_openChangeOperationScreen(TokenOperation::RESET_PIN), u"Resetting the PIN"_s);
        });
    if (!usbKey && !_token.isElectronicHealthCard())
        _buttons << _buildRedButton(&AppLocalizations::delete_access_key, u"deleteTokenButton"_s,
                                    [this] { _run(_deleteToken(), u"Deleting the key"_s); });
    if (_token.isElectronicHealthCard())
        _buttons << _buildRedButton(&AppLocalizations::hide_access_key, u"hideTokenButton"_s,
                                    [this] { _run(_hideToken(), u"Hiding the key"_s); });
}

KyvButton *TokenScreen::_buildButton(const LocalizedText &text, const QString &name,
                                     std::function<void()> action)
{
    auto *button = new FilledTextButton(text, std::move(action), _dark);
    button->setObjectName(name);
    return button;
}

KyvButton *TokenScreen::_buildRedButton(const LocalizedText &text, const QString &name,
                                        std::function<void()> action)
{
    auto *button =
        new OutlinedTextButton(text, std::move(action), KyvColors::color(KyvColors::errorRed), _dark);
    button->setObjectName(name);
    return button;
}

void TokenScreen::_run(GuardedTask<void> task, const QString &what)
{
    // One action at a time: a second press while a dialog of the first is open does nothing.
    startDetachedUnlessBusy(std::move(task), this, _busy, logger(), what);
}

// Reads all stored keys for each check and compares in memory. The key being renamed is not left
// out, so its own stored name counts as taken too.
QCoro::Task<bool> TokenScreen::checkIfTokenNameExists(QString name)
{
    const QList<Token> tokens = co_await KyvDatabase::instance().getAllTokens();
    co_return std::any_of(tokens.cbegin(), tokens.cend(),
                          [&](const Token &t) { return t.tokenName == name; });
}

GuardedTask<void> TokenScreen::_changeTokenIdentifier()
{
    while (true) {
        const std::optional<QString> entered =
            co_await ChangeTokenIdentifierDialog::ask(this, _token.tokenName, darkModeOn());
        if (!entered)
            co_return;
        const QString name = entered->trimmed();
        const bool exists = co_await checkIfTokenNameExists(name);
        if (!name.isEmpty() && !exists) {
            _token.tokenName = name;
            _information->setTokenName(name);
            // Stored in the background; the row also gets its last access stamped (a key the database
            // did not hold yet gets its row here).
            startDetached(KyvDatabase::instance().updateToken(_token), logger(), u"Storing the key's name"_s);
            emit renamed();
            co_return;
        }
        co_await _showAccessKeyIdentifierAlreadyExistsDialog();
    }
}

GuardedTask<void> TokenScreen::_showAccessKeyIdentifierAlreadyExistsDialog()
{
    co_await KyvDialog::showAndWait(this, &AppLocalizations::access_key_identifier_already_exists,
                                    &AppLocalizations::please_choose_another_name_for_the_access_key, _dark);
}

GuardedTask<void> TokenScreen::_openChangeOperationScreen(TokenOperation operation)
{
    if (Navigator *navigator = this->navigator())
        co_await navigator->push(new TokenOperationScreen(operation, _token, _serviceUserMap, _dark));
}

GuardedTask<void> TokenScreen::_deleteToken()
{
    const bool confirmed = co_await DeleteTokenConfirmationDialog::ask(this, _serviceUserMap, _dark);
    if (!confirmed)
        co_return;
    const Token token = _token;
    // From here on the engine is closed however the deletion ends, the screen closed meanwhile included.
    ExitAction closeEngine(&TokenScreen::_closeApi, logger(), u"Closing the engine"_s);

    // A catch handler cannot await: the failure is kept and handled after it.
    std::optional<KyvSdkException> openFailure;
    std::optional<UnknownException> unknownFailure;
    try {
        co_await GetApiHandler().handle();
    } catch (const KyvSdkException &e) {
        openFailure = e;
    } catch (const std::exception &e) {
        unknownFailure = UnknownException::wrapping(e);
    }
    if (openFailure) {
        co_await closeEngine.run();
        co_await _showFailureAndClose(ErrorTexts::errorTitle(*openFailure),
                                      ErrorTexts::errorMessage(*openFailure));
        co_return;
    }

    std::optional<KyvSdkException> failure;
    if (!unknownFailure) {
        try {
            KyvSdk::Json operation;
            operation["operation"] = "TO_DELETETOKEN";
            operation["tokenType"] = tokenTypeToInt(token.tokenType);
            operation["tokenId"] = token.tokenId.toStdString();
            co_await CallOperationHandler(std::move(operation)).handle();
            co_await KyvDatabase::instance().deleteToken(token);
            co_await TokenActivity::save(u"deleteToken"_s, token, 0);
            co_await CloseApiHandler().handle();
            closeEngine.dismiss();
        } catch (const KyvSdkException &e) {
            failure = e;
        } catch (const std::exception &e) {
            // The database failed, say, after the engine deleted the key: the screen must not stay on it.
            unknownFailure = UnknownException::wrapping(e);
        }
    }
    if (!failure && !unknownFailure) {
        closeWithoutResult();
        co_return;
    }
    const int code = failure ? failure->code() : UnknownException::errorCode;
    logger().error(u"Unable to delete the key: "_s +
                   (failure ? failure->toString() : unknownFailure->toString()));
    try {
        co_await TokenActivity::save(u"deleteToken"_s, token, code);
    } catch (const std::exception &e) {
        logger().error(u"Could not record the activity: "_s + QString::fromUtf8(e.what()));
    }
    co_await closeEngine.run();
    if (failure)
        co_await _showFailureAndClose(ErrorTexts::errorTitle(*failure), ErrorTexts::errorMessage(*failure));
    else
        co_await _showFailureAndClose(ErrorTexts::errorTitle(UnknownException()),
                                      ErrorTexts::errorMessage(UnknownException()));
}

// Static, so it can run after the screen is gone. Standard exceptions are logged and not passed
// on, which lets the callers go on to their error message.
QCoro::Task<void> TokenScreen::_closeApi()
{
    try {
        co_await CloseApiHandler().handle();
    } catch (const std::exception &e) {
        logger().error(u"Unable to close the engine: "_s + QString::fromUtf8(e.what()));
    }
}

GuardedTask<void> TokenScreen::_showFailureAndClose(LocalizedText title, LocalizedText message)
{
    co_await KyvDialog::showAndWait(this, title, message, _dark);
    closeWithoutResult();
}

GuardedTask<void> TokenScreen::_hideToken()
{
    const bool confirmed = co_await ConfirmationDialog::ask(
        this, [] { return AppLocalizations::of().hide_access_key() + u'?'; }, _dark);
    if (!confirmed)
        co_return;
    co_await KyvDatabase::instance().deleteToken(_token);
    closeWithoutResult();
}
