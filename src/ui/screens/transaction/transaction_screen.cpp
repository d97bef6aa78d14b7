#include "ui/screens/transaction/transaction_screen.h"

#include "base/detached_task.h"
#include "base/kyv_logger.h"
#include "logic/handlers/cancel_request_handler.h"
#include "logic/handlers/close_api_handler.h"
#include "logic/handlers/get_token_data_fields_handler.h"
#include "model/database/kyv_database.h"
#include "model/exceptions/kyv_sdk_exception.h"
#include "model/sdk/inputfields/password_input_field.h"
#include "platform/kyv_client.h"
#include "ui/navigator.h"
#include "ui/screens/transaction/token_choice_screen.h"
#include "ui/styles/kyv_colors.h"
#include "ui/widgets/buttons/filled_icon_button.h"
#include "ui/widgets/buttons/kyv_outlined_button.h"
#include "ui/widgets/dialogs/kyv_dialog.h"
#include "ui/widgets/scroll_view_with_indicators.h"
#include "ui/widgets/transaction/input_fields/input_field_widget.h"
#include "ui/widgets/transaction/input_fields/text_widget.h"
#include "ui/widgets/transaction/selected_token_row.h"
#include "ui/widgets/transaction/selected_token_widget.h"
#include "ui/widgets/transaction/transaction_page_layout.h"
#include "utils/app_localizations.h"
#include "utils/settings/app_settings.h"
#include "utils/utils_channel.h"

#include <QHBoxLayout>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {
const KyvLogger &logger()
{
    static const KyvLogger l = KyvLogger::getLogger(u"TransactionScreen"_s);
    return l;
}

constexpr int fieldSpacing = 15;
constexpr int initialTokenFocusDelayMs = 500;

// Decides whether an account is read and returned with the result; for other use cases the
// result's selectedUser is left unset.
bool usesAccount(UseCase useCase)
{
    return useCase == UseCase::authenticate || useCase == UseCase::authorize;
}

// Compares type and id and leaves the name out, so a key still matches its list entry after
// _confirm has given its copy a new name.
bool sameKey(const Token &a, const Token &b)
{
    return a.tokenType == b.tokenType && a.tokenId == b.tokenId;
}

bool containsKey(const QList<Token> &tokens, const Token &token)
{
    return std::any_of(tokens.begin(), tokens.end(), [&](const Token &t) { return sameKey(t, token); });
}

// The widgets inside `widget` that Tab stops at, in the order they were made.
QList<QWidget *> tabStopsOf(QWidget *widget)
{
    // A null widget gives an empty list, so _applyTabOrder can pass the key name widget without
    // testing for it.
    QList<QWidget *> stops;
    if (!widget)
        return stops;
    const QList<QWidget *> children = widget->findChildren<QWidget *>();
    for (QWidget *child : children) {
        // The focus policy is a set of bits: StrongFocus contains the TabFocus bit and passes,
        // ClickFocus lacks it and is left out. Widgets disabled at this moment are left out too.
        if ((child->focusPolicy() & Qt::TabFocus) && child->isEnabled())
            stops << child;
    }
    return stops;
}

// The host's "onClose" while a request waits on this screen: the request is cancelled and the engine
// closed before the window may close.
// Asks the engine for the fields `token` needs to answer.
QCoro::Task<GetTokenDataFieldsResponse> requestTokenDataFields(const Token &token)
{
    KyvSdk::Json operation;
    operation["operation"] = "TO_PREPAREUSAGE";
    operation["tokenId"] = token.tokenId.toStdString();
    operation["tokenType"] = tokenTypeToInt(token.tokenType);
    const GetTokenDataFieldsHandler handler(operation);
    return handler.handle();
}

// Cancelling comes before closing because the engine has to be open to take the cancellation. Each
// step has its own try block, so a failed cancellation is logged and the engine is still closed.
QCoro::Task<void> handleOnCloseEvent()
{
    logger().debug(u"Window closed during the transaction: cancelling the request"_s);
    try {
        const CancelRequestHandler cancelRequest;
        co_await cancelRequest.handle();
    } catch (const std::exception &e) {
        logger().error(u"Unable to cancel the request: "_s + QString::fromUtf8(e.what()));
    }
    try {
        const CloseApiHandler closeApi;
        co_await closeApi.handle();
    } catch (const std::exception &e) {
        logger().error(u"Unable to close the engine: "_s + QString::fromUtf8(e.what()));
    }
}
} // namespace

