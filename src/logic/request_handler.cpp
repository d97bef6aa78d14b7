#include "logic/request_handler.h"

#include "base/detached_task.h"
#include "base/kyv_logger.h"
#include "base/stack_trace.h"
#include "base/url_opener.h"
#include "logic/connectivity_checker.h"
#include "logic/handlers/cancel_request_handler.h"
#include "logic/handlers/close_api_handler.h"
#include "logic/handlers/get_api_handler.h"
#include "logic/handlers/get_encoded_config_handler.h"
#include "logic/handlers/get_log_handler.h"
#include "logic/handlers/get_token_list_handler.h"
#include "logic/handlers/init_request_handler.h"
#include "logic/handlers/process_request_handler.h"
#include "logic/push_notifications_manager.h"
#include "logic/request_link.h"
#include "logic/request_ui.h"
#include "logic/token_activity.h"
#include "logic/token_selection.h"
#include "logic/uri_length_checker.h"
#include "model/activity.h"
#include "model/client_customization_factory.h"
#include "model/database/kyv_database.h"
#include "model/exceptions/invalid_qr_code_exception.h"
#include "model/exceptions/kyv_application_exception.h"
#include "model/exceptions/kyv_sdk_exception.h"
#include "model/exceptions/rooted_device_exception.h"
#include "model/exceptions/unsupported_os_version_exception.h"
#include "model/request_parameter.h"
#include "model/sdk/transaction_data.h"
#include "model/transaction_screen_data.h"
#include "model/version.h"
#include "platform/device_integrity.h"
#include "platform/kyv_client.h"
#include "utils/app_localizations.h"
#include "utils/settings/app_settings.h"
#include "utils/utils_channel.h"

#include <QCoreApplication>
#include <QDateTime>

#include <nlohmann/json.hpp>
#include <stdexcept>

using namespace Qt::StringLiterals;
using Json = nlohmann::ordered_json;

namespace {
const KyvLogger &logger()
{
    static const KyvLogger l = KyvLogger::getLogger(u"RequestHandler"_s);
    return l;
}

QString describe(const std::exception &e)
{
    // what() carries plain bytes; reading them as UTF-8 matches the messages below that are built
    // with toStdString().
    return QString::fromUtf8(e.what());
}
} // namespace

// Keeps a reference to ui, so that object must outlive the handler and a task still running on it.
RequestHandler::RequestHandler(RequestUi &ui, std::optional<QString> pushId)
    : _ui(ui), _pushId(std::move(pushId))
{}

// The link is taken by value because a coroutine keeps its parameters across suspensions, and a
// reference could dangle by then.
QCoro::Task<RequestResult> RequestHandler::handleRequest(QUrl uri)
{
    // C++ does not allow co_await inside a catch handler, so the handlers keep the code and the
    // exception and the recording follows the try. Success returns from within the try, so whoever
    // gets past it came through a handler and both variables are set.
    std::optional<int> failedCode;
    std::exception_ptr failure;
    try {
        co_return co_await _handleRequest(uri);
    } catch (const KyvSdkException &e) {
        failedCode = e.code();
        failure = std::current_exception();
    } catch (const KyvApplicationException &e) {
        failedCode = e.code();
        failure = std::current_exception();
    }
    // Failures of both families are recorded before they go on to the request screen.
    co_await _saveActivityToDatabase(*failedCode);
    // Raises the stored exception with its original type, so the caller can still tell the
    // failures apart.
    std::rethrow_exception(failure);
}

