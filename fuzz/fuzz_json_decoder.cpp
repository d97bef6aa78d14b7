// Feeds arbitrary bytes to the JSON decoder and to the JSON library's own parser (with the same nesting
// limit): both must reject the same texts, and where they accept one they must give the same document,
// down to the kinds of its numbers.

#include "model/sdk/json_decoder.h"
#include "model/sdk/json_reader.h"
#include "support/json_documents.h"

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

namespace {
void check(bool condition)
{
    if (!condition)
        std::abort();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char *>(data), size);
    std::optional<JsonDecoder::Json> decoded;
    try {
        decoded = JsonDecoder::decode(text, JsonReader::maxNestingDepth);
    } catch (const JsonDecoder::Json::exception &) {
    }
    const std::optional<JsonDecoder::Json> expected =
        JsonDocuments::libraryParse(text, JsonReader::maxNestingDepth);
    check(decoded.has_value() == expected.has_value());
    if (decoded)
        check(JsonDocuments::same(*decoded, *expected));
    return 0;
}
