#include "model/sdk/inputfields/image_input_field.h"

#include "base/base64.h"
#include "base/kyv_logger.h"
#include "model/sdk/json_reader.h"

namespace {

const KyvLogger &logger()
{
    static const KyvLogger l = KyvLogger::getLogger(QStringLiteral("ImageInputField"));
    return l;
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
    // Percent-escapes are undone first; an escape must stand for a Base64 character or padding.
    QByteArray unescaped;
    // One byte is appended per character or per escape, so the result never outgrows the text.
    unescaped.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        char16_t c = text.at(i).unicode();
        if (c == u'%') {
            // Both digits must lie inside the text: an escape at position 0 needs a length of at
            // least 3. A digit that is missing or not hexadecimal becomes -1.
            const int high = i + 2 < text.size() ? hexValue(text.at(i + 1)) : -1;
            const int low = i + 2 < text.size() ? hexValue(text.at(i + 2)) : -1;
            // For "%2B" this is 2 * 16 + 11 = 43, the character '+'. With a -1 in it the result
            // means nothing, and the test of high and low below rejects it.
            c = static_cast<char16_t>(high * 16 + low);
            const bool base64 = (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') ||
                                (c >= u'0' && c <= u'9') || c == u'+' || c == u'/' || c == u'=' ||
                                c == u'-' || c == u'_';
            if (high < 0 || low < 0 || !base64) {
                if (error)
                    *error = QStringLiteral("Invalid percent-escape at position ") + QString::number(i);
                return std::nullopt;
            }
            // Moves to the second digit; the loop's own step then moves past it.
            i += 2;
        }
        // Characters beyond ASCII are no Base64 characters: the decoder names them by their position.
        unescaped.append(c < 0x80 ? static_cast<char>(c) : '\0');
    }
    return Base64::decode(unescaped, error);
}

std::shared_ptr<ImageInputField> ImageInputField::fromMap(const Json &item)
{
    std::shared_ptr<ImageInputField> field = readKind<ImageInputField>(item);
    if (field->value) {
        QString error;
        field->imageBytes = decodeBase64(*field->value, &error);
        if (!field->imageBytes)
            logger().error(QStringLiteral("Unable to decode image data field value: ") + error);
    }
    return field;
}

void ImageInputField::visitMembers(MemberVisitor &visitor)
{
    visitor.member("name", name);
    visitor.member("label", label);
    visitor.member("value", value);
    visitor.member("readOnly", readOnly);
    visitor.member("tooltip", tooltip);
}