QCoro::Task<RequestResult> RequestHandler::_handleRequest(QUrl uri)
{
    logger().debug(u"Handle request: "_s + RequestLink::describe(uri));
    // Only an "s-kyv" link is a request: anything else (another scheme, text that is no link at all) is
    // turned away like a foreign code, before any lookup or engine call.
    if (!RequestLink::isRequestLink(uri)) {
        logger().error(u"Not a request link"_s); // the line above holds it
        throw InvalidQrCodeException();
    }
    UriLengthChecker::checkMaxLength(uri);
    const bool connected = co_await ConnectivityChecker::checkForKyvUriUntilConnectedOrAborted(uri, _ui);
    if (!connected)
        co_return RequestResult{.completed = false, .deletePending = false};
    // The service's server reaches a phone through its push identifier.
    if (KyvClient::isMobileClient() && !_pushId)
        _pushId = co_await PushNotificationsManager::instance().getPushId();

    GetApiHandler getApi;
    co_await getApi.handle();
    InitRequestHandler initRequest(uri, _pushId);
    const ResponseDTO init = co_await initRequest.handle();
    const TransactionData &request = *init.transactionData;
    _useCase = request.useCase;
    const std::optional<TokenIdentifier> allowedToken = request.allowedToken;
    const QList<TokenType> allowedTokenTypes = request.allowedTokenTypes.value_or(QList<TokenType>());
    const InputFieldList dataFields = request.dataFields;

    GetEncodedConfigHandler getEncodedConfig;
    const EncodedConfig encodedConfig = co_await getEncodedConfig.handle();
    co_await AppSettings::saveEncodedConfig(encodedConfig.data);

    const QString serviceId = _getServiceId(uri);
    const Json &config = encodedConfig.value;
    if (!config.is_object() || !config.contains("server") || !config["server"].is_object() ||
        !config["server"].contains(serviceId.toStdString()) ||
        !config["server"][serviceId.toStdString()].is_object())
        throw std::runtime_error("The server configuration has no entry for the service " +
                                 serviceId.toStdString());
    const Json serverConfig = config["server"][serviceId.toStdString()];

    _service = _getService(serverConfig, serviceId, uri);
    startDetached(KyvDatabase::instance().insertOrUpdateService(*_service), logger(),
                  u"Storing the service"_s);

    _clientCustomization = ClientCustomizationFactory::fromServerConfig(serverConfig);
    const ClientCustomization customization = *_clientCustomization;

    const bool cancelledAtLockWarning = co_await _checkIfDeviceIsSecure(customization);
    if (cancelledAtLockWarning)
        co_return co_await _cancelRequestAndCloseApi();

    co_await _checkDeviceIntegrity();
    _checkMinOSVersion(customization);

    const QString installedVersion = QCoreApplication::applicationVersion();
    if (!_checkIfLatestAppVersion(installedVersion, serverConfig)) {
        logger().debug(u"Not using latest app version!"_s);
        const bool update = co_await _ui.showUpdateDialog(customization);
        if (update) {
            startDetached(UrlOpener::openAppStore(), logger(), u"Opening the store"_s);
            co_return co_await _cancelRequestAndCloseApi();
        }
    }

    const Service service = *_service;
    const UseCase useCase = *_useCase;
    const TransactionTokens tokens = co_await TokenSelection::getTokensForTransaction(
        allowedToken, allowedTokenTypes, service, useCase, customization, _ui);
    const std::shared_ptr<TextInputField> tokenNameField = co_await _getTokenNameDataField();

    TransactionScreenData screenData{
        .allowedToken = allowedToken,
        .allowedTokenTypes = allowedTokenTypes,
        .dataFields = dataFields,
        .clientCustomization = customization,
        .useCase = useCase,
        .service = service,
        .transactionTokens = tokens,
        .tokenNameDataField = tokenNameField,
    };
    const std::optional<TransactionResult> result = co_await _ui.showTransactionScreen(std::move(screenData));
    if (!result || !result->confirmed || !result->selectedToken)
        co_return co_await _cancelRequestAndCloseApi();

    _selectedToken = result->selectedToken;
    if (isRegistration(useCase)) {
        std::optional<QString> accountId;
        for (const std::shared_ptr<InputField> &field : dataFields) {
            if (field->getName() == u"accountId") {
                accountId = field->getValue();
                break;
            }
        }
        _selectedUser = User(std::nullopt, accountId);
    } else {
        _selectedUser = result->selectedUser;
    }

    ProcessRequestHandler processRequest(result->userInput, result->tokenInput, _selectedToken->toJson(),
                                         service);
    const ResponseDTO processed = co_await processRequest.handle();
    if (!processed.transactionData)
        throw std::runtime_error("The engine's answer to the transaction carries no transaction data");
    const TransactionData finalData = *processed.transactionData;
    co_await _updateDatabase(finalData, _selectedUser, service, useCase);

    if (!finalData.dataFields.isEmpty()) {
        const bool darkMode = customization.useDarkColors();
        co_await _ui.showResultScreen(finalData.dataFields, customization, darkMode);
    }
    co_await _saveActivityToDatabase(0);
    CloseApiHandler closeApi(service);
    co_await closeApi.handle();
    co_return RequestResult{.completed = true, .deletePending = true};
}

// Common exit for a cancel once the engine is open: first the cancel call, then the close, because
// the cancel still needs the engine. _service may be empty or set, depending on how far the run
// got.
QCoro::Task<RequestResult> RequestHandler::_cancelRequestAndCloseApi()
{
    CancelRequestHandler cancelRequest(_service);
    const OperationResult cancelled = co_await cancelRequest.handle();
    CloseApiHandler closeApi(_service);
    co_await closeApi.handle();
    // No answer about retries counts as none left: deletePending becomes true and the pending
    // transaction is removed. If retries remain, it stays.
    const bool remainingRetries = cancelled.getRemainingRetries().value_or(false);
    co_return RequestResult{.completed = false, .deletePending = !remainingRetries};
}

