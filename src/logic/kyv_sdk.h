#pragma once

#include "logic/engine_transport.h"
#include "logic/proxy_configuration.h"
#include "model/sdk/encoded_config.h"
#include "model/sdk/get_token_data_fields_response.h"
#include "model/sdk/get_token_list_response.h"
#include "model/sdk/inputfields/input_field.h"
#include "model/sdk/log_dto.h"
#include "model/sdk/operation_result.h"
#include "model/sdk/oss_licenses_dto.h"
#include "model/sdk/response_dto.h"
#include "model/sdk/token_operation_response.h"
#include "model/sdk/token_state.h"
#include "model/sdk/token_type.h"
#include "model/service.h"

#include <QList>
#include <QString>
#include <QUrl>
#include <qcoro/qcorotask.h>

#include <nlohmann/json_fwd.hpp>

#include <memory>
#include <optional>

// The one place where the client talks to the Tarvossa engine. Each operation builds the engine's argument
// from typed values, runs the entry point on the platform's route, parses the answer into its message and
// logs it. An answer whose "success" is false is returned as it is: the operation handlers turn it into a
// KyvSdkException.
class KyvSdk
{
public:
    using Json = nlohmann::ordered_json;

    static KyvSdk &instance();

    // The route to the engine: by default the engine library on desktops and the host's engine channel
    // (EngineChannel) on phones. Tests install their own; nullptr restores the default.
    void setTransport(std::shared_ptr<EngineTransport> transport);
    std::shared_ptr<EngineTransport> transport() const;

    // getProvisionedApi with the stored encoded configuration, or getUnprovisionedApi without one.
    QCoro::Task<OperationResult> getApi();
    // Sends the link's parameter "p" and the client information; a link without "p" fails before the engine.
    QCoro::Task<ResponseDTO> initRequest(QUrl uri, std::optional<QString> pushId);
    // selectedToken: the chosen token's map (Token::toJson()).
    QCoro::Task<ResponseDTO> processRequest(InputFieldList userInput, InputFieldList tokenInput,
                                            Json selectedToken);
    QCoro::Task<OperationResult> cancelRequest();
    QCoro::Task<OperationResult> closeApi();
    QCoro::Task<TokenOperationResponse> callOperation(Json operation);
    // Callers ask for TS_PERSONALIZED or TS_NON_PERSONALIZED.
    QCoro::Task<GetTokenListResponse> getTokenList(TokenState tokenState,
                                                   std::optional<Service> service = std::nullopt,
                                                   std::optional<QList<TokenType>> tokenTypes = std::nullopt);
    QCoro::Task<GetTokenDataFieldsResponse> getTokenDataFields(Json operation);
    QCoro::Task<EncodedConfig> getEncodedConfig();
    QCoro::Task<LogDTO> getLog();
    QCoro::Task<OssLicensesDTO> getOssLicenses();

    // At exit, once the last engine call has ended (LibraryEngineTransport::endWorkers; not called when a
    // call is still running then): closes the engine when an opening was the last word to it, as when the
    // window closed while a screen waited for an answer. Blocks (EngineTransport::callWhileEnding).
    void closeEngineLeftOpen();

    // The client information object of initRequest, in its key order.
    QCoro::Task<Json> buildClientInformation(std::optional<QString> pushId);
    // The proxy the engine gets, from the stored proxy settings.
    QCoro::Task<ProxyConfiguration> loadProxySettings();

private:
    KyvSdk() = default;

    QCoro::Task<QString> _call(EngineCall call);
    // Calls the engine, parses the answer and logs its text form as "<logName>: ..." (nothing when empty).
    template <typename Answer>
    QCoro::Task<Answer> _callAndParse(EngineCall call, QString logName);
    QCoro::Task<ProxyConfiguration> _loadSystemProxySettings();
    QCoro::Task<ProxyConfiguration> _loadManualProxySettings();
    static QCoro::Task<QString> _loadProxy();

    std::shared_ptr<EngineTransport> _transport;
    bool _engineMayBeOpen = false;
};
