/*
 * Turns a JSON text into an ordered JSON value by recursive descent, with one cursor, _pos, moving
 * over _text. decode() prepares the text, then _parseValue picks a parser by the first character;
 * objects and arrays call it again one level deeper, up to _maxDepth. A parser starts with the
 * cursor on its token's first character and leaves it just past the last, and the callers skip the
 * whitespace between tokens. Syntax errors go through _fail, which throws, so a partly built value
 * is never returned.
 */
#include "model/sdk/json_decoder.h"

#include <array>
#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdlib>

using Json = JsonDecoder::Json;

namespace {

// Bytes that may be copied into a string as they are: printable ASCII other than the quote and the
// backslash. Everything else ends a run: the string's end, an escape, a control character (not allowed
// unescaped) or the lead byte of a multi-byte UTF-8 sequence (checked before it is copied).
constexpr std::array<bool, 256> plainBytes = [] {
    std::array<bool, 256> table{};
    // DEL (0x7F) counts as plain too, since JSON forbids only the control characters below 0x20.
    for (int c = 0x20; c < 0x80; ++c)
        table[static_cast<std::size_t>(c)] = c != '"' && c != '\\';
    return table;
}();

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Writes one to four UTF-8 bytes by the size of the code point: U+20AC becomes E2 82 AC.
// Surrogates are not checked here, so the caller must have combined or refused them.
void appendCodePoint(std::string &out, unsigned codePoint)
{
    if (codePoint < 0x80) {
        out += static_cast<char>(codePoint);
    } else if (codePoint < 0x800) {
        out += static_cast<char>(0xC0 | (codePoint >> 6));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    } else if (codePoint < 0x10000) {
        out += static_cast<char>(0xE0 | (codePoint >> 12));
        out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (codePoint >> 18));
        out += static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    }
}

} // namespace

Json JsonDecoder::decode(std::string_view text, int maxDepth)
{
    // As for the library, a zero byte ends the text (C strings): wherever it stands, the outcome is that of
    // the text cut there, since inside a token it leaves the token unfinished.
    if (const std::size_t end = text.find('\0'); end != std::string_view::npos)
        text = text.substr(0, end);
    JsonDecoder decoder(text, maxDepth);
    // A byte order mark is skipped; a text that starts like one must be one.
    if (!text.empty() && static_cast<unsigned char>(text[0]) == 0xEF) {
        // The size is tested first, so a text of one or two bytes is refused without reading past
        // its end.
        if (text.size() < 3 || static_cast<unsigned char>(text[1]) != 0xBB ||
            static_cast<unsigned char>(text[2]) != 0xBF)
            decoder._fail("invalid byte order mark");
        decoder._pos = 3;
    }
    Json result;
    decoder._skipWhitespace();
    // An empty or blank text fails here with "unexpected end of input" and does not become null.
    decoder._parseValue(result, 0);
    decoder._skipWhitespace();
    if (decoder._pos != text.size())
        decoder._fail("unexpected text after the value");
    return result;
}

void JsonDecoder::_skipWhitespace()
{
    while (_pos < _text.size()) {
        const char c = _text[_pos];
        if (c != ' ' && c != '\t' && c != '\n' && c != '\r')
            return;
        ++_pos;
    }
}

// Expects whitespace to be skipped already; depth is the number of containers around this value, 0
// for the outermost.
void JsonDecoder::_parseValue(Json &out, int depth)
{
    if (_pos >= _text.size())
        _fail("unexpected end of input");
    switch (_text[_pos]) {
    case '{':
        _parseObject(out, depth);
        return;
    case '[':
        _parseArray(out, depth);
        return;
    case '"':
        // The value must become a string first, as get_ref raises a type error on another type.
        // The text is then built in place, without a copy.
        out = std::string();
        _parseString(out.get_ref<std::string &>());
        return;
    case 't':
        _parseLiteral("true");
        out = true;
        return;
    case 'f':
        _parseLiteral("false");
        out = false;
        return;
    case 'n':
        _parseLiteral("null");
        out = nullptr;
        return;
    default:
        if (_text[_pos] == '-' || isDigit(_text[_pos])) {
            _parseNumber(out);
            return;
        }
        _fail("unexpected character");
    }
}

void JsonDecoder::_parseObject(Json &out, int depth)
{
    // With a limit of 2, "[[1]]" passes and "[[[1]]]" fails at the third bracket. Checking before
    // going deeper also bounds the call stack, which grows with each level.
    if (depth >= _maxDepth)
        _fail("JSON nesting deeper than " + std::to_string(_maxDepth));
    ++_pos;
    out = Json::object();
    _skipWhitespace();
    if (_pos < _text.size() && _text[_pos] == '}') {
        ++_pos;
        return;
    }
    // The empty object is already dealt with, so each pass must begin with a name; {"a":1,} fails
    // on its second pass.
    for (;;) {
        if (_pos >= _text.size() || _text[_pos] != '"')
            _fail("expected a member name");
        std::string key;
        _parseString(key);
        _skipWhitespace();
        if (_pos >= _text.size() || _text[_pos] != ':')
            _fail("expected ':'");
        ++_pos;
        _skipWhitespace();
        // A repeated name keeps its first place and takes the last value.
        Json &member = out[std::move(key)];
        // A repeated name finds its earlier value here, which is dropped before the new one is
        // read. The reference stays valid meanwhile, as nested parsing writes only inside member.
        member = nullptr;
        _parseValue(member, depth + 1);
        _skipWhitespace();
        if (_pos < _text.size() && _text[_pos] == ',') {
            ++_pos;
            _skipWhitespace();
            continue;
        }
        if (_pos < _text.size() && _text[_pos] == '}') {
            ++_pos;
            return;
        }
        _fail("expected ',' or '}'");
    }
}

