#pragma once

#include <QString>

#include <cstdint>

// Matches a data field's validation pattern the way the service writes it: ECMAScript syntax, case-sensitive,
// single-line, "." not matching line ends, and the pattern found anywhere in the value unless it anchors
// itself.
//
// Patterns come from outside, so every match runs under fixed limits (match steps, backtracking depth and
// heap, and a bounded JIT stack): a hostile pattern or a very long value ends with LimitReached instead of
// hanging or exhausting the stack.
class ValidationPatternMatcher
{
public:
    enum class Outcome
    {
        Match,
        NoMatch,
        InvalidPattern,
        LimitReached
    };

    static constexpr std::uint32_t matchLimit = 1'000'000;
    static constexpr std::uint32_t depthLimit = 10'000;
    static constexpr std::uint32_t heapLimitKiB = 16 * 1024;
    static constexpr std::size_t jitStackStartBytes = 32 * 1024;
    static constexpr std::size_t jitStackMaxBytes = 512 * 1024;
    static constexpr std::size_t maxPatternLength = 16 * 1024;
    // Back references make a match cost grow with the square of the value's length, which no step limit
    // bounds; longer values are not matched at all.
    static constexpr qsizetype maxValueLength = 32 * 1024;

    // Only Outcome::Match counts as matching; an invalid pattern or a reached limit is logged as a warning
    // (with the pattern's error, never the value) unless `logInconclusive` is false.
    static bool matches(const QString &value, const QString &pattern, bool logInconclusive = true);
    static Outcome match(const QString &value, const QString &pattern, bool logInconclusive = true);
};
