#include "platform/absent_previous_application.h"

QCoro::Task<bool> AbsentPreviousApplication::returnTo()
{
    co_return false;
}
