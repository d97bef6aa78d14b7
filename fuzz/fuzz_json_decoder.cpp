// Feeds arbitrary bytes to the JSON decoder and to the JSON library's own parser (with the same nesting
// limit): both must reject the same texts, and where they accept one they must give the same document,
// down to the kinds of its numbers.

#include "model/sdk/json_decoder.h"
#include "model/sdk/json_reader.h"

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

namespace {

using Json = JsonDecoder::Json;

void check(bool condition)
{
    if (!condition)
        std::abort();
}

// Equal documents with equal number kinds (the library's == holds 1 and 1.0 equal).
bool same(const Json &a, const Json &b)
{
    if (a.type() != b.type())
        return false;
    switch (a.type()) {
    case Json::value_t::object: {
        if (a.size() != b.size())
            return false;
        auto left = a.items().begin();
        auto right = b.items().begin();
        for (; left != a.items().end(); ++left, ++right) {
            if (left.key() != right.key() || !same(left.value(), right.value()))
                return false;
        }
        return true;
    }
    case Json::value_t::array:
        if (a.size() != b.size())
            return false;
        for (std::size_t i = 0; i < a.size(); ++i) {
            if (!same(a[i], b[i]))
                return false;
        }
        return true;
    default:
        return a == b;
    }
}

std::optional<Json> libraryParse(std::string_view text)
{
    const Json::parser_callback_t limitDepth = [](int depth, Json::parse_event_t event, Json &) {
        if ((event == Json::parse_event_t::object_start || event == Json::parse_event_t::array_start) &&
            depth >= JsonReader::maxNestingDepth)
            throw Json::parse_error::create(101, 0, "too deep", nullptr);
        return true;
    };
    try {
        return Json::parse(text.begin(), text.end(), limitDepth);
    } catch (const Json::exception &) {
        return std::nullopt;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char *>(data), size);
    std::optional<Json> decoded;
    try {
        decoded = JsonDecoder::decode(text, JsonReader::maxNestingDepth);
    } catch (const Json::exception &) {
    }
    const std::optional<Json> expected = libraryParse(text);
    check(decoded.has_value() == expected.has_value());
    if (decoded)
        check(same(*decoded, *expected));
    return 0;
}
