#pragma once

#include <nlohmann/json.hpp>

#include <cstddef>
#include <string>
#include <string_view>

// Reads a JSON text into the JSON library's document type. It accepts and rejects exactly the texts the
// library's own parser does and gives the same documents (numbers of the same kinds, a repeated member name
// keeping its first place and its last value), with the library's exception types. It exists for speed:
// engine answers carry pictures as Base64 texts of tens of kilobytes, which the library's parser copies one
// character at a time; here runs of plain characters are copied whole.
class JsonDecoder
{
public:
    using Json = nlohmann::ordered_json;

    // Containers nested deeper than `maxDepth` fail like a syntax error.
    static Json decode(std::string_view text, int maxDepth);

private:
    JsonDecoder(std::string_view text, int maxDepth) : _text(text), _maxDepth(maxDepth) {}

    void _parseValue(Json &out, int depth);
    void _parseObject(Json &out, int depth);
    void _parseArray(Json &out, int depth);
    void _parseString(std::string &out);
    void _parseNumber(Json &out);
    void _parseLiteral(std::string_view word);
    void _appendUtf8Sequence(std::string &out);
    unsigned _readHex4();
    void _skipWhitespace();

    [[noreturn]] void _fail(const std::string &what) const;

    std::string_view _text;
    std::size_t _pos = 0;
    int _maxDepth;
};
