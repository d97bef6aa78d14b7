#pragma once

#include <stdexcept>
#include <string>

// The engine cannot be reached: its library or an entry point is missing, or no route is installed.
class EngineUnavailableError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};
