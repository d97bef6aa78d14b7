#pragma once

#include <future>

class QWidget;

// The pixel buffer of a newly shown window is fresh memory: its first paint would stop at every one of its
// pages while the system maps it in. This has the pages mapped in by a worker thread meanwhile, without
// touching their content (Linux; elsewhere nothing is done). The paint and the worker may meet on a page
// without harm: a page is mapped in once, by whichever comes first.
class WindowBufferPrefault
{
public:
    // `window` must be shown (its buffer sized). The future ends when the worker is done.
    static std::future<void> start(QWidget *window);
};
