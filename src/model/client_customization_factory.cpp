#include "model/client_customization_factory.h"

#include "model/exceptions/invalid_client_customization_exception.h"
#include "model/sdk/json_reader.h"

#include <QStringDecoder>

#include <algorithm>
#include <array>

#include <stdexcept>

using namespace Qt::StringLiterals;

namespace {

const QString kBaseColor = u"lumex.baseColor"_s;
const QString kVerticalBackground = u"lumex.verticalBackground"_s;
const QString kHorizontalBackground = u"lumex.horizontalBackground"_s;
const QString kVerticalBackgroundDark = u"lumex.verticalBackgroundDark"_s;
const QString kHorizontalBackgroundDark = u"lumex.horizontalBackgroundDark"_s;

std::string describe(const QString &what, const QString &value)
{
    // Values can be long pictures; the message keeps only their start.
    constexpr qsizetype shown = 40;
    const QString head = value.size() > shown ? value.left(shown) + u"..."_s : value;
    return (what + u": \""_s + head + u'"').toStdString();
}

QString decodeUtf8(const QByteArray &bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(bytes);
    if (decoder.hasError())
        throw std::invalid_argument("Client customization is not valid UTF-8");
    return text;
}

class Reader
{
public:
    explicit Reader(QHash<QString, QString> values) : _values(std::move(values)) {}

    const QString &required(const QString &key) const
    {
        const auto it = _values.constFind(key);
        if (it == _values.cend())
            throw InvalidClientCustomizationException(std::nullopt,
                                                      u"Property "_s + key + u" must be set but is null!"_s);
        if (it->isEmpty())
            throw InvalidClientCustomizationException(std::nullopt,
                                                      u"Property "_s + key + u" must be set but is empty!"_s);
        return *it;
    }

    std::optional<QString> text(const QString &key) const
    {
        const auto it = _values.constFind(key);
        return it == _values.cend() ? std::nullopt : std::optional<QString>(*it);
    }

    std::optional<QColor> color(const QString &key) const
    {
        const auto value = text(key);
        return value ? std::optional<QColor>(ClientCustomizationFactory::parseColor(*value)) : std::nullopt;
    }

    std::optional<QByteArray> picture(const QString &key) const
    {
        const auto value = text(key);
        return value ? std::optional<QByteArray>(ClientCustomizationFactory::decodeBase64(*value))
                     : std::nullopt;
    }

    std::optional<int> integer(const QString &key) const
    {
        const auto value = text(key);
        return value ? std::optional<int>(ClientCustomizationFactory::parseInt(*value)) : std::nullopt;
    }

    std::optional<bool> boolean(const QString &key) const
    {
        const auto value = text(key);
        return value ? std::optional<bool>(value->toLower() == u"true"_s) : std::nullopt;
    }

private:
    QHash<QString, QString> _values;
};

} // namespace

ClientCustomization ClientCustomizationFactory::fromServerConfig(const Json &serverConfig)
{
    if (!serverConfig.is_object())
        JsonReader::throwTypeError("The service's server configuration is not an object");
    const QString encoded = JsonReader::requiredString(serverConfig, "clientCustomization");
    const Reader reader(parseLines(decodeUtf8(decodeBase64(encoded))));

    // Validated in this order, so the first missing one is named.
    reader.required(kBaseColor);
    reader.required(kVerticalBackground);
    reader.required(kHorizontalBackground);

    ClientCustomization::Fields fields;
    fields.baseColor = parseColor(reader.required(kBaseColor));
    fields.verticalBackground = decodeBase64(reader.required(kVerticalBackground));
    fields.horizontalBackground = decodeBase64(reader.required(kHorizontalBackground));
    // There is no key of its own for the dark base colour.
    fields.baseColorDark = reader.color(kBaseColor);
    fields.verticalBackgroundDark = reader.picture(kVerticalBackgroundDark);
    fields.horizontalBackgroundDark = reader.picture(kHorizontalBackgroundDark);
    fields.newTokenOnRegister = reader.boolean(u"newTokenOnRegister"_s);
    fields.passwordMinimumLength = reader.integer(u"passwordMinimumLength"_s);
    fields.minAndroidVersion = reader.integer(u"minAndroidVersion"_s);
    fields.minIOSVersion = reader.text(u"minIOSVersion"_s);
    fields.supportText = reader.text(u"support.text"_s);
    fields.supportMail = reader.text(u"support.mail"_s);
    fields.supportHotline = reader.text(u"support.hotline"_s);
    fields.supportFaq = reader.text(u"support.faq"_s);
    fields.enforceScreenlock = reader.boolean(u"enforceScreenlock"_s);
    fields.enforceScreenlockAndroid = reader.boolean(u"enforceScreenlockAndroid"_s);
    fields.enforceScreenlockiOS = reader.boolean(u"enforceScreenlockiOS"_s);
    return ClientCustomization(std::move(fields));
}

