/*
 * Reads the list of input fields from an answer and turns a response into log text. _beginParse
 * supplies the map from which the list and then the success state are read.
 */
#include "model/sdk/get_token_data_fields_response.h"

#include "model/sdk/json_reader.h"
#include "model/sdk/log_text_form.h"

GetTokenDataFieldsResponse GetTokenDataFieldsResponse::fromString(const QString &text)
{
    GetTokenDataFieldsResponse response;
    const Json map = _beginParse(text, response);
    // Without the member the optional stays empty, whereas an empty array gives a list that is
    // present but has no fields.
    if (!JsonReader::isAbsent(map, "tokenDataFieldList"))
        response.tokenDataFieldList = InputField::fromMaps(map.at("tokenDataFieldList"));
    response._readSuccess(map);
    return response;
}

QString GetTokenDataFieldsResponse::toString() const
{
    const auto fieldsText = [](const InputFieldList &fields) {
        return LogTextForm::list(fields, [](const std::shared_ptr<InputField> &f) { return f->toString(); });
    };
    return LogTextForm()
        .add("success", LogTextForm::boolean(success))
        .add("error", LogTextForm::optional(error, [](const ResponseError &e) { return e.toString(); }))
        .add("tokenDataFieldList", LogTextForm::optional(tokenDataFieldList, fieldsText))
        .toString();
}