TransactionScreen::TransactionScreen(TransactionScreenData transactionScreenData, QWidget *parent)
    : Screen(parent)
    , _data(std::move(transactionScreenData))
    , _selectedToken(_data.transactionTokens.preselectedToken)
{
    // The engine reads the preselected key's fields while the screen is being built.
    _earlyTokenFields.emplace(requestTokenDataFields(_selectedToken));
    setObjectName(u"transactionScreen"_s);
    setAccessibleName(u"Transaction"_s);
    const bool dark = _data.clientCustomization.useDarkColors();

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    _page = new TransactionPageLayout(_data.clientCustomization, dark, this);
    outer->addWidget(_page);

    // Body: the data field area, then the selected key.
    _content = new QWidget;
    _content->setObjectName(u"transactionContent"_s);
    _contentLayout = new QVBoxLayout(_content);
    _contentLayout->setContentsMargins(0, fieldSpacing, 0, 0);
    _contentLayout->setSpacing(fieldSpacing);
    _dataFieldArea = new QWidget(_content);
    _dataFieldArea->setObjectName(u"dataFieldArea"_s);
    _dataFieldLayout = new QVBoxLayout(_dataFieldArea);
    _dataFieldLayout->setSpacing(fieldSpacing);
    _contentLayout->addWidget(_dataFieldArea);
    _selectedTokenHolder = new QWidget(_content);
    _selectedTokenHolder->setObjectName(u"selectedTokenHolder"_s);
    auto *holderLayout = new QVBoxLayout(_selectedTokenHolder);
    holderLayout->setContentsMargins(0, 0, 0, 0);
    _contentLayout->addWidget(_selectedTokenHolder);
    _contentLayout->addStretch(1);
    _scrollView = new ScrollViewWithIndicators(_content);
    _page->setBody(_scrollView);

    // Footer: Cancel and Confirm, 8 : 1 : 8.
    _footerRow = new QWidget;
    _footerRow->setObjectName(u"transactionFooter"_s);
    auto *footerLayout = new QHBoxLayout(_footerRow);
    footerLayout->setSpacing(0);
    const QColor base = KyvColors::serviceColor(_data.clientCustomization);
    _cancelButton = new KyvOutlinedButton(
        u"assets/icons/cancel.svg"_s, [] { return u" "_s + AppLocalizations::of().cancel(); }, base,
        KyvColors::pageBackground(dark), [this] { _cancel(); }, _footerRow);
    _cancelButton->setObjectName(u"transactionCancelButton"_s);
    _confirmButton = new FilledIconButton([] { return u" "_s + AppLocalizations::of().confirm(); }, base,
                                          KyvColors::color(KyvColors::white), base, {}, _footerRow);
    _confirmButton->setObjectName(u"transactionConfirmButton"_s);
    connect(_confirmButton, &QAbstractButton::clicked, this, [this] {
        if (_confirmable)
            startDetached(_confirm(), logger(), u"Confirming"_s);
        else
            showDefectiveInputFields();
    });
    footerLayout->addWidget(_cancelButton, 8, Qt::AlignVCenter);
    footerLayout->addStretch(1);
    footerLayout->addWidget(_confirmButton, 8, Qt::AlignVCenter);
    _page->setFooter(_footerRow);
    connect(_page, &TransactionPageLayout::displayPaddingChanged, this, [this] { _applyDisplayPadding(); });

    _installOnCloseReceiver();
    _initTokenUserAndInputFields();
    _applyDisplayPadding();
}

TransactionScreen::~TransactionScreen()
{
    // Runs whatever the secure screen setting says, so the setting need not be read again here.
    if (KyvClient::isAndroid())
        startDetached(UtilsChannel::instance().unsecureScreen(), logger(), u"Unsecuring the screen"_s);
}

