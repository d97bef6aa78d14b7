#include "ui/screens/token/token_operation_screen.h"

#include "base/detached_task.h"
#include "base/exit_action.h"
#include "base/kyv_logger.h"
#include "base/stack_trace.h"
#include "logic/handlers/close_api_handler.h"
#include "logic/handlers/get_api_handler.h"
#include "logic/token_activity.h"
#include "logic/token_operations.h"
#include "model/client_customization.h"
#include "model/exceptions/kyv_sdk_exception.h"
#include "model/exceptions/unknown_exception.h"
#include "model/sdk/inputfields/password_input_field.h"
#include "ui/navigator.h"
#include "ui/styles/kyv_colors.h"
#include "ui/styles/styles.h"
#include "ui/widgets/buttons/filled_icon_button.h"
#include "ui/widgets/buttons/kyv_outlined_button.h"
#include "ui/widgets/dialogs/kyv_dialog.h"
#include "ui/widgets/language_binding.h"
#include "ui/widgets/loading_animation_widget.h"
#include "ui/widgets/loading_dialog.h"
#include "ui/widgets/page_frame.h"
#include "ui/widgets/scroll_view_with_indicators.h"
#include "ui/widgets/token_information_widget.h"
#include "ui/widgets/transaction/input_fields/new_password_widget.h"
#include "ui/widgets/transaction/input_fields/password_widget.h"
#include "utils/app_localizations.h"
#include "utils/error_texts.h"
#include "utils/kyv_errors.h"

#include <QHBoxLayout>
#include <QStackedLayout>
#include <QVBoxLayout>

#include <algorithm>
#include <exception>

using namespace Qt::StringLiterals;

namespace {
const KyvLogger &logger()
{
    static const KyvLogger l = KyvLogger::getLogger(u"TokenOperationScreen"_s);
    return l;
}

constexpr int fieldSpacing = 15;

QList<Service> servicesOf(const ServiceUserMap &map)
{
    QList<Service> services;
    for (const auto &entry : map)
        services << entry.first;
    return services;
}
} // namespace

