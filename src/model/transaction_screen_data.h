#pragma once

#include "model/client_customization.h"
#include "model/sdk/inputfields/input_field.h"
#include "model/sdk/inputfields/text_input_field.h"
#include "model/sdk/token_identifier.h"
#include "model/sdk/token_type.h"
#include "model/sdk/use_case.h"
#include "model/service.h"
#include "model/transaction_tokens.h"

#include <QList>

#include <memory>
#include <optional>

// Everything the transaction screen and the token choice show for one request; set once by the request
// handler.
struct TransactionScreenData
{
    std::optional<TokenIdentifier> allowedToken;
    QList<TokenType> allowedTokenTypes;
    InputFieldList dataFields;
    ClientCustomization clientCustomization;
    UseCase useCase;
    Service service;
    TransactionTokens transactionTokens;
    std::shared_ptr<TextInputField> tokenNameDataField;
};