void TransactionScreen::_installOnCloseReceiver()
{
    if (KyvClient::isDesktopClient()) {
        // The handler is a free function that holds no pointer to this screen, so a close already
        // in progress does not depend on the screen's lifetime.
        UtilsChannel::instance().setOnCloseHandler(&handleOnCloseEvent);
        _onCloseInstalled = true;
        // Removed when the screen closes, not when it is deleted later: by then a new screen may have
        // installed its own.
        connect(this, &Route::closed, this, [this] {
            // The flag limits the removal to one time, so a repeated signal cannot remove a
            // handler that a later screen has installed.
            if (_onCloseInstalled)
                UtilsChannel::instance().removeOnCloseHandler();
            _onCloseInstalled = false;
        });
    }
    if (KyvClient::isAndroid()) {
        // The lambda captures nothing on purpose: its closure object is gone at the end of this
        // statement while the coroutine may still be waiting, and captures would be gone with it.
        startDetached(
            []() -> QCoro::Task<void> {
                const bool secure = co_await AppSettings::loadSecureScreen();
                if (secure)
                    co_await UtilsChannel::instance().secureScreen();
            }(),
            logger(), u"Securing the screen"_s);
    }
}

std::optional<TransactionResult> TransactionScreen::resultOf(const std::optional<QVariant> &value)
{
    // Covers both a screen closed without a value and a value of some other type.
    if (!value || !value->canConvert<TransactionResult>())
        return std::nullopt;
    return value->value<TransactionResult>();
}

void TransactionScreen::_initTokenUserAndInputFields()
{
    for (const std::shared_ptr<InputField> &field : _data.dataFields) {
        // The widgets are made without a parent here; _rebuildDataFieldArea puts them into the
        // layout, which gives them one.
        InputFieldWidget *widget =
            InputFieldWidget::fromInputField(field, _data.clientCustomization, [this] { _onChanged(); });
        _inputFieldWidgets << widget;
    }
    _selectedToken = _data.transactionTokens.preselectedToken;
    if (usesAccount(_data.useCase)) {
        // The flag starts as true, which is what use cases without an account keep. Here it must
        // be false until the read ends, so that an early Confirm knows it has to fetch the account
        // itself.
        _selectedUserLoaded = false;
        startDetached(_loadSelectedUser(++_userGeneration), logger(), u"Reading the account"_s);
    }
    _setUpTokenNameWidget();
    _rebuildDataFieldArea();
    _rebuildSelectedToken();
    _startTokenInputFieldWidgets();
    _updateConfirmButton();
}

// Both conditions must hold: a key that came from a reload is not treated as new, even if an equal
// key stands in the request's list.
bool TransactionScreen::_isNewKey() const
{
    return _selectedFromRequestLists &&
           containsKey(_data.transactionTokens.notPersonalizedTokens, _selectedToken);
}

bool TransactionScreen::_selectedIsPersonalized() const
{
    return containsKey(_data.transactionTokens.personalizedTokens, _selectedToken);
}

// A choice needs at least two keys, except on desktops, where the choice screen can look for keys
// inserted later. With one key set up and no new ones, available is 1: a phone offers no change, a
// desktop does.
bool TransactionScreen::_tokenChangeable() const
{
    const qsizetype available = _data.transactionTokens.personalizedTokens.size() +
                                _data.transactionTokens.notPersonalizedTokens.size();
    return available >= 2 || KyvClient::isDesktopClient();
}

void TransactionScreen::_setUpTokenNameWidget()
{
    // An existing widget is kept when the user goes from one new key to another, so the typed name
    // survives and just the old error text is cleared.
    if (isRegistration(_data.useCase) && _isNewKey() && _data.tokenNameDataField) {
        if (!_tokenNameWidget) {
            _tokenNameWidget = new TextWidget(_data.tokenNameDataField, _data.clientCustomization);
            _tokenNameWidget->setObjectName(u"tokenNameWidget"_s);
            connect(_tokenNameWidget, &InputFieldWidget::changed, this, [this] { _onChanged(); });
        }
        _tokenNameWidget->setDefectiveMessageText(QString());
    } else if (_tokenNameWidget) {
        // Deleting also empties the QPointer and takes the widget out of the layout. The checks,
        // the tab order and _confirm all go by that pointer, so hiding the widget would not be
        // enough.
        delete _tokenNameWidget;
    }
}