void JsonDecoder::_parseArray(Json &out, int depth)
{
    if (depth >= _maxDepth)
        _fail("JSON nesting deeper than " + std::to_string(_maxDepth));
    ++_pos;
    out = Json::array();
    // Elements go straight into the array's storage; out must not be assigned again while this
    // reference is in use.
    Json::array_t &elements = out.get_ref<Json::array_t &>();
    _skipWhitespace();
    if (_pos < _text.size() && _text[_pos] == ']') {
        ++_pos;
        return;
    }
    for (;;) {
        // The reference to the new element serves for this one call only, since a later append may
        // move the elements. After a comma a value is required, so "[1,]" fails on the bracket.
        _parseValue(elements.emplace_back(), depth + 1);
        _skipWhitespace();
        if (_pos < _text.size() && _text[_pos] == ',') {
            ++_pos;
            _skipWhitespace();
            continue;
        }
        if (_pos < _text.size() && _text[_pos] == ']') {
            ++_pos;
            return;
        }
        _fail("expected ',' or ']'");
    }
}

void JsonDecoder::_parseString(std::string &out)
{
    ++_pos; // the opening quote
    const char *data = _text.data();
    const std::size_t size = _text.size();
    for (;;) {
        // Copies a whole run of plain bytes at once instead of one by one: for ab\ncd that is
        // "ab", then the escape, then "cd".
        const std::size_t runStart = _pos;
        while (_pos < size && plainBytes[static_cast<unsigned char>(data[_pos])])
            ++_pos;
        out.append(data + runStart, _pos - runStart);
        if (_pos >= size)
            _fail("unterminated string");
        const auto c = static_cast<unsigned char>(data[_pos]);
        if (c == '"') {
            ++_pos;
            return;
        }
        if (c < 0x20)
            _fail("control character in a string must be escaped");
        if (c >= 0x80) {
            _appendUtf8Sequence(out);
            continue;
        }
        // A backslash.
        ++_pos;
        if (_pos >= size)
            _fail("unterminated string");
        // The cursor moves past the escape letter here, so _readHex4 starts on the first digit
        // after the "u".
        switch (data[_pos++]) {
        case '"':
            out += '"';
            break;
        case '\\':
            out += '\\';
            break;
        case '/':
            out += '/';
            break;
        case 'b':
            out += '\b';
            break;
        case 'f':
            out += '\f';
            break;
        case 'n':
            out += '\n';
            break;
        case 'r':
            out += '\r';
            break;
        case 't':
            out += '\t';
            break;
        case 'u': {
            unsigned codePoint = _readHex4();
            if (codePoint >= 0xD800 && codePoint <= 0xDBFF) {
                // Both characters of the second escape must be there before either is read.
                if (_pos + 1 >= size || data[_pos] != '\\' || data[_pos + 1] != 'u')
                    _fail("a high surrogate must be followed by a low surrogate");
                _pos += 2;
                const unsigned low = _readHex4();
                if (low < 0xDC00 || low > 0xDFFF)
                    _fail("a high surrogate must be followed by a low surrogate");
                codePoint = 0x10000 + ((codePoint - 0xD800) << 10) + (low - 0xDC00);
            } else if (codePoint >= 0xDC00 && codePoint <= 0xDFFF) {
                _fail("a low surrogate must follow a high surrogate");
            }
            appendCodePoint(out, codePoint);
            break;
        }
        default:
            _fail("invalid escape");
        }
    }
}

unsigned JsonDecoder::_readHex4()
{
    // The subtraction cannot wrap, because the cursor never goes beyond the end of the text.
    if (_text.size() - _pos < 4)
        _fail("'\\u' must be followed by four hexadecimal digits");
    unsigned value = 0;
    for (int i = 0; i < 4; ++i) {
        const int digit = hexValue(_text[_pos++]);
        if (digit < 0)
            _fail("'\\u' must be followed by four hexadecimal digits");
        // Each digit shifts the earlier ones up by four bits: "00e9" gives 14 * 16 + 9 = 233.
        value = value * 16 + static_cast<unsigned>(digit);
    }
    return value;
}

