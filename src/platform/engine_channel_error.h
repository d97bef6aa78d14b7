#pragma once

#include <stdexcept>

// The engine channel could not run a method: the host program does not implement it, took an argument it
// cannot use, or reported a failure of its own. The text names the method and the host's reason, never an
// argument's value.
class EngineChannelError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};
