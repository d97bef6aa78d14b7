// Files compiled into the stand-in engine: the demo definitions, pictures and licence texts
// (engine/data, engine/assets; see engine/cmake/embed_files.cmake).
#pragma once

#include <optional>
#include <string_view>

namespace tarvossa::sim {

std::optional<std::string_view> embeddedFile(std::string_view name);

} // namespace tarvossa::sim
