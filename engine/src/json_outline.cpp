#include "json_outline.h"

#include "codec.h"

#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <unordered_set>
#include <utility>

namespace tarvossa::sim {
namespace {

constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
constexpr std::uint64_t kHighBits = 0x8080808080808080ULL;

// Whether any of the eight bytes is zero (exact as a yes/no answer).
constexpr std::uint64_t anyZeroByte(std::uint64_t word)
{
    return (word - kOnes) & ~word & kHighBits;
}

// Whether all eight bytes are plain: printable ASCII (0x20 to 0x7E) other than the quote and the
// backslash. A byte below 0x20 shows as a borrow into the high bit of a byte that had none.
constexpr bool plainWord(std::uint64_t word)
{
    const std::uint64_t special = (word & kHighBits) | ((word - kOnes * 0x20) & ~word & kHighBits) |
                                  anyZeroByte(word ^ (kOnes * '"')) | anyZeroByte(word ^ (kOnes * '\\')) |
                                  anyZeroByte(word ^ (kOnes * 0x7F));
    return special == 0;
}

constexpr bool plainByte(unsigned char c)
{
    return c >= 0x20 && c < 0x7F && c != '"' && c != '\\';
}

constexpr bool isDigit(unsigned char c)
{
    return c >= '0' && c <= '9';
}

void appendUtf8(std::string &out, std::uint32_t codePoint)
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

class Scanner
{
public:
    explicit Scanner(std::string_view text) : _p(text.data()), _end(text.data() + text.size()) {}

    JsonOutline run()
    {
        JsonOutline outline;
        if (!scan())
            return outline;
        outline.valid = true;
        outline.object = _object;
        outline.serverMembers = std::move(_server);
        return outline;
    }

private:
    // The byte at the read position; 0 at the end of the text.
    unsigned char peek() const { return _p < _end ? static_cast<unsigned char>(*_p) : 0; }
    unsigned char at(std::ptrdiff_t offset) const
    {
        return _end - _p > offset ? static_cast<unsigned char>(_p[offset]) : 0;
    }

    bool scan();
    void skipBlanks();
    bool member();
    void close();
    bool scalar(unsigned char first);
    bool literal(std::string_view word);
    bool number();
    bool string(std::string *text);
    bool escape(std::string *text);
    int hex4();
    bool utf8Sequence();