// Turns each decoding error of the link into InvalidQrCodeException; the actual cause goes to the
// log alone.
QString RequestHandler::_getServiceId(const QUrl &uri) const
{
    try {
        return RequestParameter::serviceId(uri);
    } catch (const std::exception &e) {
        logger().error(u"Error while reading parameter from uri.\nCaused by "_s + describe(e),
                       StackTrace::current());
        throw InvalidQrCodeException();
    }
}

// The name comes from the configuration if "name" is a text there, even an empty one. Otherwise
// the host of the server address in the link serves as the name, so that address is decoded, and
// can fail the request, in this second case alone.
Service RequestHandler::_getService(const Json &serverConfig, const QString &serviceId, const QUrl &uri) const
{
    const auto name = serverConfig.find("name");
    if (name != serverConfig.end() && name->is_string())
        return Service(serviceId, QString::fromStdString(name->get<std::string>()));
    try {
        return Service(serviceId, RequestParameter::serverHost(uri));
    } catch (const std::exception &e) {
        logger().error(u"Error while reading parameter from uri.\nCaused by "_s + describe(e),
                       StackTrace::current());
        throw InvalidQrCodeException();
    }
}

// Despite its name, the result is true when the user cancelled at the warning. False covers the
// other cases: not a registration, a device that is secured, or a user who went on past the
// warning.
QCoro::Task<bool> RequestHandler::_checkIfDeviceIsSecure(ClientCustomization clientCustomization)
{
    if (!_useCase || !isRegistration(*_useCase))
        co_return false;
    const bool secure = co_await UtilsChannel::instance().isDeviceSecure();
    logger().debug(u"Device secured: "_s + (secure ? u"true"_s : u"false"_s));
    if (secure)
        co_return false;
    // The flag decides two things: with it the warning shows the service's note and a cancel
    // button, without it neither.
    const bool enforce = clientCustomization.enforceScreenlockOnThisDevice();
    std::optional<QString> note;
    if (enforce) {
        QString text = AppLocalizations::of().enforce_screenlock_note();
        // replace() fills in each "%s" of the translated text: "%s needs a lock" with the service
        // "Shop" gives "Shop needs a lock".
        note = text.replace(u"%s"_s, _service ? _service->serviceName : QString());
    }
    const DeviceLockWarningResult warning = co_await _ui.showDeviceLockWarning(note, enforce);
    co_return warning.cancel;
}

QCoro::Task<void> RequestHandler::_checkDeviceIntegrity()
{
    if (!KyvClient::isMobileClient())
        co_return;
    const DeviceIntegrity::Status status = co_await DeviceIntegrity::current().check();
    if (status == DeviceIntegrity::Status::Compromised) {
        logger().error(u"The device is rooted or jailbroken; the request is refused."_s);
        throw RootedDeviceException(_service ? std::optional(_service->serviceName) : std::nullopt);
    }
    // A check that cannot tell does not lock the user out; the log keeps the fact.
    if (status == DeviceIntegrity::Status::Unknown)
        logger().warning(u"Could not check whether the device is rooted or jailbroken."_s);
}

void RequestHandler::_checkMinOSVersion(const ClientCustomization &clientCustomization) const
{
    const std::optional<QString> serviceName = _service ? std::optional(_service->serviceName) : std::nullopt;
    if (KyvClient::isAndroid()) {
        const std::optional<int> minimum = clientCustomization.minAndroidVersion();
        if (minimum && UtilsChannel::instance().androidSdkLevel() < *minimum)
            throw UnsupportedOSVersionException(serviceName);
    } else if (KyvClient::isIOS()) {
        const std::optional<QString> minimum = clientCustomization.minIOSVersion();
        if (!minimum)
            return;
        bool tooOld = false;
        try {
            tooOld = Version::parse(UtilsChannel::instance().systemVersion()) < Version::parse(*minimum);
        } catch (const std::exception &e) {
            logger().error(u"Could not compare minIOSVersion with actual OS version: "_s + describe(e),
                           StackTrace::current());
            tooOld = true;
        }
        if (tooOld)
            throw UnsupportedOSVersionException(serviceName);
    }
}

// Answers true whenever no comparison is possible: a missing or unreadable version, no entry for
// the platform, or another platform. An error costs the user no more than the update dialog, as
// the exceptions thrown inside, here and in the helper, end in this catch as a warning.
bool RequestHandler::_checkIfLatestAppVersion(const QString &installedVersion, const Json &serverConfig)
{
    logger().debug(u"Checking if latest app version is used..."_s);
    try {
        const Version installed = Version::parse(installedVersion);
        logger().debug(u"Installed client version: "_s + installed.toString());
        const auto configuredEntry = serverConfig.find("currentClientVersion");
        if (configuredEntry == serverConfig.end() || !configuredEntry->is_string())
            throw std::runtime_error("No currentClientVersion configured");
        const QString configured = QString::fromStdString(configuredEntry->get<std::string>());
        logger().debug(u"On server configured currentClientVersion: "_s + configured);
        QString platformWord;
        if (KyvClient::isWindows())
            platformWord = u"windows"_s;
        else if (KyvClient::isAndroid())
            platformWord = u"android"_s;
        else if (KyvClient::isIOS())
            platformWord = u"ios"_s;
        else
            return true;
        return _checkIfLatestAppVersionForPlatform(configured, platformWord, installedVersion);
    } catch (const std::exception &e) {
        logger().warning(u"Could not check for newer app version: "_s + describe(e), StackTrace::current());
        return true;
    }
}

