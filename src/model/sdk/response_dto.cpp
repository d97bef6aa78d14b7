/*
 * Parses an answer with optional transaction data and sender id, and renders it for logs. The
 * envelope's error is read first and its success flag last, so a bad value in between is reported
 * before a success of the wrong type.
 */
#include "model/sdk/response_dto.h"

#include "model/sdk/json_reader.h"
#include "model/sdk/log_text_form.h"

ResponseDTO ResponseDTO::fromString(const QString &text)
{
    ResponseDTO response;
    const Json map = _beginParse(text, response);
    if (!JsonReader::isAbsent(map, "transactionData"))
        response.transactionData = TransactionData::fromMap(map.at("transactionData"));
    response.senderId = JsonReader::optionalString(map, "senderId");
    response._readSuccess(map);
    return response;
}

QString ResponseDTO::toString() const
{
    // Nested objects supply their own text, and unset ones appear as null.
    return LogTextForm()
        .add("success", LogTextForm::boolean(success))
        .add("error", LogTextForm::optional(error, [](const ResponseError &e) { return e.toString(); }))
        .add("senderId", LogTextForm::text(senderId))
        .add("transactionData",
             LogTextForm::optional(transactionData, [](const TransactionData &d) { return d.toString(); }))
        .toString();
}