void JsonDecoder::_appendUtf8Sequence(std::string &out)
{
    // Well-formed UTF-8 only: no overlong forms, no encoded surrogates, nothing above U+10FFFF.
    const auto byteAt = [this](std::size_t i) -> unsigned {
        // Zero lies outside every range tested below, so a sequence cut off by the end of the text
        // fails as an invalid byte and nothing is read out of bounds.
        return i < _text.size() ? static_cast<unsigned char>(_text[i]) : 0u;
    };
    const unsigned lead = byteAt(_pos);
    // The usual range of a second byte, narrowed below for four lead bytes. ED A0 80 would encode
    // the surrogate U+D800 and fails because A0 is above 9F.
    unsigned secondLow = 0x80;
    unsigned secondHigh = 0xBF;
    std::size_t length = 0;
    // C0 and C1 could only begin overlong forms of ASCII, and 80 to BF only continue a sequence,
    // so none of them may lead.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0)
            secondLow = 0xA0;
        else if (lead == 0xED)
            secondHigh = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0)
            secondLow = 0x90;
        else if (lead == 0xF4)
            secondHigh = 0x8F;
    } else {
        _fail("invalid UTF-8 byte");
    }
    const unsigned second = byteAt(_pos + 1);
    if (second < secondLow || second > secondHigh)
        _fail("invalid UTF-8 byte");
    for (std::size_t i = 2; i < length; ++i) {
        const unsigned next = byteAt(_pos + i);
        if (next < 0x80 || next > 0xBF)
            _fail("invalid UTF-8 byte");
    }
    out.append(_text.data() + _pos, length);
    _pos += length;
}

void JsonDecoder::_parseNumber(Json &out)
{
    const std::size_t start = _pos;
    const std::size_t size = _text.size();
    bool isFloat = false;
    if (_text[_pos] == '-')
        ++_pos;
    // A leading zero stands alone: in "01" the number ends after the 0, and the caller then
    // refuses the 1.
    if (_pos < size && _text[_pos] == '0') {
        ++_pos;
    } else if (_pos < size && isDigit(_text[_pos])) {
        while (_pos < size && isDigit(_text[_pos]))
            ++_pos;
    } else {
        _fail("invalid number");
    }
    if (_pos < size && _text[_pos] == '.') {
        // A point or an exponent decides the type, not the value: "1.0" and "1e2" are stored as
        // floating-point numbers.
        isFloat = true;
        ++_pos;
        if (_pos >= size || !isDigit(_text[_pos]))
            _fail("invalid number");
        while (_pos < size && isDigit(_text[_pos]))
            ++_pos;
    }
    if (_pos < size && (_text[_pos] == 'e' || _text[_pos] == 'E')) {
        isFloat = true;
        ++_pos;
        if (_pos < size && (_text[_pos] == '+' || _text[_pos] == '-'))
            ++_pos;
        if (_pos >= size || !isDigit(_text[_pos]))
            _fail("invalid number");
        while (_pos < size && isDigit(_text[_pos]))
            ++_pos;
    }
    const char *first = _text.data() + start;
    const char *last = _text.data() + _pos;
    if (!isFloat) {
        // Whole numbers that do not fit 64 bits are read as floating-point numbers.
        if (*first == '-') {
            // Negative numbers are stored as signed and the others as unsigned, which lets values
            // up to 18446744073709551615 stay exact. One more than that no longer fits and goes on
            // to strtod.
            std::int64_t value = 0;
            const auto [end, error] = std::from_chars(first, last, value);
            if (error == std::errc() && end == last) {
                out = value;
                return;
            }
        } else {
            std::uint64_t value = 0;
            const auto [end, error] = std::from_chars(first, last, value);
            if (error == std::errc() && end == last) {
                out = value;
                return;
            }
        }
    }
    // Read by the C library in the current locale, whose decimal separator replaces the point.
    std::string token(first, last);
    // Where the separator is a comma, "1.5" has to become "1,5", or strtod would stop at the point
    // and return 1.
    if (const char separator = *std::localeconv()->decimal_point; separator != '.') {
        for (char &c : token) {
            if (c == '.')
                c = separator;
        }
    }
    const double value = std::strtod(token.c_str(), nullptr);
    // "1e999" comes back as infinity, which JSON cannot express, so it is refused; a number too
    // close to zero to represent is not an error. The message quotes the text as received, not the
    // token with its separator replaced.
    if (!std::isfinite(value))
        throw Json::out_of_range::create(406, "number overflow parsing '" + std::string(first, last) + "'",
                                         nullptr);
    out = value;
}

void JsonDecoder::_parseLiteral(std::string_view word)
{
    // Near the end substr returns a shorter piece, so "tru" simply compares unequal. What follows
    // the word is left to the caller, which refuses "truex".
    if (_text.substr(_pos, word.size()) != word)
        _fail("invalid literal");
    _pos += word.size();
}

// Never returns, and the parsers rely on that by carrying on without a return after the call. The
// position reported is the cursor's, in bytes counted from 1, with a byte order mark included.
void JsonDecoder::_fail(const std::string &what) const
{
    throw Json::parse_error::create(101, _pos + 1, "syntax error while parsing value - " + what, nullptr);
}
