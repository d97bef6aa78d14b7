#pragma once

// How a request ended: whether it ran to its end, and whether the pending transaction of its link is to be
// removed.
struct RequestResult
{
    bool completed = false;
    bool deletePending = false;
};
