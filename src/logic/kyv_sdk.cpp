#include "logic/kyv_sdk.h"

#include "base/kyv_logger.h"
#include "base/windows_system_proxy.h"
#include "logic/channel_engine_transport.h"
#include "logic/library_engine_transport.h"
#include "model/sdk/json_reader.h"
#include "platform/kyv_client.h"
#include "platform/system_proxy_query.h"
#include "utils/settings/app_settings.h"
#include "utils/settings/proxy_settings.h"
#include "utils/utils_channel.h"

#include <QMap>
#include <QRegularExpression>
#include <QUrlQuery>

#include <nlohmann/json.hpp>
#include <stdexcept>

using Json = KyvSdk::Json;
using namespace Qt::StringLiterals;

namespace {
// The bypass list as the engine reads it: comma-separated. It is typed in a multi-line field, so a list
// on several lines has its lines joined by commas (empty entries dropped); one without line breaks goes
// as typed.
QString noproxyForEngine(const QString &typed)
{
    if (!typed.contains(u'\n') && !typed.contains(u'\r'))
        return typed;
    QStringList entries;
    for (const QString &line : typed.split(QRegularExpression(u"[\r\n]+"_s))) {
        for (const QString &entry : line.split(u','))
            if (!entry.trimmed().isEmpty())
                entries << entry.trimmed();
    }
    return entries.join(u", "_s);
}

const KyvLogger &logger()
{
    // Created on first use and then shared, so it does not depend on the order in which global
    // objects are initialised.
    static const KyvLogger l = KyvLogger::getLogger(u"KyvSdk"_s);
    return l;
}

// The JSON library holds strings as UTF-8, which is what toStdString produces from Qt's UTF-16
// text.
Json text(const QString &value)
{
    return value.toStdString();
}

QString jsonText(const Json &value)
{
    return JsonReader::dump(value);
}

// Plain functions build the calls: brace-initialised lists inside coroutines trip up GCC 12.
EngineCall engineCall(const QString &entryPoint)
{
    return EngineCall{entryPoint, {}};
}

EngineCall engineCall(const QString &entryPoint, const QString &key, const QString &argument)
{
    EngineCall call{entryPoint, {}};
    call.arguments.append(EngineCall::Argument{key, argument});
    return call;
}

// Builds on the one-argument form, so argument1 comes before argument2. The order matters: the
// library transport passes the texts by position and does not look at the keys.
EngineCall engineCall(const QString &entryPoint, const QString &key1, const QString &argument1,
                      const QString &key2, const QString &argument2)
{
    EngineCall call = engineCall(entryPoint, key1, argument1);
    call.arguments.append(EngineCall::Argument{key2, argument2});
    return call;
}

} // namespace

KyvSdk &KyvSdk::instance()
{
    // Initialised once, even when several threads arrive together, and alive until process exit,
    // so the references that handlers keep stay valid until then.
    static KyvSdk sdk;
    return sdk;
}

void KyvSdk::setTransport(std::shared_ptr<EngineTransport> transport)
{
    // Calls already under way keep the route they took in _call; the new one applies to calls
    // started afterwards.
    _transport = std::move(transport);
}

std::shared_ptr<EngineTransport> KyvSdk::transport() const
{
    if (_transport)
        return _transport;
    if (KyvClient::isDesktopClient()) {
        static const auto library = std::make_shared<LibraryEngineTransport>();
        return library;
    }
    static const auto channel = std::make_shared<ChannelEngineTransport>();
    return channel;
}

QCoro::Task<QString> KyvSdk::_call(EngineCall call)
{
    const std::shared_ptr<EngineTransport> route = transport();
    // Whether the engine may be open: an opening counts once it is sent, a closing as soon as it is sent.
    if (call.entryPoint == u"closeApi"_s)
        _engineMayBeOpen = false;
    else if (call.entryPoint == u"getProvisionedApi"_s || call.entryPoint == u"getUnprovisionedApi"_s)
        _engineMayBeOpen = true;
    const QString answer = co_await route->call(std::move(call));
    co_return answer;
}

