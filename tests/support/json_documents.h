#pragma once

#include <nlohmann/json.hpp>

#include <optional>
#include <string_view>

// The JSON library's own parser as the reference for the client's JSON decoder (unit test and fuzz target).
namespace JsonDocuments {

using Json = nlohmann::ordered_json;

// The library's parse of `text` with the decoder's nesting limit; empty when the library refuses the text.
inline std::optional<Json> libraryParse(std::string_view text, int maxDepth)
{
    const Json::parser_callback_t limitDepth = [maxDepth](int depth, Json::parse_event_t event, Json &) {
        if ((event == Json::parse_event_t::object_start || event == Json::parse_event_t::array_start) &&
            depth >= maxDepth)
            throw Json::parse_error::create(101, 0, "too deep", nullptr);
        return true;
    };
    try {
        return Json::parse(text.begin(), text.end(), limitDepth);
    } catch (const Json::exception &) {
        return std::nullopt;
    }
}

// Equal documents with equal number kinds and member order (the library's == holds 1 and 1.0 equal).
inline bool same(const Json &a, const Json &b)
{
    if (a.type() != b.type())
        return false;
    if (a.is_object()) {
        if (a.size() != b.size())
            return false;
        auto right = b.items().begin();
        for (const auto &left : a.items()) {
            if (left.key() != right.key() || !same(left.value(), right.value()))
                return false;
            ++right;
        }
        return true;
    }
    if (a.is_array()) {
        if (a.size() != b.size())
            return false;
        for (std::size_t i = 0; i < a.size(); ++i) {
            if (!same(a[i], b[i]))
                return false;
        }
        return true;
    }
    return a == b;
}

} // namespace JsonDocuments
