#pragma once

#include "model/sdk/inputfields/input_field.h"
#include "model/sdk/token_identifier.h"
#include "model/sdk/token_type.h"
#include "model/sdk/use_case.h"

#include <QList>
#include <QString>

#include <nlohmann/json_fwd.hpp>

#include <optional>

// The request as the engine describes it.
class TransactionData
{
public:
    // What the service wants shown or asked.
    InputFieldList dataFields;
    UseCase useCase = UseCase::authenticate;
    // The token types the service accepts; absent when the answer names none the client knows.
    std::optional<QList<TokenType>> allowedTokenTypes;
    // The one token the service accepts.
    std::optional<TokenIdentifier> allowedToken;
    // The name of one of the data fields; kept for the text form only.
    std::optional<QString> secretDataFieldName;

    static TransactionData fromMap(const nlohmann::ordered_json &map);
    // The data fields are written as [...]: no field content reaches a log this way.
    QString toString() const;
};