void KyvSdk::closeEngineLeftOpen()
{
    if (!_engineMayBeOpen)
        return;
    _engineMayBeOpen = false;
    const std::shared_ptr<EngineTransport> route = transport();
    logger().debug(u"Closing the engine left open"_s);
    try {
        const OperationResult answer =
            OperationResult::fromString(route->callWhileEnding(engineCall(u"closeApi"_s)));
        logger().debug(u"closeApi: "_s + answer.toString());
    } catch (const std::exception &e) {
        logger().error(u"Unable to close the engine: "_s + QString::fromUtf8(e.what()));
    }
}

// Answer must offer a static fromString and a toString. The parameters are taken by value because
// a coroutine can outlive the caller's temporaries once it suspends.
template <typename Answer>
QCoro::Task<Answer> KyvSdk::_callAndParse(EngineCall call, QString logName)
{
    const QString answerText = co_await _call(std::move(call));
    Answer answer = Answer::fromString(answerText);
    // An empty logName keeps the answer's text out of this log, as getEncodedConfig, getLog and
    // getOssLicenses do.
    if (!logName.isEmpty())
        logger().debug(logName + u": "_s + answer.toString());
    co_return answer;
}

QCoro::Task<OperationResult> KyvSdk::getApi()
{
    const std::optional<QString> encodedConfig = co_await AppSettings::loadEncodedConfig();
    EngineCall call;
    // The presence of a value decides, not its content: an optional holding an empty string would
    // still select getProvisionedApi.
    if (encodedConfig)
        call = engineCall(u"getProvisionedApi"_s, u"context"_s, *encodedConfig);
    else
        call = engineCall(u"getUnprovisionedApi"_s);
    const QString logName = u"getApi"_s;
    const OperationResult result = co_await _callAndParse<OperationResult>(std::move(call), logName);
    co_return result;
}

QCoro::Task<ResponseDTO> KyvSdk::initRequest(QUrl uri, std::optional<QString> pushId)
{
    const QUrlQuery query(uri);
    // Tests presence alone: a link ending in "?p=" passes and sends an empty param. The exception
    // reaches the caller when the task is awaited.
    if (!query.hasQueryItem(u"p"_s))
        throw std::invalid_argument("The request link has no parameter p");
    // FullyDecoded resolves percent escapes, so p=%7B%22a%22%3A1%7D is sent as {"a":1}. A plus
    // sign stays a plus, and the first p counts if the link has several.
    const QString param = query.queryItemValue(u"p"_s, QUrl::FullyDecoded);
    const Json clientInformation = co_await buildClientInformation(std::move(pushId));
    EngineCall engineCallArgument =
        engineCall(u"initRequest"_s, u"param"_s, param, u"locale"_s, jsonText(clientInformation));
    const QString logName = u"initRequest"_s;
    const ResponseDTO answer = co_await _callAndParse<ResponseDTO>(std::move(engineCallArgument), logName);
    co_return answer;
}

QCoro::Task<ResponseDTO> KyvSdk::processRequest(InputFieldList userInput, InputFieldList tokenInput,
                                                Json selectedToken)
{
    // ordered_json keeps keys in insertion order, so the order of these assignments is the order
    // in the object.
    Json instructions = Json::object();
    instructions["userInput"] = InputField::toMapList(userInput);
    instructions["tokenInput"] = InputField::toMapList(tokenInput);
    instructions["selectedToken"] = std::move(selectedToken);
    EngineCall engineCallArgument =
        engineCall(u"processRequest"_s, u"instructions"_s, jsonText(instructions));
    const QString logName = u"processRequest"_s;
    const ResponseDTO answer = co_await _callAndParse<ResponseDTO>(std::move(engineCallArgument), logName);
    co_return answer;
}

QCoro::Task<OperationResult> KyvSdk::cancelRequest()
{
    EngineCall engineCallArgument = engineCall(u"cancelRequest"_s);
    const QString logName = u"cancelRequest"_s;
    const OperationResult answer =
        co_await _callAndParse<OperationResult>(std::move(engineCallArgument), logName);
    co_return answer;
}

