// JSON that reaches the engine from outside: the entry points' arguments and the texts inside them (the
// request parameter, upload values), and a scenario rule's raw answer.
#pragma once

#include "errors.h"

#include <string_view>

namespace tarvossa::sim {

// How many containers deep a value may lie and still be kept by readJson.
inline constexpr int kMaxJsonDepth = 128;

// Parses as json::parse(text, nullptr, false) does: a text that is not exactly one JSON value gives a
// discarded value. The whole text is checked however deep it nests, but values that lie more than
// kMaxJsonDepth containers deep are left out (their containers stay, emptied), so that copying, comparing
// and writing the result needs little stack.
json readJson(std::string_view text);

} // namespace tarvossa::sim