void TransactionScreen::_rebuildDataFieldArea()
{
    // May run again after each change of key: widgets already in the layout are skipped, and a new
    // key name widget lands after the data fields.
    for (InputFieldWidget *widget : std::as_const(_inputFieldWidgets)) {
        if (_dataFieldLayout->indexOf(widget) < 0)
            _dataFieldLayout->addWidget(widget);
    }
    if (_tokenNameWidget && _dataFieldLayout->indexOf(_tokenNameWidget) < 0) {
        _dataFieldLayout->addWidget(_tokenNameWidget);
        _tokenNameWidget->show();
    }
    _applyTabOrder();
    const bool anyShown =
        std::any_of(_data.dataFields.begin(), _data.dataFields.end(),
                    [](const std::shared_ptr<InputField> &field) { return field && field->isShown(); }) ||
        _tokenNameWidget;
    // An area with nothing to show is hidden, so that it leaves no empty gap above the key.
    _dataFieldArea->setVisible(anyShown);
}

void TransactionScreen::_startTokenInputFieldWidgets()
{
    // The old widgets go with the selected key's view.
    _tokenInputFieldWidgets.clear();
    // From here until the read ends checkIfConfirmable returns false, so the request cannot be
    // confirmed with the previous key's inputs or with none.
    _tokenInputLoaded = false;
    startDetached(_loadTokenInputFieldWidgets(++_tokenGeneration), logger(), u"Reading the key's fields"_s);
}

GuardedTask<void> TransactionScreen::_loadTokenInputFieldWidgets(int generation)
{
    const Token token = _selectedToken;
    // The read started with the screen serves its first key; a key chosen later is read anew.
    QCoro::Task<GetTokenDataFieldsResponse> request =
        _earlyTokenFields ? std::move(*_earlyTokenFields) : requestTokenDataFields(token);
    _earlyTokenFields.reset();
    InputFieldList fields;
    try {
        const GetTokenDataFieldsResponse response = co_await request;
        fields = response.tokenDataFieldList.value_or(InputFieldList());
    } catch (const KyvSdkException &e) {
        logger().error(u"Unable to read the key's fields: "_s + QString::number(e.code()));
        fields.clear();
    } catch (const std::exception &e) {
        logger().error(u"Unable to read the key's fields: "_s + QString::fromUtf8(e.what()));
        fields.clear();
    }
    if (generation != _tokenGeneration)
        co_return;

    const AppLocalizations &texts = AppLocalizations::of();
    const std::optional<int> minLength = _data.clientCustomization.passwordMinimumLength();
    for (const std::shared_ptr<InputField> &field : std::as_const(fields)) {
        auto password = std::dynamic_pointer_cast<PasswordInputField>(field);
        if (!password)
            continue;
        password->minLength = minLength;
        if (token.tokenType == TokenType::TT_10000002)
            password->label = texts.password();
        else if (token.hasPin())
            password->label = texts.pin();
    }
    const bool newPassword =
        isRegistration(_data.useCase) && !(_selectedFromRequestLists && _selectedIsPersonalized());
    const bool strengthBar = token.tokenType != TokenType::TT_70000002;
    QList<InputFieldWidget *> widgets;
    for (const std::shared_ptr<InputField> &field : std::as_const(fields)) {
        widgets << InputFieldWidget::fromInputField(
            field, _data.clientCustomization, [this] { _onChanged(); }, newPassword, strengthBar);
    }
    _tokenInputFieldWidgets = widgets;
    _tokenInputLoaded = true;
    _rebuildSelectedToken();
    _updateConfirmButton();
    logger().debug(u"The key's fields are ready: "_s + QString::number(widgets.size()));
    emit tokenFieldsLoaded();
}

GuardedTask<void> TransactionScreen::_loadSelectedUser(int generation)
{
    const Token token = _selectedToken;
    const Service service = _data.service;
    std::optional<User> user;
    try {
        user = co_await KyvDatabase::instance().getOldestUserForTokenAndService(token, service);
    } catch (const std::exception &e) {
        logger().error(u"Unable to read the account: "_s + QString::fromUtf8(e.what()));
    }
    if (generation != _userGeneration)
        co_return;
    _selectedUser = user;
    _selectedUserLoaded = true;
}