    const char *_p;
    const char *_end;
    // The containers around the read position, outermost first: '{' or '['.
    std::vector<char> _open;
    bool _object = false;
    // The value being read belongs to the top-level member "server".
    bool _serverValue = false;
    // Reading the members of the top-level "server" object.
    bool _inServer = false;
    std::optional<std::vector<std::string>> _server;
    std::unordered_set<std::string> _serverNames;
    std::string _name;
};

// The grammar without recursion: _open holds the containers, so deep nesting costs heap, not stack.
bool Scanner::scan()
{
    // A byte order mark is skipped at the very start only, and only a whole one.
    if (peek() == 0xEF) {
        if (at(1) != 0xBB || at(2) != 0xBF)
            return false;
        _p += 3;
    }
    for (;;) {
        // A value.
        skipBlanks();
        const unsigned char c = peek();
        const bool serverValue = std::exchange(_serverValue, false);
        if (c == '{' || c == '[') {
            ++_p;
            if (_open.empty())
                _object = c == '{';
            if (serverValue) {
                if (c == '{') {
                    _server.emplace();
                    _serverNames.clear();
                    _inServer = true;
                } else {
                    _server.reset();
                }
            }
            _open.push_back(static_cast<char>(c));
            skipBlanks();
            if (peek() != (c == '{' ? '}' : ']')) {
                if (c == '{' && !member())
                    return false;
                continue;
            }
            ++_p;
            close();
        } else {
            if (serverValue)
                _server.reset();
            if (!scalar(c))
                return false;
        }
        // After a value: closing brackets, then a separator before the next value or the end of the text.
        for (;;) {
            skipBlanks();
            const unsigned char next = peek();
            if (_open.empty())
                return next == 0;
            const bool inObject = _open.back() == '{';
            if (next == ',') {
                ++_p;
                if (inObject && !member())
                    return false;
                break;
            }
            if (next != (inObject ? '}' : ']'))
                return false;
            ++_p;
            close();
        }
    }
}

void Scanner::skipBlanks()
{
    while (_p < _end && (*_p == ' ' || *_p == '\n' || *_p == '\r' || *_p == '\t'))
        ++_p;
}

// A member name and its colon; the names of the top level and of the "server" object are kept.
bool Scanner::member()
{
    skipBlanks();
    if (peek() != '"')
        return false;
    ++_p;
    const bool topLevel = _open.size() == 1;
    const bool serverMember = _inServer && _open.size() == 2;
    if (topLevel || serverMember) {
        _name.clear();
        if (!string(&_name))
            return false;
        if (serverMember && _serverNames.insert(_name).second)
            _server->push_back(_name);
    } else if (!string(nullptr)) {
        return false;
    }
    skipBlanks();
    if (peek() != ':')
        return false;
    ++_p;
    _serverValue = topLevel && _name == "server";
    return true;
}

void Scanner::close()
{
    _open.pop_back();
    if (_open.size() == 1)
        _inServer = false;
}

bool Scanner::scalar(unsigned char first)
{
    switch (first) {
    case '"':
        ++_p;
        return string(nullptr);
    case 't':
        return literal("true");
    case 'f':
        return literal("false");
    case 'n':
        return literal("null");
    default:
        return (first == '-' || isDigit(first)) && number();
    }
}

bool Scanner::literal(std::string_view word)
{
    if (static_cast<std::size_t>(_end - _p) < word.size() || std::memcmp(_p, word.data(), word.size()) != 0)
        return false;
    _p += word.size();
    return true;
}

// -?(0|[1-9][0-9]*)(\.[0-9]+)?([eE][+-]?[0-9]+)?, and rejected where the value rounds to an infinite
// double (json::parse reports a number overflow; integers beyond 64 bits are read as doubles).
bool Scanner::number()
{
    const char *start = _p;
    if (peek() == '-')
        ++_p;
    const char *integer = _p;
    if (peek() == '0') {
        ++_p;
    } else if (isDigit(peek())) {
        while (isDigit(peek()))
            ++_p;
    } else {
        return false;
    }
    const char *integerEnd = _p;
    const char *fraction = _p;
    const char *fractionEnd = _p;
    if (peek() == '.') {
        ++_p;
        fraction = _p;
        if (!isDigit(peek()))
            return false;
        while (isDigit(peek()))
            ++_p;
        fractionEnd = _p;
    }
    // The exponent saturates far beyond any double; digit counts are bounded by the text's size.
    constexpr std::int64_t kExponentCap = 1'000'000'000'000'000;
    std::int64_t exponent = 0;
    if (peek() == 'e' || peek() == 'E') {
        ++_p;
        bool negative = false;
        if (peek() == '+' || peek() == '-') {
            negative = peek() == '-';
            ++_p;
        }
        if (!isDigit(peek()))
            return false;
        while (isDigit(peek())) {
            if (exponent < kExponentCap)
                exponent = exponent * 10 + (peek() - '0');
            ++_p;
        }
        if (negative)
            exponent = -exponent;
    }

    // The power of ten of the first significant digit; below 10^308 every value is finite, from
    // 10^309 on every value overflows (the largest double is about 1.8e308).
    std::int64_t magnitude = 0;
    if (*integer != '0') {
        magnitude = (integerEnd - integer) - 1 + exponent;
    } else {
        const char *digit = fraction;
        while (digit < fractionEnd && *digit == '0')
            ++digit;
        if (digit == fractionEnd)
            return true; // zero
        magnitude = -(digit - fraction) - 1 + exponent;
    }
    if (magnitude < 308)
        return true;
    if (magnitude > 308)
        return false;
    double value = 0;
    return std::from_chars(start, _p, value).ec != std::errc::result_out_of_range;
}

// A string after its opening quote, up to and with its closing quote; with text, its unescaped content.
bool Scanner::string(std::string *text)
{
    const char *run = _p;
    for (;;) {
        _p += plainPrefix(std::string_view(_p, static_cast<std::size_t>(_end - _p)));
        const unsigned char c = peek();
        if (_p == _end || c < 0x20)
            return false; // unterminated, or a control character that must be escaped
        if (c == '"') {
            if (text)
                text->append(run, _p);
            ++_p;
            return true;
        }
        if (c == '\\') {
            if (text)
                text->append(run, _p);
            ++_p;
            if (!escape(text))
                return false;
            run = _p;
            continue;
        }
        if (c == 0x7F)
            ++_p; // allowed as it is
        else if (!utf8Sequence())
            return false;
    }
}

bool Scanner::escape(std::string *text)
{
    char plain = 0;
    switch (peek()) {
    case '"':
    case '\\':
    case '/':
        plain = *_p;
        break;
    case 'b':
        plain = '\b';
        break;
    case 'f':
        plain = '\f';
        break;
    case 'n':
        plain = '\n';
        break;
    case 'r':
        plain = '\r';
        break;
    case 't':
        plain = '\t';
        break;
    case 'u': {
        ++_p;
        int codePoint = hex4();
        if (codePoint < 0)
            return false;
        if (codePoint >= 0xD800 && codePoint <= 0xDBFF) {
            // A high surrogate must be followed by an escaped low one.
            if (at(0) != '\\' || at(1) != 'u')
                return false;
            _p += 2;
            const int low = hex4();
            if (low < 0xDC00 || low > 0xDFFF)
                return false;
            codePoint = 0x10000 + ((codePoint - 0xD800) << 10) + (low - 0xDC00);
        } else if (codePoint >= 0xDC00 && codePoint <= 0xDFFF) {
            return false;
        }
        if (text)
            appendUtf8(*text, static_cast<std::uint32_t>(codePoint));
        return true;
    }
    default:
        return false;
    }
    ++_p;
    if (text)
        *text += plain;
    return true;
}

// Four hexadecimal digits; -1 when they are not.
int Scanner::hex4()
{
    int value = 0;
    for (int i = 0; i < 4; ++i) {
        const int digit = hexDigitValue(static_cast<char>(at(i)));
        if (digit < 0)
            return -1;
        value = value * 16 + digit;
    }
    _p += 4;
    return value;
}

// One multi-byte UTF-8 character (RFC 3629: shortest form, no surrogates, at most U+10FFFF).
bool Scanner::utf8Sequence()
{
    const unsigned char lead = peek();
    int continuation = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        continuation = 1;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        continuation = 2;
        if (lead == 0xE0)
            low = 0xA0;
        else if (lead == 0xED)
            high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        continuation = 3;
        if (lead == 0xF0)
            low = 0x90;
        else if (lead == 0xF4)
            high = 0x8F;
    } else {
        return false;
    }
    const unsigned char second = at(1);
    if (second < low || second > high)
        return false;
    for (int i = 2; i <= continuation; ++i)
        if (at(i) < 0x80 || at(i) > 0xBF)
            return false;
    _p += continuation + 1;
    return true;
}

} // namespace

std::size_t plainPrefix(std::string_view text)
{
    const char *const begin = text.data();
    const char *const end = begin + text.size();
    const char *p = begin;
    for (std::uint64_t word = 0; end - p >= 8; p += 8) {
        std::memcpy(&word, p, sizeof word);
        if (!plainWord(word))
            break;
    }
    while (p < end && plainByte(static_cast<unsigned char>(*p)))
        ++p;
    return static_cast<std::size_t>(p - begin);
}

JsonOutline outlineJson(std::string_view text)
{
    return Scanner(text).run();
}

} // namespace tarvossa::sim
