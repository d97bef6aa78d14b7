#include "model/sdk/inputfields/validation_pattern_matcher.h"

#include "base/kyv_logger.h"

// Must come before the include: pcre2.h uses the width to map its generic names to the library
// that works on 8-bit units, here UTF-8 bytes.
#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include <memory>

namespace {

const KyvLogger &logger()
{
    static const KyvLogger l = KyvLogger::getLogger(QStringLiteral("ValidationPatternMatcher"));
    return l;
}

// One overload per PCRE2 type lets the single Pcre2Ptr template own them all.
struct Pcre2Deleter
{
    void operator()(pcre2_code *p) const { pcre2_code_free(p); }
    void operator()(pcre2_compile_context *p) const { pcre2_compile_context_free(p); }
    void operator()(pcre2_match_context *p) const { pcre2_match_context_free(p); }
    void operator()(pcre2_match_data *p) const { pcre2_match_data_free(p); }
    void operator()(pcre2_jit_stack *p) const { pcre2_jit_stack_free(p); }
};

template <typename T>
using Pcre2Ptr = std::unique_ptr<T, Pcre2Deleter>;

QString errorText(int code)
{
    PCRE2_UCHAR buffer[256];
    // A negative result means an unknown code or a text too long for the buffer; the bare number
    // is given instead.
    if (pcre2_get_error_message(code, buffer, sizeof buffer) < 0)
        return QStringLiteral("error ") + QString::number(code);
    return QString::fromUtf8(reinterpret_cast<const char *>(buffer));
}

bool jitAvailable()
{
    static const bool available = [] {
        std::uint32_t jit = 0;
        return pcre2_config(PCRE2_CONFIG_JIT, &jit) >= 0 && jit == 1;
    }();
    return available;
}

// The pattern itself is not secret, but it can be long; log lines keep a short prefix.
QString shortPattern(const QString &pattern)
{
    constexpr qsizetype shown = 100;
    return pattern.size() <= shown ? pattern : pattern.left(shown) + QStringLiteral("...");
}

} // namespace

bool ValidationPatternMatcher::matches(const QString &value, const QString &pattern, bool logInconclusive)
{
    return match(value, pattern, logInconclusive) == Outcome::Match;
}

ValidationPatternMatcher::Outcome
ValidationPatternMatcher::match(const QString &value, const QString &pattern, bool logInconclusive)
{
    // Counted in UTF-16 units, before the cost of converting and compiling: 32,768 units are still
    // matched, 32,769 are not.
    if (value.size() > maxValueLength) {
        if (logInconclusive)
            logger().warning(
                QStringLiteral(
                    "Validation pattern inconclusive, counted as not matching: value longer than ") +
                QString::number(maxValueLength) + QStringLiteral(" characters"));
        return Outcome::LimitReached;
    }
    const QByteArray patternUtf8 = pattern.toUtf8();
    const QByteArray subject = value.toUtf8();

    Pcre2Ptr<pcre2_compile_context> compileContext(pcre2_compile_context_create(nullptr));
    Pcre2Ptr<pcre2_match_context> matchContext(pcre2_match_context_create(nullptr));
    if (!compileContext || !matchContext)
        throw std::bad_alloc();
    pcre2_set_compile_extra_options(compileContext.get(), PCRE2_EXTRA_ALT_BSUX);
    pcre2_set_max_pattern_length(compileContext.get(), maxPatternLength);
    // Makes "." stop at any Unicode line ending, not only at "\n".
    pcre2_set_newline(compileContext.get(), PCRE2_NEWLINE_ANY);
    // The depth and heap limits bind the interpreter; JIT code ignores them and is held by the
    // match limit and its own stack size.
    pcre2_set_match_limit(matchContext.get(), matchLimit);
    pcre2_set_depth_limit(matchContext.get(), depthLimit);
    pcre2_set_heap_limit(matchContext.get(), heapLimitKiB);

    // ECMAScript-like: \u and \x escapes as ECMAScript writes them, "[]" and "[^]" allowed, "$" only at the
    // very end, a back reference to an unset group matching the empty text. UTF mode reads the value by
    // characters, as ECMAScript reads it by code units, and forbids \C which could split a character.
    constexpr std::uint32_t options = PCRE2_ALT_BSUX | PCRE2_ALLOW_EMPTY_CLASS | PCRE2_DOLLAR_ENDONLY |
                                      PCRE2_MATCH_UNSET_BACKREF | PCRE2_UTF | PCRE2_NEVER_BACKSLASH_C;
    int errorCode = 0;
    PCRE2_SIZE errorOffset = 0;
    Pcre2Ptr<pcre2_code> code(pcre2_compile(reinterpret_cast<PCRE2_SPTR>(patternUtf8.constData()),
                                            static_cast<PCRE2_SIZE>(patternUtf8.size()), options, &errorCode,
                                            &errorOffset, compileContext.get()));
    if (!code) {
        if (logInconclusive)
            logger().warning(QStringLiteral("Invalid validation pattern, counted as not matching: ") +
                             errorText(errorCode) + QStringLiteral(" at offset ") +
                             QString::number(errorOffset) + QStringLiteral(" in ") + shortPattern(pattern));
        return Outcome::InvalidPattern;
    }

    Pcre2Ptr<pcre2_jit_stack> jitStack;
    // A failed JIT compilation is no error, as pcre2_match then falls back to the interpreter.
    if (jitAvailable() && pcre2_jit_compile(code.get(), PCRE2_JIT_COMPLETE) == 0) {
        jitStack.reset(pcre2_jit_stack_create(jitStackStartBytes, jitStackMaxBytes, nullptr));
        if (!jitStack)
            throw std::bad_alloc();
        // With a null callback, the last argument is itself the stack to use. It has to live until
        // the match ends.
        pcre2_jit_stack_assign(matchContext.get(), nullptr, jitStack.get());
    }

    Pcre2Ptr<pcre2_match_data> matchData(pcre2_match_data_create_from_pattern(code.get(), nullptr));
    if (!matchData)
        throw std::bad_alloc();
    // The search starts at offset 0 but is not anchored, so "b" matches the value "abc".
    const int rc =
        pcre2_match(code.get(), reinterpret_cast<PCRE2_SPTR>(subject.constData()),
                    static_cast<PCRE2_SIZE>(subject.size()), 0, 0, matchData.get(), matchContext.get());
    if (rc >= 0)
        return Outcome::Match;
    if (rc == PCRE2_ERROR_NOMATCH)
        return Outcome::NoMatch;
    if (logInconclusive)
        logger().warning(QStringLiteral("Validation pattern inconclusive, counted as not matching: ") +
                         errorText(rc) + QStringLiteral(" in ") + shortPattern(pattern));
    // Each remaining negative code ends here, whether a limit was reached or the match failed in
    // another way.
    return Outcome::LimitReached;
}
