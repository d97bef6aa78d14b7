#pragma once

#include <qcoro/qcorotask.h>

// After a request on a phone: hands the screen back to the application that started the request, with
// this client going to the background. Android can (the task moves to the back); iOS cannot, and shows
// the back-to-application page instead. Desktops end the process after their request and have nothing
// to return to (AbsentPreviousApplication); a phone's platform code, or a test, installs its own.
class PreviousApplication
{
public:
    virtual ~PreviousApplication() = default;

    // True when the system took the client to the background.
    virtual QCoro::Task<bool> returnTo() = 0;

    // The installed one, else the desktop's AbsentPreviousApplication.
    static PreviousApplication &current();
    // Installs `previous` (not owned; nullptr removes it). UI thread only.
    static void install(PreviousApplication *previous);
};
