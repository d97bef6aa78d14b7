#include "base/base64.h"

using namespace Qt::StringLiterals;

namespace {
bool isStandardCharacter(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/';
}
} // namespace

std::optional<QByteArray> Base64::decode(QByteArrayView text, QString *error)
{
    const auto fail = [error](const QString &message) -> std::optional<QByteArray> {
        if (error)
            *error = message;
        return std::nullopt;
    };

    // Qt's decoder reads one alphabet at a time and wants the padding: the text is copied once, its URL-safe
    // characters are turned into the standard ones in place, and the padding is completed, after the checks
    // it leaves to its caller.
    QByteArray standard(text.data(), text.size());
    char *const characters = standard.data();
    qsizetype padding = 0;
    for (qsizetype i = 0; i < standard.size(); ++i) {
        char &c = characters[i];
        if (c == '-')
            c = '+';
        else if (c == '_')
            c = '/';
        if (c == '=')
            ++padding;
        else if (!isStandardCharacter(c))
            return fail(u"Invalid character at position "_s + QString::number(i));
        else if (padding > 0)
            return fail(u"Invalid character after padding at position "_s + QString::number(i));
    }
    if (padding > 2)
        return fail(u"Invalid base64 padding"_s);
    if (padding > 0 && standard.size() % 4 != 0)
        return fail(u"Invalid base64 padding, padded length must be multiple of four"_s);
    if (standard.size() % 4 == 1)
        return fail(u"Invalid base64 length"_s);
    while (standard.size() % 4 != 0)
        standard.append('=');

    QByteArray::FromBase64Result result =
        QByteArray::fromBase64Encoding(std::move(standard), QByteArray::AbortOnBase64DecodingErrors);
    if (!result)
        return fail(u"Invalid base64 data"_s);
    return std::move(result.decoded);
}