// Reads a list such as "windows=2.1.0;android=2.0.5". On Windows the first entry is split at "="
// and its second part, "2.1.0", is compared; an installed 2.1.0 counts as current. The first entry
// beginning with the platform word decides, and the match is case-sensitive with no blanks
// skipped.
bool RequestHandler::_checkIfLatestAppVersionForPlatform(const QString &configured,
                                                         const QString &platformWord,
                                                         const QString &installedVersion)
{
    for (const QString &entry : configured.split(u';')) {
        if (!entry.startsWith(platformWord))
            continue;
        const QStringList parts = entry.split(u'=');
        // An entry of just "windows" splits into one part, and parts[1] would be out of range.
        if (parts.size() < 2)
            throw std::runtime_error("The entry for the platform has no version");
        return Version::parse(installedVersion) >= Version::parse(parts[1]);
    }
    throw std::runtime_error("No version configured for " + platformWord.toStdString());
}

// Builds the field in which the user names a new key, prefilled with a suggestion.
QCoro::Task<std::shared_ptr<TextInputField>> RequestHandler::_getTokenNameDataField()
{
    GetTokenListHandler getTokenList(_service);
    const GetTokenListResponse list = co_await getTokenList.handle();
    const AppLocalizations &texts = AppLocalizations::of();
    // Starts as a JSON null and becomes an object with the first key assigned.
    Json item;
    item["type"] = "_text_";
    item["name"] = "tokenName";
    item["label"] = texts.enter_access_key_identifier().toStdString();
    // The suggested number is the count of listed keys plus one, whatever those keys are called:
    // with two keys it is 3, with none it is 1.
    item["value"] = (texts.access_key() + u' ' + QString::number(list.tokenList.size() + 1)).toStdString();
    item["readOnly"] = false;
    item["optional"] = false;
    co_return TextInputField::fromMap(item);
}

// Stores what the engine reports after the transaction, not what the user picked: the token is
// rebuilt from the answer's identifier, and just the name comes from the selection. The parameters
// are copies, since this coroutine suspends at the database calls.
QCoro::Task<void> RequestHandler::_updateDatabase(TransactionData transactionData, std::optional<User> user,
                                                  Service service, UseCase useCase)
{
    if (!transactionData.allowedToken)
        throw std::runtime_error("The engine's answer names no access key");
    const TokenIdentifier identifier = *transactionData.allowedToken;
    // Keys of this type are not stored, and _selectedToken stays as the user chose it.
    if (identifier.tokenType == TokenType::TT_10000001)
        co_return;
    // Must be read before the next line overwrites _selectedToken.
    const QString chosenName = _selectedToken ? _selectedToken->tokenName : QString();
    _selectedToken = Token::fromTokenIdentifier(identifier, chosenName);
    const Token token = *_selectedToken;
    if (isRegistration(useCase)) {
        if (!user)
            throw std::runtime_error("A registration needs an account");
        const User account = *user;
        co_await KyvDatabase::instance().updateAfterRegister(account, service, token);
    } else {
        co_await KyvDatabase::instance().updateAfterAuthenticate(token, service);
    }
}

QCoro::Task<void> RequestHandler::_saveActivityToDatabase(int code)
{
    // The user sees the request's own outcome; an activity that cannot be recorded is only logged.
    try {
        GetLogHandler getLog;
        const LogDTO log = co_await getLog.handle();
        // Members not yet set go in as empty values: a failure before the init answer is recorded
        // with just the time, the log and the code.
        std::optional<QString> tokenInfo;
        if (_selectedToken) {
            tokenInfo = TokenActivity::tokenInfo(*_selectedToken);
        }
        const Activity activity(
            QDateTime::currentMSecsSinceEpoch(), _service ? std::optional(_service->serviceId) : std::nullopt,
            _useCase ? std::optional(useCaseToString(*_useCase)) : std::nullopt,
            _selectedUser ? _selectedUser->accountId : std::nullopt, tokenInfo, log.log, code);
        co_await KyvDatabase::instance().insertActivity(activity);
    } catch (const std::exception &e) {
        logger().error(u"Could not record the activity: "_s + describe(e));
    }
}
