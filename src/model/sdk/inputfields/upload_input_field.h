#pragma once

#include "model/sdk/inputfields/input_field.h"

// A file or photo to attach ("upload"). The upload widget sets the value to the JSON text
// {"contentType": extension, "value": the file's bytes in base64}; empty means nothing is attached.
class UploadInputField : public InputField
{
public:
    static constexpr auto typeName = "upload";

    UploadInputField() : InputField(QString::fromLatin1(typeName)) {}
    // An item's "value" is never read.
    static std::shared_ptr<UploadInputField> fromMap(const Json &item);

    std::optional<QString> name;
    QString label;
    std::optional<bool> optional;
    std::optional<QString> value;

    bool isOptional() const { return optional.value_or(true); }

    InputFieldKind kind() const override { return InputFieldKind::Upload; }
    std::shared_ptr<InputField> clone() const override { return std::make_shared<UploadInputField>(*this); }
    // "optional" is never written; "value" is written, never read.
    Json toMap() const override;
    std::optional<QString> getName() const override { return name; }
    std::optional<QString> getValue() const override { return value; }
    // Optional, or something is attached.
    bool isConfirmable() const override { return isOptional() || (value && !value->isEmpty()); }

protected:
    void visitMembers(MemberVisitor &visitor) override;
};
