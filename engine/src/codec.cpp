/*
 * Converts between raw bytes and the text forms the engine exchanges (Base64, percent escapes,
 * hexadecimal, UTC timestamps) and wraps libsodium for random identifiers, secret hashing and
 * secret comparison. The decoders return nullopt for malformed text instead of throwing, so the
 * caller picks the error. The functions that use libsodium call ensureSodium first, so their
 * callers need not initialise the library. Apart from that one-time initialisation, nothing here
 * keeps state between calls.
 */
#include "codec.h"

#include <sodium.h>

#include <array>
#include <chrono>
#include <ctime>
#include <stdexcept>

namespace tarvossa::sim {
namespace {

constexpr std::string_view kStandard = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr std::string_view kUrlSafe = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

// Argon2id cost: two passes over 8 MiB. Cheap enough for tests under sanitizers, and the hashes
// carry their parameters, so raising them later keeps old hashes readable.
constexpr unsigned long long kOpsLimit = 2;
constexpr std::size_t kMemLimit = 8U * 1024U * 1024U;

// Gives the 6-bit value of a character from either alphabet: 'b' is 1 + 26 = 27, '9' is 9 + 52 =
// 61. The result -1 tells base64Decode to reject the whole text.
int sextet(char c)
{
    if (c >= 'A' && c <= 'Z')
        return c - 'A';
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 26;
    if (c >= '0' && c <= '9')
        return c - '0' + 52;
    if (c == '+' || c == '-' || c == ' ')
        return 62;
    if (c == '/' || c == '_')
        return 63;
    return -1;
}

} // namespace

void ensureSodium()
{
    // The static local runs sodium_init once, even with several threads arriving together. Its
    // result is kept, so after a failure each later call throws as well. A positive result means
    // the library was already initialised, which is no failure.
    static const int ready = sodium_init();
    if (ready < 0)
        throw std::runtime_error("libsodium could not be initialised");
}

std::string base64Encode(std::string_view bytes, bool urlSafe)
{
    const std::string_view alphabet = urlSafe ? kUrlSafe : kStandard;
    const std::size_t whole = bytes.size() / 3;
    const std::size_t rest = bytes.size() % 3;
    // The length is fixed before writing: 4 characters per whole triple, then a padded group of 4,
    // or rest + 1 characters without padding. Five bytes are one triple and a rest of 2, which
    // gives 8 characters, or 7 in the URL-safe form.
    std::string out(whole * 4 + (rest == 0 ? 0 : urlSafe ? rest + 1 : 4), '\0');
    const auto *in = reinterpret_cast<const unsigned char *>(bytes.data());
    char *o = out.data();
    for (std::size_t i = 0; i < whole; ++i, in += 3, o += 4) {
        const unsigned n = (unsigned{in[0]} << 16) | (unsigned{in[1]} << 8) | unsigned{in[2]};
        o[0] = alphabet[(n >> 18) & 63];
        o[1] = alphabet[(n >> 12) & 63];
        o[2] = alphabet[(n >> 6) & 63];
        o[3] = alphabet[n & 63];
    }
    if (rest > 0) {
        // The loop has moved in and o past the whole triples, so both now point at the tail.
        // Absent bytes count as zero bits: the single byte 0x41 splits into 16 and 16 and gives
        // "QQ==".
        const unsigned n = (unsigned{in[0]} << 16) | (rest == 2 ? unsigned{in[1]} << 8 : 0U);
        o[0] = alphabet[(n >> 18) & 63];
        o[1] = alphabet[(n >> 12) & 63];
        if (rest == 2)
            o[2] = alphabet[(n >> 6) & 63];
        else if (!urlSafe)
            o[2] = '=';
        if (!urlSafe)
            o[3] = '=';
    }
    return out;
}

std::optional<std::string> base64Decode(std::string_view text)
{
    std::string out;
    out.reserve(text.size() * 3 / 4);
    unsigned buffer = 0;
    int bits = 0;
    bool padding = false;
    for (const char c : text) {
        if (c == '\n' || c == '\r' || c == '\t')
            continue;
        if (c == '=') {
            padding = true;
            continue;
        }
        if (padding)
            return std::nullopt; // data after padding
        const int v = sextet(c);
        if (v < 0)
            return std::nullopt;
        // Bits already written out drift off the top of the unsigned buffer. The variable bits
        // counts the low ones still waiting, so a byte is emitted once 8 have gathered.
        buffer = (buffer << 6) | static_cast<unsigned>(v);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out += static_cast<char>((buffer >> bits) & 0xFFU);
        }
    }
    if (bits >= 6) // a single sextet left over cannot be a byte
        return std::nullopt;
    return out;
}

