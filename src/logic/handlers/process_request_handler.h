/*
 * Keeps what is needed to continue an open request until handle() copies it into the coroutine.
 */
#pragma once

#include "logic/handlers/operation_handler.h"
#include "model/sdk/inputfields/input_field.h"
#include "model/sdk/response_dto.h"

// Answers the open request with the user's and the token's inputs and the chosen token.
class ProcessRequestHandler : public OperationHandler
{
public:
    ProcessRequestHandler(InputFieldList userInput, InputFieldList tokenInput, KyvSdk::Json selectedToken,
                          std::optional<Service> service)
        : OperationHandler(QStringLiteral("ProcessRequestHandler"))
        , _userInput(std::move(userInput))
        , _tokenInput(std::move(tokenInput))
        , _selectedToken(std::move(selectedToken))
        , _service(std::move(service))
    {}

    QCoro::Task<ResponseDTO> handle() const;

private:
    InputFieldList _userInput;
    InputFieldList _tokenInput;
    // Stored unchanged under "selectedToken" in the instructions that KyvSdk::processRequest
    // builds.
    KyvSdk::Json _selectedToken;
    // Not part of what the engine receives; it supplies the service name when the answer is
    // unsuccessful.
    std::optional<Service> _service;
};
