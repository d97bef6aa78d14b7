#pragma once

#include "model/sdk/inputfields/input_field.h"
#include "model/sdk/sdk_response.h"

// The answer of getTokenDataFields: the inputs the engine asks for a token.
class GetTokenDataFieldsResponse : public SdkResponse
{
public:
    std::optional<InputFieldList> tokenDataFieldList;

    static GetTokenDataFieldsResponse fromString(const QString &text);
    // Each field in its own text form, which masks values.
    QString toString() const;
};