std::optional<std::string> percentDecode(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out += text[i];
            continue;
        }
        // Two characters must follow the sign: "%4" has size 2, and 0 + 2 >= 2 rejects it.
        if (i + 2 >= text.size())
            return std::nullopt;
        const int hi = hexDigitValue(text[i + 1]);
        const int lo = hexDigitValue(text[i + 2]);
        if (hi < 0 || lo < 0)
            return std::nullopt;
        out += static_cast<char>(hi * 16 + lo);
        i += 2;
    }
    return out;
}

std::string randomHex(std::size_t bytes)
{
    ensureSodium();
    std::string raw(bytes, '\0');
    randombytes_buf(raw.data(), raw.size());
    static constexpr std::string_view digits = "0123456789ABCDEF";
    std::string out;
    out.reserve(bytes * 2);
    for (const char c : raw) {
        // A plain char may be negative, and a negative value would index outside the digits.
        const auto b = static_cast<unsigned char>(c);
        out += digits[b >> 4];
        out += digits[b & 15];
    }
    return out;
}

std::string randomDigits(std::size_t count)
{
    ensureSodium();
    std::string out;
    // randombytes_uniform spreads its results evenly over 0 to 9, which a random byte modulo 10
    // would not.
    for (std::size_t i = 0; i < count; ++i)
        out += static_cast<char>('0' + randombytes_uniform(10));
    return out;
}

std::string hashSecret(std::string_view secret)
{
    ensureSodium();
    std::array<char, crypto_pwhash_STRBYTES> out{};
    if (crypto_pwhash_str_alg(out.data(), secret.data(), secret.size(), kOpsLimit, kMemLimit,
                              crypto_pwhash_ALG_ARGON2ID13) != 0)
        throw std::runtime_error("Argon2id hashing failed (out of memory)");
    // libsodium ends the text with a zero byte, where this copy stops. The text holds a fresh
    // salt, so hashing one secret twice gives different texts; compare with verifySecret, not with
    // ==.
    return std::string(out.data());
}

bool verifySecret(const std::string &hash, std::string_view secret)
{
    ensureSodium();
    if (hash.empty())
        return false;
    return crypto_pwhash_str_verify(hash.c_str(), secret.data(), secret.size()) == 0;
}

bool equalSecrets(std::string_view a, std::string_view b)
{
    ensureSodium();
    // sodium_memcmp takes a single length for both texts, so unequal lengths are settled
    // beforehand.
    if (a.size() != b.size())
        return false;
    return a.empty() || sodium_memcmp(a.data(), b.data(), a.size()) == 0;
}

std::int64_t nowMillis()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

std::int64_t monotonicMicros()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<std::int64_t>(ts.tv_sec) * 1000000 + ts.tv_nsec / 1000;
}

std::string isoTime(std::int64_t millis)
{
    const std::time_t seconds = static_cast<std::time_t>(millis / 1000);
    std::tm tm{};
    gmtime_r(&seconds, &tm);
    std::string out;
    const int year = tm.tm_year + 1900;
    // The two-digit writer covers a four-digit year as two halves, 2024 as 20 and 24.
    if (year >= 1000 && year <= 9999) {
        // By hand: strftime looks at the time zone files on every call, for a text in UTC.
        out.reserve(24);
        auto two = [&out](int value) {
            out += static_cast<char>('0' + value / 10);
            out += static_cast<char>('0' + value % 10);
        };
        two(year / 100);
        two(year % 100);
        out += '-';
        two(tm.tm_mon + 1);
        out += '-';
        two(tm.tm_mday);
        out += 'T';
        two(tm.tm_hour);
        out += ':';
        two(tm.tm_min);
        out += ':';
        two(tm.tm_sec);
    } else {
        std::array<char, 40> buffer{};
        const std::size_t n = std::strftime(buffer.data(), buffer.size(), "%Y-%m-%dT%H:%M:%S", &tm);
        out.assign(buffer.data(), n);
    }
    const auto ms = static_cast<int>(millis % 1000);
    out += '.';
    out += static_cast<char>('0' + ms / 100);
    out += static_cast<char>('0' + ms / 10 % 10);
    out += static_cast<char>('0' + ms % 10);
    out += 'Z';
    return out;
}

bool isDecimal(std::string_view text)
{
    // Empty text is no number, and a sign is refused too; callers that allow one strip it first.
    if (text.empty())
        return false;
    for (const char c : text)
        if (c < '0' || c > '9')
            return false;
    return true;
}

} // namespace tarvossa::sim
