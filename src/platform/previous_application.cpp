#include "platform/previous_application.h"

#include "platform/absent_previous_application.h"

namespace {
PreviousApplication *installedPrevious = nullptr;
} // namespace

PreviousApplication &PreviousApplication::current()
{
    static AbsentPreviousApplication absent;
    return installedPrevious ? *installedPrevious : absent;
}

void PreviousApplication::install(PreviousApplication *previous)
{
    installedPrevious = previous;
}