QByteArray ClientCustomizationFactory::decodeBase64(const QString &text)
{
    // Both alphabets are accepted, also mixed; padding is optional but, when present, complete. The texts
    // carry pictures, so they are checked and decoded in one pass over a table.
    static constexpr std::array<qint8, 128> sextets = [] {
        std::array<qint8, 128> table{};
        table.fill(-1);
        for (int i = 0; i < 26; ++i) {
            table[static_cast<std::size_t>('A' + i)] = static_cast<qint8>(i);
            table[static_cast<std::size_t>('a' + i)] = static_cast<qint8>(26 + i);
        }
        for (int i = 0; i < 10; ++i)
            table[static_cast<std::size_t>('0' + i)] = static_cast<qint8>(52 + i);
        table['+'] = table['-'] = 62;
        table['/'] = table['_'] = 63;
        return table;
    }();

    const qsizetype size = text.size();
    const auto *in = reinterpret_cast<const char16_t *>(text.constData());
    qsizetype end = size;
    while (end > 0 && in[end - 1] == u'=')
        --end;
    const qsizetype padding = size - end;
    if (padding > 0 && (padding > 2 || size % 4 != 0)) {
        // Padding that is no padding (more characters follow it) is an invalid character.
        throw std::invalid_argument(describe(u"Invalid padding of Base64 text"_s, text));
    }
    const qsizetype remainder = end % 4;
    if (remainder == 1)
        throw std::invalid_argument(describe(u"Invalid length of Base64 text"_s, text));

    QByteArray bytes(end / 4 * 3 + (remainder == 0 ? 0 : remainder - 1), Qt::Uninitialized);
    char *out = bytes.data();
    quint32 buffer = 0;
    int bits = 0;
    for (qsizetype i = 0; i < end; ++i) {
        const char16_t c = in[i];
        const int sextet = c < 128 ? sextets[c] : -1;
        if (sextet < 0)
            throw std::invalid_argument(describe(u"Invalid character in Base64 text"_s, text));
        buffer = (buffer << 6) | static_cast<quint32>(sextet);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            *out++ = static_cast<char>((buffer >> bits) & 0xFF);
        }
    }
    return bytes;
}

QHash<QString, QString> ClientCustomizationFactory::parseLines(const QString &text)
{
    // Lines end at every CR and every LF; a line counts when " = " occurs in it exactly once. The lines carry
    // pictures, so they are cut out as views rather than split into lists of copies.
    QHash<QString, QString> values;
    const QStringView all(text);
    qsizetype lineStart = 0;
    while (lineStart <= all.size()) {
        qsizetype lineEnd = lineStart;
        while (lineEnd < all.size() && all[lineEnd] != u'\r' && all[lineEnd] != u'\n')
            ++lineEnd;
        const QStringView line = all.mid(lineStart, lineEnd - lineStart);
        const qsizetype separator = line.indexOf(u" = ");
        if (separator >= 0 && line.indexOf(u" = ", separator + 3) < 0)
            values.insert(line.left(separator).trimmed().toString(),
                          line.mid(separator + 3).trimmed().toString());
        lineStart = lineEnd + 1;
    }
    return values;
}

QColor ClientCustomizationFactory::parseColor(const QString &value)
{
    if (value.size() < 7)
        throw std::invalid_argument(describe(u"Colour too short"_s, value));
    uint rgb = 0;
    for (const QChar c : QStringView(value).mid(1, 6)) {
        const char16_t u = c.unicode();
        int digit = -1;
        if (u >= u'0' && u <= u'9')
            digit = u - u'0';
        else if (u >= u'a' && u <= u'f')
            digit = u - u'a' + 10;
        else if (u >= u'A' && u <= u'F')
            digit = u - u'A' + 10;
        if (digit < 0)
            throw std::invalid_argument(describe(u"Colour is not hexadecimal"_s, value));
        rgb = rgb * 16 + static_cast<uint>(digit);
    }
    return QColor::fromRgba(0xFF000000u | rgb);
}

int ClientCustomizationFactory::parseInt(const QString &value)
{
    // An optional sign and ASCII digits, nothing else (values arrive trimmed, one per line).
    const QStringView digits =
        QStringView(value).mid(!value.isEmpty() && (value[0] == u'+' || value[0] == u'-'));
    bool ok = !digits.isEmpty() &&
              std::all_of(digits.begin(), digits.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
    const int result = ok ? value.toInt(&ok, 10) : 0;
    if (!ok)
        throw std::invalid_argument(describe(u"Invalid integer"_s, value));
    return result;
}
