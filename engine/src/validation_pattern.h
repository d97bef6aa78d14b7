// Matching an entry against its data field's validationPattern, as the client matches it.
#pragma once

#include <string>
#include <string_view>

namespace tarvossa::sim {

enum class PatternMatch
{
    Match,
    NoMatch,
    InvalidPattern,
    LimitReached
};

// ECMAScript-like syntax (PCRE2), case-sensitive, single-line, "." not matching line ends; the pattern is
// found anywhere in the value unless it anchors itself. Both texts are UTF-8. Patterns and values come from
// outside, so every match runs under fixed limits: a hostile pattern or a very long value ends with
// LimitReached instead of hanging or exhausting the calling thread's stack.
PatternMatch matchPattern(std::string_view value, std::string_view pattern);

// The version of the PCRE2 library in use, e.g. "10.42".
std::string patternLibraryVersion();

} // namespace tarvossa::sim