void TransactionScreen::_rebuildSelectedToken()
{
    // The key's field widgets outlive the view that shows them.
    for (InputFieldWidget *widget : std::as_const(_tokenInputFieldWidgets)) {
        if (widget->parentWidget() == _selectedTokenWidget)
            widget->setParent(_selectedTokenHolder);
    }
    if (_selectedTokenWidget)
        delete _selectedTokenWidget;
    // While the key's fields are being read no view is shown; _loadTokenInputFieldWidgets calls
    // this again when they are ready.
    if (!_tokenInputLoaded)
        return;
    _selectedTokenWidget = new SelectedTokenWidget(
        _selectedToken, _selectedIsPersonalized(), _data.useCase, _data.service, _tokenInputFieldWidgets,
        _tokenChangeable(), _data.clientCustomization,
        [self = QPointer<TransactionScreen>(this)] {
            if (self)
                startDetached(self->_switchToTokenChoice(), logger(), u"Choosing the key"_s);
        },
        _selectedTokenHolder);
    _selectedTokenHolder->layout()->addWidget(_selectedTokenWidget);
    _selectedTokenWidget->show();
    _applyTabOrder();
}

void TransactionScreen::_applyTabOrder()
{
    // Widgets made later (the key's fields, the key name) would otherwise join the window's focus chain
    // at its end, after the buttons: Tab follows the screen from top to bottom instead.
    QList<QWidget *> stops;
    for (InputFieldWidget *widget : std::as_const(_inputFieldWidgets))
        stops << tabStopsOf(widget);
    stops << tabStopsOf(_tokenNameWidget);
    if (_selectedTokenWidget && (_selectedTokenWidget->tokenRow()->focusPolicy() & Qt::TabFocus))
        stops << _selectedTokenWidget->tokenRow();
    for (InputFieldWidget *widget : std::as_const(_tokenInputFieldWidgets))
        stops << tabStopsOf(widget);
    stops << _cancelButton << _confirmButton;
    for (qsizetype i = 1; i < stops.size(); ++i)
        QWidget::setTabOrder(stops[i - 1], stops[i]);
}

void TransactionScreen::_applyDisplayPadding()
{
    const QMargins padding = _page->displayPadding();
    _dataFieldLayout->setContentsMargins(padding.left(), 0, padding.right(), 0);
    _selectedTokenHolder->layout()->setContentsMargins(padding.left(), 0, padding.right(), 0);
    _footerRow->layout()->setContentsMargins(padding.left(), 0, padding.right(), 0);
}

void TransactionScreen::_onChanged()
{
    _updateConfirmButton();
}

bool TransactionScreen::_userFieldsConfirmable()
{
    QList<InputFieldWidget *> all = _inputFieldWidgets;
    if (_tokenNameWidget)
        all << _tokenNameWidget.data();
    return InputFieldWidget::checkConfirmable(all);
}

bool TransactionScreen::checkIfConfirmable()
{
    if (!_userFieldsConfirmable())
        return false;
    // The key's fields count once they are known.
    return _tokenInputLoaded && InputFieldWidget::checkConfirmable(_tokenInputFieldWidgets);
}

void TransactionScreen::_updateConfirmButton()
{
    _confirmable = checkIfConfirmable();
    const bool dark = _data.clientCustomization.useDarkColors();
    KyvButton::Look look;
    if (_confirmable) {
        look.background = KyvColors::serviceColor(_data.clientCustomization);
        look.foreground =
            dark ? KyvColors::color(KyvColors::darkBlueGrey) : KyvColors::color(KyvColors::white);
    } else {
        look.background = dark ? KyvColors::color(KyvColors::darkBlueGrey) : KyvColors::color(0xFFE3E3E3);
        look.foreground = KyvColors::withOpacity(dark ? KyvColors::white : KyvColors::black, 0.2);
    }
    look.outline = look.background;
    _confirmButton->setLook(look);
    _confirmButton->setProperty("confirmable", _confirmable);
}

