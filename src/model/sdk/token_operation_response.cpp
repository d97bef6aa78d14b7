/*
 * Turns the engine's answer text into a response through the parsing steps of the base class and
 * writes a response as one log text.
 */
#include "model/sdk/token_operation_response.h"

#include "model/sdk/log_text_form.h"

TokenOperationResponse TokenOperationResponse::fromString(const QString &text)
{
    TokenOperationResponse response;
    // The response must exist before this call, because _beginParse receives it together with the
    // text; the map it returns then feeds _readSuccess.
    const Json map = _beginParse(text, response);
    response._readSuccess(map);
    return response;
}

QString TokenOperationResponse::toString() const
{
    return LogTextForm()
        .add("success", LogTextForm::boolean(success))
        .add("error", LogTextForm::optional(error, [](const ResponseError &e) { return e.toString(); }))
        .toString();
}
