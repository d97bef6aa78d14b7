#include "logic/token_operations.h"

#include "logic/handlers/call_operation_handler.h"
#include "logic/handlers/close_api_handler.h"
#include "logic/handlers/get_api_handler.h"
#include "logic/handlers/get_encoded_config_handler.h"
#include "logic/handlers/get_token_data_fields_handler.h"
#include "model/client_customization_factory.h"
#include "model/sdk/inputfields/password_input_field.h"
#include "utils/app_localizations.h"

#include <algorithm>
#include <stdexcept>

using Json = TokenOperations::Json;

Json TokenOperations::operationObject(TokenOperation operation, const Token &token)
{
    Json object = Json::object();
    object["operation"] = tokenOperationToString(operation).toStdString();
    object["tokenType"] = tokenTypeToInt(token.tokenType);
    object["tokenId"] = token.tokenId.toStdString();
    return object;
}

Json TokenOperations::dataFieldsRequest(TokenOperation operation, const Token &token)
{
    Json object = Json::object();
    object["operation"] = tokenOperationToString(operation).toStdString();
    object["tokenId"] = token.tokenId.toStdString();
    object["tokenType"] = tokenTypeToInt(token.tokenType);
    return object;
}

QCoro::Task<InputFieldList> TokenOperations::getTokenDataFields(TokenOperation operation, Token token)
{
    GetTokenDataFieldsHandler handler(dataFieldsRequest(operation, token));
    const GetTokenDataFieldsResponse response = co_await handler.handle();
    co_return response.tokenDataFieldList.value_or(InputFieldList());
}

void TokenOperations::prepareInputFields(TokenOperation operation, const InputFieldList &fields,
                                         int minimumLength)
{
    // Both the count and the types are checked before a field is changed, so a refused list keeps
    // its labels and lengths.
    if (fields.size() < 2)
        throw std::invalid_argument("The key operation needs two inputs, the engine asked for " +
                                    std::to_string(fields.size()));
    // The cast pointers share the objects held in the list, so the changes below reach the caller
    // although the list itself is const.
    auto first = std::dynamic_pointer_cast<PasswordInputField>(fields[0]);
    auto second = std::dynamic_pointer_cast<PasswordInputField>(fields[1]);
    if (!first || !second)
        throw std::invalid_argument("The key operation's inputs are no password inputs");
    const AppLocalizations &texts = AppLocalizations::of();
    // The new secret is the second input when changing but the first when resetting, so the
    // minimum length moves with it. The old PIN and the PUK keep the length rule they came with.
    if (operation == TokenOperation::CHANGE_PIN) {
        first->label = texts.old_pin();
        second->label = texts.new_pin();
        second->minLength = minimumLength;
    } else {
        first->label = texts.new_pin();
        second->label = texts.puk();
        first->minLength = minimumLength;
    }
}

int TokenOperations::passwordMinimumLength(const Json &config, const QList<Service> &services)
{
    int minimum = 0;
    if (!config.is_object() || !config.contains("server") || !config["server"].is_object())
        return minimum;
    const Json &servers = config["server"];
    for (const Service &service : services) {
        const auto entry = servers.find(service.serviceId.toStdString());
        // A service the configuration doesn't know is skipped and leaves the maximum found so far
        // as it is.
        if (entry == servers.end() || !entry->is_object())
            continue;
        const ClientCustomization customization = ClientCustomizationFactory::fromServerConfig(*entry);
        // The strictest service wins: lengths of 8, none and 12 give 8, 8 and finally 12.
        minimum = std::max(minimum, customization.passwordMinimumLength().value_or(0));
    }
    return minimum;
}

QCoro::Task<int> TokenOperations::getPasswordMinimumLength(QList<Service> services)
{
    GetEncodedConfigHandler handler;
    const EncodedConfig config = co_await handler.handle();
    co_return passwordMinimumLength(config.value, services);
}

QCoro::Task<void> TokenOperations::execute(TokenOperation operation, Token token, InputFieldList fields)
{
    // The order matters: the engine is opened before the operation is called, and closing waits
    // until the call has finished.
    GetApiHandler getApi;
    co_await getApi.handle();
    Json object = operationObject(operation, token);
    object["dataFields"] = InputField::toMapList(fields);
    CallOperationHandler callOperation(std::move(object));
    co_await callOperation.handle();
    CloseApiHandler closeApi;
    co_await closeApi.handle();
}
