// Small text helpers of the stand-in engine: Base64, percent escapes, random identifiers, Argon2id.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tarvossa::sim {

// Standard alphabet with padding, or the URL-safe alphabet without padding.
std::string base64Encode(std::string_view bytes, bool urlSafe = false);
// Accepts both alphabets, missing padding, blanks as '+' (a query decoded as a form) and line breaks.
std::optional<std::string> base64Decode(std::string_view text);
// Undoes %XX escapes; returns nullopt for a broken escape.
std::optional<std::string> percentDecode(std::string_view text);

// Initialises libsodium once per process (the functions below call it). Throws std::runtime_error
// when it cannot be initialised.
void ensureSodium();

// Random bytes as upper-case hexadecimal (2 characters per byte) or as decimal digits.
std::string randomHex(std::size_t bytes);
std::string randomDigits(std::size_t count);

// Argon2id (libsodium's crypto_pwhash_str with ALG_ARGON2ID13). Throws std::runtime_error when
// libsodium cannot hash (out of memory).
std::string hashSecret(std::string_view secret);
bool verifySecret(const std::string &hash, std::string_view secret);
// Constant-time comparison of two texts.
bool equalSecrets(std::string_view a, std::string_view b);

// Milliseconds since the Unix epoch (wall clock) and microseconds of CLOCK_MONOTONIC.
std::int64_t nowMillis();
std::int64_t monotonicMicros();
// UTC time as 2024-05-01T12:00:00.123Z.
std::string isoTime(std::int64_t millis);

bool isDecimal(std::string_view text);
// The value of a hexadecimal digit of either case; -1 for any other character.
inline int hexDigitValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

} // namespace tarvossa::sim
