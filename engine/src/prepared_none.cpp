// Nothing made ahead: what the preparing tool itself links, as it makes these texts the way a call would.
#include "prepared.h"

namespace tarvossa::sim {

std::optional<std::string_view> preparedServerConfigText(std::string_view)
{
    return std::nullopt;
}

std::optional<std::string_view> preparedPictureText(std::string_view)
{
    return std::nullopt;
}

} // namespace tarvossa::sim
