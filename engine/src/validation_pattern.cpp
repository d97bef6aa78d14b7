#include "validation_pattern.h"

#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>

namespace tarvossa::sim {
namespace {

// The client's limits.
constexpr std::uint32_t kMatchSteps = 1'000'000;
constexpr std::uint32_t kDepth = 10'000;
constexpr std::uint32_t kHeapKiB = 16 * 1024;
constexpr std::size_t kJitStackStartBytes = 32 * 1024;
constexpr std::size_t kJitStackMaxBytes = 512 * 1024;
constexpr std::size_t kPatternLength = 16 * 1024;
// In UTF-16 code units, as the client counts. Back references make a match cost grow with the square of
// the value's length, which no step limit bounds; longer values are not matched at all.
constexpr std::size_t kValueLength = 32 * 1024;

struct Pcre2Deleter
{
    void operator()(pcre2_code *p) const { pcre2_code_free(p); }
    void operator()(pcre2_compile_context *p) const { pcre2_compile_context_free(p); }
    void operator()(pcre2_match_context *p) const { pcre2_match_context_free(p); }
    void operator()(pcre2_match_data *p) const { pcre2_match_data_free(p); }
    void operator()(pcre2_jit_stack *p) const { pcre2_jit_stack_free(p); }
};

template <typename T>
std::unique_ptr<T, Pcre2Deleter> owned(T *p)
{
    if (!p)
        throw std::bad_alloc();
    return std::unique_ptr<T, Pcre2Deleter>(p);
}

// UTF-16 code units of a UTF-8 text: one per character, two for a character of four bytes.
std::size_t utf16Length(std::string_view text)
{
    std::size_t units = 0;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if ((byte & 0xC0U) != 0x80U)
            ++units;
        if (byte >= 0xF0U)
            ++units;
    }
    return units;
}

bool jitAvailable()
{
    static const bool available = [] {
        std::uint32_t jit = 0;
        return pcre2_config(PCRE2_CONFIG_JIT, &jit) >= 0 && jit == 1;
    }();
    return available;
}

} // namespace

PatternMatch matchPattern(std::string_view value, std::string_view pattern)
{
    if (utf16Length(value) > kValueLength)
        return PatternMatch::LimitReached;

    const auto compileContext = owned(pcre2_compile_context_create(nullptr));
    const auto matchContext = owned(pcre2_match_context_create(nullptr));
    pcre2_set_compile_extra_options(compileContext.get(), PCRE2_EXTRA_ALT_BSUX);
    pcre2_set_max_pattern_length(compileContext.get(), kPatternLength);
    pcre2_set_newline(compileContext.get(), PCRE2_NEWLINE_ANY);
    pcre2_set_match_limit(matchContext.get(), kMatchSteps);
    pcre2_set_depth_limit(matchContext.get(), kDepth);
    pcre2_set_heap_limit(matchContext.get(), kHeapKiB);

    // ECMAScript-like: \u and \x escapes as ECMAScript writes them, "[]" and "[^]" allowed, "$" only at the
    // very end, a back reference to an unset group matching the empty text. UTF mode reads the value by
    // characters and forbids \C, which could split one.
    constexpr std::uint32_t options = PCRE2_ALT_BSUX | PCRE2_ALLOW_EMPTY_CLASS | PCRE2_DOLLAR_ENDONLY |
                                      PCRE2_MATCH_UNSET_BACKREF | PCRE2_UTF | PCRE2_NEVER_BACKSLASH_C;
    int errorCode = 0;
    PCRE2_SIZE errorOffset = 0;
    // An empty view may have no data; PCRE2 wants a pointer even for no characters.
    const auto text = [](std::string_view s) {
        return reinterpret_cast<PCRE2_SPTR>(s.empty() ? "" : s.data());
    };
    std::unique_ptr<pcre2_code, Pcre2Deleter> code(pcre2_compile(
        text(pattern), pattern.size(), options, &errorCode, &errorOffset, compileContext.get()));
    if (!code)
        return PatternMatch::InvalidPattern;

    std::unique_ptr<pcre2_jit_stack, Pcre2Deleter> jitStack;
    if (jitAvailable() && pcre2_jit_compile(code.get(), PCRE2_JIT_COMPLETE) == 0) {
        jitStack = owned(pcre2_jit_stack_create(kJitStackStartBytes, kJitStackMaxBytes, nullptr));
        pcre2_jit_stack_assign(matchContext.get(), nullptr, jitStack.get());
    }
    const auto matchData = owned(pcre2_match_data_create_from_pattern(code.get(), nullptr));
    const int rc =
        pcre2_match(code.get(), text(value), value.size(), 0, 0, matchData.get(), matchContext.get());
    if (rc >= 0)
        return PatternMatch::Match;
    if (rc == PCRE2_ERROR_NOMATCH)
        return PatternMatch::NoMatch;
    // A limit (steps, depth, heap, JIT stack), or a value that is not UTF-8: no answer either way.
    return PatternMatch::LimitReached;
}

std::string patternLibraryVersion()
{
    // The text is "10.42 2022-12-11": the version, then its date.
    std::array<char, 64> buffer{};
    if (pcre2_config(PCRE2_CONFIG_VERSION, buffer.data()) < 0)
        return std::to_string(PCRE2_MAJOR) + "." + std::to_string(PCRE2_MINOR);
    const std::string text(buffer.data());
    return text.substr(0, text.find(' '));
}

} // namespace tarvossa::sim
