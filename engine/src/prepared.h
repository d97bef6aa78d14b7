// Texts that are the same in every call, made when the engine is built (tarvossa-sim-prepare) from the
// built-in demo definitions and pictures, so that neither loading the library nor a call has to make them.
#pragma once

#include <optional>
#include <string_view>

namespace tarvossa::sim {

// The compact JSON text of a built-in service's server configuration entry, when the entry is the same in
// every call; nullopt otherwise.
std::optional<std::string_view> preparedServerConfigText(std::string_view serviceId);
// The Base64 text of an embedded picture.
std::optional<std::string_view> preparedPictureText(std::string_view name);

} // namespace tarvossa::sim
