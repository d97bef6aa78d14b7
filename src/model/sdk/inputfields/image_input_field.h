#pragma once

#include "model/sdk/inputfields/input_field.h"

#include <QByteArray>

// A picture ("_image_"); the value is the picture's bytes in base64.
class ImageInputField : public InputField
{
public:
    static constexpr auto typeName = "_image_";

    ImageInputField() : InputField(QString::fromLatin1(typeName)) {}
    // Reads the item and decodes the picture; a value that is not base64 leaves imageBytes absent.
    static std::shared_ptr<ImageInputField> fromMap(const Json &item);

    std::optional<QString> name;
    std::optional<QString> label;
    std::optional<QString> value;
    std::optional<bool> readOnly;
    std::optional<QString> tooltip;
    // Decoded from value when the field is read; never written.
    std::optional<QByteArray> imageBytes;

    InputFieldKind kind() const override { return InputFieldKind::Image; }
    std::shared_ptr<InputField> clone() const override { return std::make_shared<ImageInputField>(*this); }
    std::optional<QString> getName() const override { return name; }
    std::optional<QString> getValue() const override { return value; }

    // Decodes base64 after normalising it: "-" and "_" stand for "+" and "/", percent-escapes are undone and
    // missing "=" padding is added. On failure gives nothing and sets `error` to a description that holds
    // no part of the text.
    static std::optional<QByteArray> decodeBase64(const QString &text, QString *error = nullptr);

protected:
    void visitMembers(MemberVisitor &visitor) override;
};