QList<InputFieldWidget *> TransactionScreen::_allFieldWidgets() const
{
    QList<InputFieldWidget *> all = _inputFieldWidgets;
    if (_tokenNameWidget)
        all << _tokenNameWidget.data();
    return all << _tokenInputFieldWidgets;
}

void TransactionScreen::showDefectiveInputFields()
{
    InputFieldWidget *first = InputFieldWidget::showDefective(_allFieldWidgets());
    if (first && first->focusNode())
        _scrollView->scrollArea()->ensureWidgetVisible(first);
}

GuardedTask<void> TransactionScreen::_confirm()
{
    if (_confirming)
        co_return;
    _confirming = true;

    TransactionResult result;
    result.confirmed = true;
    for (InputFieldWidget *widget : std::as_const(_inputFieldWidgets))
        result.userInput << widget->inputField();
    for (InputFieldWidget *widget : std::as_const(_tokenInputFieldWidgets))
        result.tokenInput << widget->inputField();

    if (_tokenNameWidget) {
        const QString name = _tokenNameWidget->field()->value.value_or(QString()).trimmed();
        QList<Token> stored;
        try {
            stored = co_await KyvDatabase::instance().getAllTokens();
        } catch (const std::exception &e) {
            logger().error(u"Unable to read the stored keys: "_s + QString::fromUtf8(e.what()));
        }
        const bool taken =
            std::any_of(stored.begin(), stored.end(), [&](const Token &t) { return t.tokenName == name; });
        if (taken) {
            const LocalizedText title = &AppLocalizations::access_key_identifier_already_exists;
            const LocalizedText message = &AppLocalizations::please_choose_another_name_for_the_access_key;
            const bool dark = _data.clientCustomization.useDarkColors();
            const std::optional<QColor> color = KyvColors::serviceColor(_data.clientCustomization);
            // Confirming is allowed again at once: while the dialog is open its barrier keeps the screen
            // from confirming, and a Confirm right after it closed must not wait for this to resume.
            _confirming = false;
            co_await KyvDialog::showAndWait(this, title, message, dark, color);
            co_return;
        }
        _selectedToken.tokenName = name;
    }
    result.selectedToken = _selectedToken;

    if (usesAccount(_data.useCase)) {
        if (!_selectedUserLoaded) {
            const Token token = _selectedToken;
            const Service service = _data.service;
            std::optional<User> user;
            try {
                user = co_await KyvDatabase::instance().getOldestUserForTokenAndService(token, service);
            } catch (const std::exception &e) {
                logger().error(u"Unable to read the account: "_s + QString::fromUtf8(e.what()));
            }
            _selectedUser = user;
            _selectedUserLoaded = true;
        }
        result.selectedUser = _selectedUser;
    }
    close(QVariant::fromValue(result));
}

// Closes with an explicit unconfirmed result, so that the receiver can tell a refusal from a
// screen closed without a value.
void TransactionScreen::_cancel()
{
    TransactionResult result;
    result.confirmed = false;
    close(QVariant::fromValue(result));
}

void TransactionScreen::onBack()
{
    _cancel();
}

void TransactionScreen::onAccept()
{
    if (!KyvClient::isDesktopClient())
        return;
    if (checkIfConfirmable()) {
        startDetached(_confirm(), logger(), u"Confirming"_s);
        return;
    }
    // Only the key's fields are missing, and they are on their way: the press waits for them.
    if (_tokenInputLoaded || _acceptPending || !_userFieldsConfirmable())
        return;
    _acceptPending = true;
    logger().debug(u"Enter while the key's fields are read: handled once they are known"_s);
    _whenTokenFieldsLoaded([this] { _acceptOnceTokenFieldsLoaded(); });
}

void TransactionScreen::_acceptOnceTokenFieldsLoaded()
{
    _acceptPending = false;
    if (isClosed())
        return;
    if (checkIfConfirmable()) {
        startDetached(_confirm(), logger(), u"Confirming"_s);
        return;
    }
    // Something still needs input (the key's PIN, or a field changed meanwhile): the press is dropped and
    // the typing goes on there.
    InputFieldWidget *first = InputFieldWidget::firstNotConfirmable(_allFieldWidgets());
    if (first && first->requestFocus())
        _scrollView->scrollArea()->ensureWidgetVisible(first);
}

