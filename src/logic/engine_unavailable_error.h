#pragma once

#include <stdexcept>
#include <string>

// The engine cannot be reached: its library or an entry point is missing, the engine channel gave no text,
// or the route takes no call at this time.
class EngineUnavailableError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};
