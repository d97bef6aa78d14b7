#include "ui/window_buffer_prefault.h"

#include <QBackingStore>
#include <QImage>
#include <QWidget>

#include <cstdint>

#ifdef Q_OS_LINUX
#include <sys/mman.h>
#include <unistd.h>
#endif

std::future<void> WindowBufferPrefault::start(QWidget *window)
{
#ifdef Q_OS_LINUX
    QBackingStore *store = window ? window->backingStore() : nullptr;
    if (!store)
        return {};
    // The buffer is sized by the first paint otherwise; sizing it now gives its memory its place.
    const QSize size = window->size();
    if (store->size() != size)
        store->resize(size);
    auto *image = dynamic_cast<QImage *>(store->paintDevice());
    if (!image || image->isNull())
        return {};
    const auto pageSize = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
    const auto begin = reinterpret_cast<std::uintptr_t>(image->constBits());
    const std::uintptr_t end = begin + static_cast<std::uintptr_t>(image->sizeInBytes());
    const std::uintptr_t first = begin & ~(pageSize - 1);
    if (end <= first)
        return {};
    return std::async(std::launch::async, [first, length = end - first] {
#ifdef MADV_POPULATE_WRITE
        // Fails harmlessly (the paint maps the pages in itself) on kernels without it, or when the buffer
        // has been replaced meanwhile.
        ::madvise(reinterpret_cast<void *>(first), length, MADV_POPULATE_WRITE);
#else
        static_cast<void>(first);
        static_cast<void>(length);
#endif
    });
#else
    static_cast<void>(window);
    return {};
#endif
}
