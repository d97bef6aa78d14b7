#include "json_input.h"

namespace tarvossa::sim {

json readJson(std::string_view text)
{
    // nlohmann's parser reads nesting without recursion; the callback decides what the document keeps. The
    // depth it gets is the number of containers around the event's value (or key); a container's start
    // and end come at its own depth.
    const json::parser_callback_t withinDepth = [](int depth, json::parse_event_t, json &) {
        return depth <= kMaxJsonDepth;
    };
    return json::parse(text, withinDepth, false);
}

} // namespace tarvossa::sim
