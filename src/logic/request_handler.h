#pragma once

#include "logic/request_result.h"
#include "model/client_customization.h"
#include "model/sdk/inputfields/text_input_field.h"
#include "model/sdk/use_case.h"
#include "model/service.h"
#include "model/token.h"
#include "model/user.h"

#include <QString>
#include <QUrl>
#include <qcoro/qcorotask.h>

#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>

class RequestUi;
class TransactionData;

// Runs one request from its link to its end: checks the link and the network, opens the engine, learns
// the service and its customization, checks the device and the client version, lets the user decide on
// the transaction screen, answers through the engine, records the outcome and closes the engine.
// Failures are raised; the request screen shows them.
class RequestHandler
{
public:
    // On a phone without `pushId` the request asks the push messaging service for it.
    explicit RequestHandler(RequestUi &ui, std::optional<QString> pushId = std::nullopt);

    // Raises KyvSdkException or a KyvApplicationException after recording them as an activity; anything
    // else passes through unrecorded.
    QCoro::Task<RequestResult> handleRequest(QUrl uri);

    const std::optional<ClientCustomization> &clientCustomization() const { return _clientCustomization; }
    const std::optional<Service> &service() const { return _service; }

    // Whether the installed client is at least the version the service configures for this platform.
    static bool _checkIfLatestAppVersion(const QString &installedVersion,
                                         const nlohmann::ordered_json &serverConfig);

private:
    QCoro::Task<RequestResult> _handleRequest(QUrl uri);
    QCoro::Task<RequestResult> _cancelRequestAndCloseApi();
    QString _getServiceId(const QUrl &uri) const;
    Service _getService(const nlohmann::ordered_json &serverConfig, const QString &serviceId,
                        const QUrl &uri) const;
    QCoro::Task<bool> _checkIfDeviceIsSecure(ClientCustomization clientCustomization);
    // Phones: refuses a rooted or jailbroken device with RootedDeviceException.
    QCoro::Task<void> _checkDeviceIntegrity();
    void _checkMinOSVersion(const ClientCustomization &clientCustomization) const;
    static bool _checkIfLatestAppVersionForPlatform(const QString &configured, const QString &platformWord,
                                                    const QString &installedVersion);
    QCoro::Task<std::shared_ptr<TextInputField>> _getTokenNameDataField();
    QCoro::Task<void> _updateDatabase(TransactionData transactionData, std::optional<User> user,
                                      Service service, UseCase useCase);
    QCoro::Task<void> _saveActivityToDatabase(int code);

    RequestUi &_ui;
    std::optional<QString> _pushId;
    std::optional<UseCase> _useCase;
    std::optional<Service> _service;
    std::optional<ClientCustomization> _clientCustomization;
    std::optional<User> _selectedUser;
    std::optional<Token> _selectedToken;
};
