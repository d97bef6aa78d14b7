// The stand-in engine behind the twelve C entry points: one process-wide session (API open or
// not, the request opened last, the session's log) over the state directory.
#pragma once

#include <string>
#include <string_view>

namespace tarvossa::sim {

// Runs one entry point and returns its answer text. Never throws: every failure becomes an error
// answer with an engine code. One call at a time (a process-wide lock serialises callers).
std::string callEntryPoint(std::string_view entryPoint, const char *first = nullptr,
                           const char *second = nullptr);

// Does the work of a process's first call that depends on nothing that can change (libsodium, reading the
// built-in demo definitions), so that the first call finds it done. Meant for the moment the library is
// loaded. Never throws: what fails is left to the calls, which report it.
void prepareProcess() noexcept;

} // namespace tarvossa::sim