QWidget *TransactionScreen::initialFocusWidget()
{
    // A phone raises its on-screen keyboard for a focused entry: the user taps the field to type. The
    // screen keeps the focus instead.
    if (!KyvClient::isDesktopClient())
        return this;
    for (InputFieldWidget *widget : std::as_const(_inputFieldWidgets)) {
        if (widget->isFocusable() && widget->focusNode())
            return widget->focusNode();
    }
    // Nothing to type into yet: the screen itself, so that Enter reaches it.
    return this;
}

bool TransactionScreen::_focusFirstOf(const QList<InputFieldWidget *> &widgets)
{
    for (InputFieldWidget *widget : widgets) {
        if (!widget->isFocusable())
            continue;
        if (widget->requestFocus())
            logger().debug(u"Keyboard focus on the field: "_s +
                           widget->inputField()->getName().value_or(QString()));
        // True means that a focusable field was found, even if it did not take the focus; the
        // search does not go on to the next one.
        return true;
    }
    return false;
}

void TransactionScreen::afterFirstShow()
{
    if (!KyvClient::isDesktopClient())
        return;
    if (_focusFirstOf(_inputFieldWidgets))
        return;
    // No data field to type into: the first of the key's fields, once they are known.
    _whenTokenFieldsLoaded([self = QPointer<TransactionScreen>(this)] {
        QTimer::singleShot(initialTokenFocusDelayMs, self, [self] {
            if (self)
                self->_focusFirstOf(self->_tokenInputFieldWidgets);
        });
    });
}

void TransactionScreen::_whenTokenFieldsLoaded(std::function<void()> step)
{
    if (_tokenInputLoaded) {
        step();
        return;
    }
    auto connection = std::make_shared<QMetaObject::Connection>();
    *connection =
        connect(this, &TransactionScreen::tokenFieldsLoaded, this, [connection, step = std::move(step)] {
            QObject::disconnect(*connection);
            step();
        });
}

GuardedTask<void> TransactionScreen::_switchToTokenChoice()
{
    if (QWidget *focused = focusWidget())
        focused->clearFocus();
    Navigator *navigator = Navigator::of(this);
    if (!navigator)
        co_return;
    auto *choice = new TokenChoiceScreen(_selectedToken, _data);
    const std::optional<QVariant> closedWith = co_await navigator->push(choice);
    const std::optional<TokenChoiceResult> chosen = TokenChoiceScreen::resultOf(closedWith);
    if (!chosen) {
        // Back without a choice: the focus returns to the key's row, which opened the choice.
        if (_selectedTokenWidget && (_selectedTokenWidget->tokenRow()->focusPolicy() & Qt::TabFocus))
            _selectedTokenWidget->tokenRow()->setFocus(Qt::OtherFocusReason);
        co_return;
    }
    _selectedToken = *chosen->token;
    _selectedFromRequestLists = !chosen->fromReload;
    _selectedUserLoaded = false;
    startDetached(_loadSelectedUser(++_userGeneration), logger(), u"Reading the account"_s);
    if (_selectedTokenWidget)
        delete _selectedTokenWidget; // with the old key's field widgets
    _tokenInputFieldWidgets.clear();
    _startTokenInputFieldWidgets();
    _setUpTokenNameWidget();
    _rebuildDataFieldArea();
    _updateConfirmButton();
    // Typing goes on in the new key's first field; a key without one keeps the focus on its row, from
    // which it was changed. A phone leaves the fields to the user's tap, as it does when the screen opens.
    if (!KyvClient::isDesktopClient())
        co_return;
    _whenTokenFieldsLoaded([this] {
        if (_focusFirstOf(_tokenInputFieldWidgets) || !_selectedTokenWidget)
            return;
        SelectedTokenRow *row = _selectedTokenWidget->tokenRow();
        if (row->focusPolicy() & Qt::TabFocus)
            row->setFocus(Qt::OtherFocusReason);
    });
}
