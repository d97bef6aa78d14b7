// What getProvisionedApi needs of a configuration text, read without building a document: the text
// is mostly long Base64 strings (pictures), and all the engine keeps of it is a few names. The scan
// over plain string bytes, eight at a time, also serves the engine's compact JSON writer.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tarvossa::sim {

struct JsonOutline
{
    // The text is one JSON value and nothing else, exactly where json::parse accepts it.
    bool valid = false;
    // ... and that value is an object.
    bool object = false;
    // The names in the object's "server" member when that member is an object (when the name repeats,
    // the last one counts, as for json::parse): unescaped, each once, in the order of first appearance.
    std::optional<std::vector<std::string>> serverMembers;
};

// Checks the text as json::parse(text, nullptr, false) does: RFC 8259 grammar, an optional UTF-8
// byte order mark, strings of valid UTF-8 and valid escapes, numbers that do not overflow a double.
// A NUL byte outside a string ends the text, as it does for json::parse. Nesting depth is not limited
// and costs no stack.
JsonOutline outlineJson(std::string_view text);

// The length of the text's first run of plain bytes: printable ASCII other than the quote and the
// backslash, which a JSON string holds and json::dump writes as they are.
std::size_t plainPrefix(std::string_view text);

} // namespace tarvossa::sim
