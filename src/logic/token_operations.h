#pragma once

#include "logic/kyv_sdk.h"
#include "model/sdk/inputfields/input_field.h"
#include "model/sdk/token_operation.h"
#include "model/service.h"
#include "model/token.h"

#include <QList>
#include <qcoro/qcorotask.h>

// The engine's steps of a key's own operations: changing its PIN or password, or resetting a USB key's PIN
// with its PUK. The engine says which inputs an operation needs; the client names them, sets the minimum
// length of the new secret from the services the key is used at, and sends the user's input back.
class TokenOperations
{
public:
    using Json = KyvSdk::Json;

    // What callOperation runs, before its inputs: {"operation": "TO_CHANGEPIN" or "TO_RESETPIN",
    // "tokenType": the type's number, "tokenId": ...}.
    static Json operationObject(TokenOperation operation, const Token &token);
    // What getTokenDataFields is asked, in the engine's order for it: {"operation", "tokenId",
    // "tokenType"}.
    static Json dataFieldsRequest(TokenOperation operation, const Token &token);

    // The inputs the engine asks for (none when its answer has no list). The engine must be open.
    static QCoro::Task<InputFieldList> getTokenDataFields(TokenOperation operation, Token token);

    // Names the first two inputs (old and new PIN, or new PIN and PUK) and gives the new PIN its minimum
    // length. Throws std::invalid_argument when there are fewer than two or they are no password inputs.
    static void prepareInputFields(TokenOperation operation, const InputFieldList &fields, int minimumLength);

    // The largest password minimum length that the customizations of `services` ask for in the engine's
    // configuration `config` (its "server" member maps service identifiers to configurations); a service
    // without a length, or without a configuration, counts as 0, and so does a key without services.
    static int passwordMinimumLength(const Json &config, const QList<Service> &services);
    // The same from the engine's current configuration.
    static QCoro::Task<int> getPasswordMinimumLength(QList<Service> services);

    // Sends the inputs: the engine is opened, asked to run the operation and closed again.
    static QCoro::Task<void> execute(TokenOperation operation, Token token, InputFieldList fields);
};