QCoro::Task<OperationResult> KyvSdk::closeApi()
{
    EngineCall engineCallArgument = engineCall(u"closeApi"_s);
    const QString logName = u"closeApi"_s;
    const OperationResult answer =
        co_await _callAndParse<OperationResult>(std::move(engineCallArgument), logName);
    co_return answer;
}

QCoro::Task<TokenOperationResponse> KyvSdk::callOperation(Json operation)
{
    EngineCall engineCallArgument = engineCall(u"callOperation"_s, u"param"_s, jsonText(operation));
    const QString logName = u"callOperation"_s;
    const TokenOperationResponse answer =
        co_await _callAndParse<TokenOperationResponse>(std::move(engineCallArgument), logName);
    co_return answer;
}

QCoro::Task<GetTokenListResponse> KyvSdk::getTokenList(TokenState tokenState, std::optional<Service> service,
                                                       std::optional<QList<TokenType>> tokenTypes)
{
    // With two types and a serviceId of "abc" the filter holds tokenState, a tokenTypes array of
    // two numbers and "serverId":"abc"; without them it holds tokenState alone.
    Json filter = Json::object();
    filter["tokenState"] = tokenStateToInt(tokenState);
    // An absent list omits the key and an empty list sends an empty array, so the engine can tell
    // the two apart.
    if (tokenTypes) {
        Json types = Json::array();
        for (TokenType type : *tokenTypes)
            types.push_back(tokenTypeToInt(type));
        filter["tokenTypes"] = types;
    }
    if (service)
        filter["serverId"] = text(service->serviceId);
    EngineCall engineCallArgument = engineCall(u"getTokenList"_s, u"param"_s, jsonText(filter));
    const QString logName = u"getTokenList"_s;
    const GetTokenListResponse answer =
        co_await _callAndParse<GetTokenListResponse>(std::move(engineCallArgument), logName);
    co_return answer;
}

QCoro::Task<GetTokenDataFieldsResponse> KyvSdk::getTokenDataFields(Json operation)
{
    EngineCall engineCallArgument = engineCall(u"getTokenDataFields"_s, u"param"_s, jsonText(operation));
    const QString logName = u"getTokenDataFields"_s;
    const GetTokenDataFieldsResponse answer =
        co_await _callAndParse<GetTokenDataFieldsResponse>(std::move(engineCallArgument), logName);
    co_return answer;
}

QCoro::Task<EncodedConfig> KyvSdk::getEncodedConfig()
{
    EngineCall engineCallArgument = engineCall(u"getEncodedConfig"_s);
    // Left empty so that _callAndParse writes no log line with the configuration.
    const QString unlogged;
    const EncodedConfig answer =
        co_await _callAndParse<EncodedConfig>(std::move(engineCallArgument), unlogged);
    co_return answer;
}

QCoro::Task<LogDTO> KyvSdk::getLog()
{
    EngineCall engineCallArgument = engineCall(u"getLog"_s);
    // Left empty too; otherwise the engine's log would be written into the client's own at debug
    // level.
    const QString unlogged;
    const LogDTO answer = co_await _callAndParse<LogDTO>(std::move(engineCallArgument), unlogged);
    co_return answer;
}

QCoro::Task<OssLicensesDTO> KyvSdk::getOssLicenses()
{
    EngineCall engineCallArgument = engineCall(u"getOssLicenses"_s);
    const QString unlogged;
    const OssLicensesDTO answer =
        co_await _callAndParse<OssLicensesDTO>(std::move(engineCallArgument), unlogged);
    co_return answer;
}

