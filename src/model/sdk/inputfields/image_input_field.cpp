#include "model/sdk/inputfields/image_input_field.h"

#include "model/sdk/json_reader.h"
#include "utils/helpers/kyv_logger.h"

namespace {

const KyvLogger &logger()
{
    static const KyvLogger l = KyvLogger::getLogger(QStringLiteral("ImageInputField"));
    return l;
}

bool isBase64Character(char32_t c)
{
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') || c == u'+' ||
           c == u'/';
}

int hexValue(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    return -1;
}

} // namespace

std::optional<QByteArray> ImageInputField::decodeBase64(const QString &text, QString *error)
{
    const auto fail = [error](const QString &message) -> std::optional<QByteArray> {
        if (error)
            *error = message;
        return std::nullopt;
    };

    QByteArray normalized;
    normalized.reserve(text.size());
    qsizetype padding = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        char16_t c = text.at(i).unicode();
        if (c == u'%') {
            const int high = i + 2 < text.size() ? hexValue(text.at(i + 1)) : -1;
            const int low = i + 2 < text.size() ? hexValue(text.at(i + 2)) : -1;
            if (high < 0 || low < 0)
                return fail(QStringLiteral("Invalid percent-escape at position ") + QString::number(i));
            c = static_cast<char16_t>(high * 16 + low);
            if (!isBase64Character(c) && c != u'=' && c != u'-' && c != u'_')
                return fail(QStringLiteral("Invalid percent-escape at position ") + QString::number(i));
            i += 2;
        }
        if (c == u'-')
            c = u'+';
        else if (c == u'_')
            c = u'/';
        if (c == u'=') {
            ++padding;
        } else if (!isBase64Character(c)) {
            return fail(QStringLiteral("Invalid character at position ") + QString::number(i));
        } else if (padding > 0) {
            return fail(QStringLiteral("Invalid character after padding at position ") + QString::number(i));
        }
        normalized.append(static_cast<char>(c));
    }

    if (padding > 2)
        return fail(QStringLiteral("Invalid base64 padding"));
    if (padding > 0 && normalized.size() % 4 != 0)
        return fail(QStringLiteral("Invalid base64 padding, padded length must be multiple of four"));
    if (normalized.size() % 4 == 1)
        return fail(QStringLiteral("Invalid base64 length"));
    while (normalized.size() % 4 != 0)
        normalized.append('=');

    const QByteArray::FromBase64Result result =
        QByteArray::fromBase64Encoding(normalized, QByteArray::AbortOnBase64DecodingErrors);
    if (!result)
        return fail(QStringLiteral("Invalid base64 data"));
    return result.decoded;
}

std::shared_ptr<ImageInputField> ImageInputField::fromMap(const Json &item)
{
    auto field = std::make_shared<ImageInputField>();
    field->type = JsonReader::requiredString(item, "type");
    field->name = JsonReader::optionalString(item, "name");
    field->label = JsonReader::optionalString(item, "label");
    field->value = JsonReader::optionalString(item, "value");
    field->readOnly = JsonReader::optionalBool(item, "readOnly");
    field->tooltip = JsonReader::optionalString(item, "tooltip");
    if (field->value) {
        QString error;
        field->imageBytes = decodeBase64(*field->value, &error);
        if (!field->imageBytes)
            logger().error(QStringLiteral("Unable to decode image data field value: ") + error);
    }
    return field;
}

InputField::Json ImageInputField::toMap() const
{
    Json map = Json::object();
    map["type"] = toJson(type);
    putIfSet(map, "name", name);
    putIfSet(map, "label", label);
    putIfSet(map, "value", value);
    putIfSet(map, "readOnly", readOnly);
    putIfSet(map, "tooltip", tooltip);
    return map;
}
