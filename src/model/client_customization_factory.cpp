#include "model/client_customization_factory.h"

#include "base/base64.h"
#include "model/exceptions/invalid_client_customization_exception.h"
#include "model/sdk/json_reader.h"

#include <QHash>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <stdexcept>

using namespace Qt::StringLiterals;

namespace {

const QString kBaseColor = u"lumex.baseColor"_s;
const QString kBaseColorDark = u"lumex.baseColorDark"_s;
const QString kVerticalBackground = u"lumex.verticalBackground"_s;
const QString kHorizontalBackground = u"lumex.horizontalBackground"_s;
const QString kVerticalBackgroundDark = u"lumex.verticalBackgroundDark"_s;
const QString kHorizontalBackgroundDark = u"lumex.horizontalBackgroundDark"_s;

// Values can be long pictures; the message keeps only their start.
constexpr qsizetype shownInMessages = 40;

std::string describe(const QString &what, const QString &value)
{
    const QString head = value.size() > shownInMessages ? value.left(shownInMessages) + u"..."_s : value;
    return (what + u": \""_s + head + u'"').toStdString();
}

std::string describe(const QString &what, QByteArrayView value)
{
    return describe(what, value.size() > shownInMessages
                              ? QString::fromUtf8(value.first(shownInMessages)) + u"..."_s
                              : QString::fromUtf8(value));
}

bool isAscii(QByteArrayView bytes)
{
    return std::all_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<uchar>(c) < 0x80; });
}

// The white space QString::trimmed removes that ASCII has.
bool isAsciiSpace(char c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

QByteArrayView trimmedAscii(QByteArrayView bytes)
{
    while (!bytes.isEmpty() && isAsciiSpace(bytes.front()))
        bytes = bytes.sliced(1);
    while (!bytes.isEmpty() && isAsciiSpace(bytes.back()))
        bytes.chop(1);
    return bytes;
}

// A value as text: UTF-8, trimmed like every value (non-ASCII white space included).
QString textOf(QByteArrayView value)
{
    return QString::fromUtf8(value).trimmed();
}

// The decoded lines, "key = value", as views into `text`: lines end at every CR and every LF; a line counts
// when " = " occurs in it exactly once; keys and values are trimmed; a later key replaces an earlier one.
// The lines carry pictures, so they are cut out as views rather than copied.
QHash<QString, QByteArrayView> parseLines(QByteArrayView text)
{
    QHash<QString, QByteArrayView> values;
    qsizetype lineStart = 0;
    while (lineStart <= text.size()) {
        qsizetype lineEnd = lineStart;
        while (lineEnd < text.size() && text[lineEnd] != '\r' && text[lineEnd] != '\n')
            ++lineEnd;
        const QByteArrayView line = text.sliced(lineStart, lineEnd - lineStart);
        const qsizetype separator = line.indexOf(QByteArrayView(" = "));
        if (separator >= 0 && line.indexOf(QByteArrayView(" = "), separator + 3) < 0)
            values.insert(textOf(line.first(separator)), trimmedAscii(line.sliced(separator + 3)));
        lineStart = lineEnd + 1;
    }
    return values;
}

class Reader
{
public:
    // `values` are views into text that outlives the reader.
    explicit Reader(QHash<QString, QByteArrayView> values) : _values(std::move(values)) {}

    // The required key's value as it stands in the text; raises when the key is missing or its value is
    // empty once trimmed. Values are stored trimmed of ASCII blanks, so only one with other bytes needs
    // trimming as text to tell.
    QByteArrayView present(const QString &key) const
    {
        const auto it = _values.constFind(key);
        if (it == _values.cend())
            throw InvalidClientCustomizationException(std::nullopt,
                                                      u"Property "_s + key + u" must be set but is null!"_s);
        if (it->isEmpty() || (!isAscii(*it) && textOf(*it).isEmpty()))
            throw InvalidClientCustomizationException(std::nullopt,
                                                      u"Property "_s + key + u" must be set but is empty!"_s);
        return *it;
    }

    QString required(const QString &key) const { return textOf(present(key)); }

    QByteArray requiredPicture(const QString &key) const { return _decodePicture(present(key)); }

    std::optional<QString> text(const QString &key) const
    {
        const auto it = _values.constFind(key);
        return it == _values.cend() ? std::nullopt : std::optional<QString>(textOf(*it));
    }

    std::optional<QColor> color(const QString &key) const
    {
        const auto value = text(key);
        return value ? std::optional<QColor>(ClientCustomizationFactory::parseColor(*value)) : std::nullopt;
    }

    std::optional<QByteArray> picture(const QString &key) const
    {
        const auto it = _values.constFind(key);
        return it == _values.cend() ? std::nullopt : std::optional<QByteArray>(_decodePicture(*it));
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
    // Base64 is ASCII: the bytes are decoded as they are; anything else is trimmed as text first, and fails
    // there.
    static QByteArray _decodePicture(QByteArrayView value)
    {
        return isAscii(value) ? ClientCustomizationFactory::decodeBase64(value)
                              : ClientCustomizationFactory::decodeBase64(textOf(value));
    }

    QHash<QString, QByteArrayView> _values;
};

} // namespace

ClientCustomization ClientCustomizationFactory::fromServerConfig(const Json &serverConfig)
{
    if (!serverConfig.is_object())
        JsonReader::throwTypeError("The service's server configuration is not an object");
    const std::string_view encoded = JsonReader::requiredUtf8(serverConfig, "clientCustomization");
    const QByteArray text =
        decodeBase64(QByteArrayView(encoded.data(), static_cast<qsizetype>(encoded.size())));
    if (!QByteArrayView(text).isValidUtf8())
        throw std::invalid_argument("Client customization is not valid UTF-8");
    const Reader reader(parseLines(text));

    // Validated in this order, so the first missing one is named.
    reader.present(kBaseColor);
    reader.present(kVerticalBackground);
    reader.present(kHorizontalBackground);

    ClientCustomization::Fields fields;
    fields.baseColor = parseColor(reader.required(kBaseColor));
    fields.verticalBackground = reader.requiredPicture(kVerticalBackground);
    fields.horizontalBackground = reader.requiredPicture(kHorizontalBackground);
    // A service may give a colour of its own for dark pages; otherwise the base colour serves both.
    fields.baseColorDark =
        reader.text(kBaseColorDark) ? reader.color(kBaseColorDark) : reader.color(kBaseColor);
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
    // Characters beyond Latin-1 become '?', which is no Base64 character either.
    return decodeBase64(QByteArrayView(text.toLatin1()));
}

QByteArray ClientCustomizationFactory::decodeBase64(QByteArrayView text)
{
    QString error;
    std::optional<QByteArray> bytes = Base64::decode(text, &error);
    if (!bytes)
        throw std::invalid_argument(describe(u"Invalid Base64 text ("_s + error + u')', text));
    return std::move(*bytes);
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