TokenOperationScreen::TokenOperationScreen(TokenOperation operation, Token token,
                                           ServiceUserMap serviceUserMap, bool dark, QWidget *parent)
    : Screen(parent)
    , _operation(operation)
    , _token(std::move(token))
    , _serviceUserMap(std::move(serviceUserMap))
    , _dark(dark)
    , _frame(new PageFrame([this] { return _getTitle(); }, dark))
    , _content(new QWidget)
    , _inputArea(new QWidget)
{
    setObjectName(u"tokenOperationScreen"_s);
    LanguageBinding::setAccessibleName(this, [this] { return _getTitle(); });
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(_frame);

    // Loading, then the content (or nothing after a failure).
    auto *states = new QWidget;
    _states = new QStackedLayout(states);
    _states->addWidget(new LoadingAnimationWidget);
    _states->addWidget(new QWidget);

    auto *column = new QVBoxLayout(_content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(fieldSpacing);
    column->addWidget(new TokenInformationWidget(_token, _serviceUserMap, true, dark));
    auto *inputs = new QVBoxLayout(_inputArea);
    inputs->setContentsMargins(0, 0, 0, 0);
    inputs->setSpacing(fieldSpacing);
    column->addWidget(_inputArea);
    column->addStretch(1);
    auto *padded = new QWidget;
    auto *paddedLayout = new QVBoxLayout(padded);
    paddedLayout->setContentsMargins(Styles::pagePadding());
    paddedLayout->addWidget(_content);

    const QColor accent = KyvColors::accent(dark);
    _cancel = new KyvOutlinedButton(
        u"assets/icons/cancel.svg"_s, [] { return u" "_s + AppLocalizations::of().cancel(); }, accent,
        KyvColors::pageBackground(dark), [this] { closeWithoutResult(); });
    _cancel->setObjectName(u"operationCancelButton"_s);
    _confirm = new FilledIconButton([] { return u" "_s + AppLocalizations::of().confirm(); }, accent,
                                    KyvColors::onAccent(dark), accent, [this] { _onConfirm(); });
    _confirm->setObjectName(u"operationConfirmButton"_s);
    _confirm->setFaded(true);
    auto *footer = new QWidget;
    footer->setObjectName(u"operationFooter"_s);
    // Each button (screen width - 15) / 2 wide (resizeEvent), the rest of the width spread evenly
    // beside and between them.
    auto *buttons = new QHBoxLayout(footer);
    buttons->setContentsMargins(0, fieldSpacing / 2, 0, fieldSpacing / 2);
    buttons->setSpacing(0);
    buttons->addStretch(1);
    buttons->addWidget(_cancel);
    buttons->addStretch(1);
    buttons->addWidget(_confirm);
    buttons->addStretch(1);

    auto *ready = new QWidget;
    auto *readyLayout = new QVBoxLayout(ready);
    readyLayout->setContentsMargins(0, 0, 0, 0);
    readyLayout->setSpacing(0);
    readyLayout->addWidget(new ScrollViewWithIndicators(padded), 1);
    readyLayout->addWidget(footer);
    _states->addWidget(ready);
    _frame->setContent(states);
}

// An operation other than CHANGE_PIN counts as a reset, here as well as in the choice of widgets
// and of the confirmation text.
QString TokenOperationScreen::_getTitle() const
{
    const AppLocalizations &texts = AppLocalizations::of();
    return _operation == TokenOperation::CHANGE_PIN ? texts.change_password_pin() : texts.reset_pin();
}

void TokenOperationScreen::resizeEvent(QResizeEvent *event)
{
    Screen::resizeEvent(event);
    const int buttonWidth = std::max(0, (width() - fieldSpacing) / 2);
    _cancel->setFixedWidth(buttonWidth);
    _confirm->setFixedWidth(buttonWidth);
}

void TokenOperationScreen::afterFirstShow()
{
    startDetached(_prepareTokenOperation(), logger(), u"Preparing the key operation"_s);
}

GuardedTask<void> TokenOperationScreen::_prepareTokenOperation()
{
    InputFieldList fields;
    // A failure of the engine before the inputs are known leaves none to show; one while they are named
    // (the engine's configuration, closing it) is shown, and the inputs are used all the same. Any other
    // failure (inputs the screen cannot use, say) is an unknown error.
    std::optional<KyvSdkException> sdkFailure;
    bool haveInputs = false;
    std::optional<QString> unknownFailure;
    QString stackTrace;
    // The engine is closed however the preparation ends, the screen left while the engine answers included.
    ExitAction closeEngine(&TokenOperationScreen::_closeApiQuietly, logger(), u"Closing the engine"_s);
    try {
        GetApiHandler getApi;
        co_await getApi.handle();
        fields = co_await TokenOperations::getTokenDataFields(_operation, _token);
        haveInputs = true;
        int minimumLength = 0;
        try {
            minimumLength = co_await TokenOperations::getPasswordMinimumLength(servicesOf(_serviceUserMap));
            TokenOperations::prepareInputFields(_operation, fields, minimumLength);
            CloseApiHandler closeApi;
            co_await closeApi.handle();
            closeEngine.dismiss();
        } catch (const KyvSdkException &e) {
            sdkFailure = e;
            TokenOperations::prepareInputFields(_operation, fields, minimumLength);
        }
    } catch (const KyvSdkException &e) {
        sdkFailure = e;
    } catch (const std::exception &e) {
        unknownFailure = QString::fromUtf8(e.what());
        stackTrace = StackTrace::current();
    }
    if (unknownFailure) {
        _states->setCurrentIndex(1);
        co_await _handleUnknownException(*unknownFailure, stackTrace, closeEngine);
        emit prepared();
        co_return;
    }
    if (haveInputs) {
        _buildInputFieldWidgets(fields);
        _states->setCurrentIndex(2);
        _inputFieldWidgets.first()->requestFocus();
        logger().debug(u"Key operation inputs shown"_s);
    } else if (sdkFailure) {
        _states->setCurrentIndex(1);
    }
    if (sdkFailure) {
        co_await _handleSdkException(*sdkFailure, closeEngine);
        closeWithoutResult();
    }
    emit prepared();
}

// `fields` must hold two PasswordInputFields, since neither the count nor the type is checked
// here. For CHANGE_PIN the first goes to the plain password widget and the second to the
// new-password widget; for a reset it is the other way round.
void TokenOperationScreen::_buildInputFieldWidgets(const InputFieldList &fields)
{
    const ClientCustomization customization = ClientCustomization::dummyClientCustomization();
    const bool strengthBar = _token.tokenType != TokenType::TT_70000002;
    auto first = std::static_pointer_cast<PasswordInputField>(fields[0]);
    auto second = std::static_pointer_cast<PasswordInputField>(fields[1]);
    const auto changed = [this] {
        _updateConfirmable();
    };
    InputFieldWidget *firstWidget = nullptr;
    InputFieldWidget *secondWidget = nullptr;
    if (_operation == TokenOperation::CHANGE_PIN) {
        firstWidget = new PasswordWidget(first, customization);
        secondWidget = new NewPasswordWidget(second, strengthBar, customization);
    } else {
        firstWidget = new NewPasswordWidget(first, strengthBar, customization);
        secondWidget = new PasswordWidget(second, customization);
    }
    // The copied list shares its field objects with the widgets, so `execute` later gets the same
    // objects that the widgets were given.
    _fields = fields;
    for (InputFieldWidget *widget : {firstWidget, secondWidget}) {
        connect(widget, &InputFieldWidget::changed, this, changed);
        _inputArea->layout()->addWidget(widget);
        _inputFieldWidgets << widget;
    }
    // No widget has reported a change yet, so the state of the Confirm button is worked out once
    // here.
    _updateConfirmable();
}

void TokenOperationScreen::_updateConfirmable()
{
    _confirmable = InputFieldWidget::checkConfirmable(_inputFieldWidgets);
    _confirm->setFaded(!_confirmable);
}

// The button and Enter both end here, so this guard, not the button's look, stops a press before
// the screen is prepared and a second one while the operation runs.
void TokenOperationScreen::_onConfirm()
{
    if (!isPrepared() || _executing)
        return;
    if (_confirmable)
        startDetached(_executeOperation(), logger(), u"Running the key operation"_s);
    else
        InputFieldWidget::showDefective(_inputFieldWidgets);
}

void TokenOperationScreen::onAccept()
{
    _onConfirm();
}

// The list is empty until the inputs are built, so at the first show the default answers, and
// `_prepareTokenOperation` asks for the focus itself later.
QWidget *TokenOperationScreen::initialFocusWidget()
{
    if (!_inputFieldWidgets.isEmpty() && _inputFieldWidgets.first()->focusNode())
        return _inputFieldWidgets.first()->focusNode();
    return Screen::initialFocusWidget();
}

GuardedTask<void> TokenOperationScreen::_executeOperation()
{
    Navigator *navigator = this->navigator();
    if (!navigator)
        co_return;
    _executing = true;
    // The waiting animation over the screen; the user cannot dismiss it.
    LoadingDialog loading(navigator, u"operationLoading"_s);
    // The operation closes the engine when it succeeds; after a failure it is closed here, also when the
    // screen is gone by then.
    ExitAction closeEngine(&TokenOperationScreen::_closeApiQuietly, logger(), u"Closing the engine"_s);

    std::optional<KyvSdkException> failure;
    try {
        co_await TokenOperations::execute(_operation, _token, _fields);
        closeEngine.dismiss();
    } catch (const KyvSdkException &e) {
        failure = e;
    }
    co_await loading.close();
    if (failure) {
        // The input stays for another try.
        co_await _handleSdkException(*failure, closeEngine);
        _executing = false;
        co_return;
    }
    co_await _showConfirmationDialog();
    closeWithoutResult();
}

GuardedTask<void> TokenOperationScreen::_showConfirmationDialog()
{
    const LocalizedText message = _operation == TokenOperation::CHANGE_PIN
                                      ? &AppLocalizations::password_pin_changed_successfully
                                      : &AppLocalizations::pin_reset_successfully;
    QCoro::Task<void> shown = KyvDialog::showAndWait(this, &AppLocalizations::confirmation, message, _dark);
    // Recorded while the confirmation is shown; a record that cannot be made is only logged.
    try {
        co_await TokenActivity::save(tokenOperationToString(_operation), _token, 0);
    } catch (const std::exception &e) {
        logger().error(u"Could not record the activity: "_s + QString::fromUtf8(e.what()));
    }
    co_await std::move(shown);
}

GuardedTask<void> TokenOperationScreen::_handleSdkException(const KyvSdkException &exception,
                                                            ExitAction &closeEngine)
{
    logger().error(u"SDK error: "_s + exception.toString() + u" - "_s +
                       KYVErrors::of().getException(exception.code()),
                   StackTrace::current());
    co_await closeEngine.run();
    co_await KyvDialog::showAndWait(this, ErrorTexts::errorTitle(exception),
                                    ErrorTexts::errorMessage(exception), _dark);
}

GuardedTask<void> TokenOperationScreen::_handleUnknownException(QString error, QString stackTrace,
                                                                ExitAction &closeEngine)
{
    const UnknownException exception(std::nullopt, error);
    logger().error(u"Unknown error: "_s + exception.toString(), stackTrace);
    co_await KyvDialog::showAndWait(this, ErrorTexts::errorTitle(UnknownException()),
                                    ErrorTexts::errorMessage(UnknownException()), _dark);
    co_await closeEngine.run();
    closeWithoutResult();
}

// Runs while another error is being reported, so a std::exception from closing is logged and goes
// no further; otherwise it would cut off the caller's remaining steps.
QCoro::Task<void> TokenOperationScreen::_closeApiQuietly()
{
    try {
        CloseApiHandler closeApi;
        co_await closeApi.handle();
    } catch (const std::exception &e) {
        logger().error(u"Closing the engine failed: "_s + QString::fromUtf8(e.what()));
    }
}