QCoro::Task<Json> KyvSdk::buildClientInformation(std::optional<QString> pushId)
{
    Json information = Json::object();
    // The machine's host name on desktops; the host program's answer on phones.
    const QString clientName = co_await UtilsChannel::instance().getClientName();
    information["clientName"] = text(clientName);
    // Without a push id both push keys are left out, not sent as null.
    if (pushId) {
        information["pushId"] = text(*pushId);
        // The engine knows one push type for both phone platforms.
        information["pushType"] = "ANDROID";
    }
    const ProxyConfiguration proxy = co_await loadProxySettings();
    logger().debug(u"Proxy configuration for initRequest: "_s + proxy.toLogText());
    // Both proxy keys are present in either branch: empty strings when no proxy is used, otherwise
    // the configured text, or JSON null for a value that is not set.
    if (proxy.proxyMode == ProxyMode::NONE) {
        information["proxy"] = "";
        information["noproxy"] = "";
    } else {
        information["proxy"] = proxy.proxy ? text(*proxy.proxy) : Json(nullptr);
        information["noproxy"] = proxy.noproxy ? text(*proxy.noproxy) : Json(nullptr);
    }
    co_return information;
}

QCoro::Task<ProxyConfiguration> KyvSdk::loadProxySettings()
{
    const ProxyMode mode = co_await ProxySettings::loadProxyMode();
    // Returned as constructed when the mode is neither SYSTEM nor MANUAL.
    ProxyConfiguration configuration;
    if (mode == ProxyMode::SYSTEM)
        configuration = co_await _loadSystemProxySettings();
    else if (mode == ProxyMode::MANUAL)
        configuration = co_await _loadManualProxySettings();
    co_return configuration;
}

QCoro::Task<ProxyConfiguration> KyvSdk::_loadSystemProxySettings()
{
    // Desktops read the Windows registry; on Linux that lookup finds nothing, so a stored system mode (which
    // the Linux screens never write) runs without a proxy. Phones ask their platform's query.
    std::optional<QMap<QString, QString>> system;
    if (KyvClient::isDesktopClient()) {
        system = co_await WindowsSystemProxy::getProxySettings();
    } else {
        try {
            system = co_await SystemProxyQuery::current().systemProxy();
        } catch (const std::exception &e) {
            logger().error(u"Failed to read the system proxy: "_s + QString::fromUtf8(e.what()));
        }
    }
    ProxyConfiguration configuration;
    if (!system) {
        logger().warning(u"Unable to load system proxy, using none instead."_s);
        co_return configuration;
    }
    configuration.proxyMode = ProxyMode::SYSTEM;
    configuration.proxy = system->value(u"host"_s).trimmed() + u":"_s + system->value(u"port"_s).trimmed();
    co_return configuration;
}

QCoro::Task<ProxyConfiguration> KyvSdk::_loadManualProxySettings()
{
    ProxyConfiguration configuration;
    configuration.proxyMode = ProxyMode::MANUAL;
    configuration.proxy = co_await _loadProxy();
    const std::optional<QString> noproxy = co_await ProxySettings::loadNoproxy();
    configuration.noproxy = noproxyForEngine(noproxy.value_or(QString()));
    co_return configuration;
}

// Builds "host:port", or "user:password@host:port" with authentication enabled: address gate, port
// 3128, username u1 and password pw give "u1:pw@gate:3128".
QCoro::Task<QString> KyvSdk::_loadProxy()
{
    const std::optional<QString> storedAddress = co_await ProxySettings::loadProxyAddress();
    // An unset part becomes an empty string and surrounding whitespace is dropped; the other parts
    // follow the same pattern.
    const QString address = storedAddress.value_or(QString()).trimmed();
    const std::optional<QString> storedPort = co_await ProxySettings::loadProxyPort();
    const QString port = storedPort.value_or(QString()).trimmed();
    const std::optional<QString> storedUsername = co_await ProxySettings::loadProxyUsername();
    const QString username = storedUsername.value_or(QString()).trimmed();
    const std::optional<QString> storedPassword = co_await ProxySettings::loadProxyPassword();
    const QString password = storedPassword.value_or(QString()).trimmed();
    const QString hostAndPort = address + QLatin1Char(':') + port;
    // The switch decides, not the stored values: while it is off, a saved username and password
    // stay out of the result.
    const bool authentication = co_await ProxySettings::loadEnableProxyAuthentication();
    if (authentication)
        co_return username + QLatin1Char(':') + password + QLatin1Char('@') + hostAndPort;
    co_return hostAndPort;
}
