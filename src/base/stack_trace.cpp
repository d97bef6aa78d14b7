#include "base/stack_trace.h"

#include <QStringList>

#if defined(__GLIBC__) || defined(__APPLE__)
#include <cstdlib>
#include <cxxabi.h>
#include <execinfo.h>
#include <vector>
#define KYV_HAVE_BACKTRACE 1
#endif

namespace {
#ifdef KYV_HAVE_BACKTRACE
// "binary(_ZN3Foo3barEv+0x1c) [0x...]" -> "binary(Foo::bar()+0x1c) [0x...]"
QString demangled(const char *symbol)
{
    const QString text = QString::fromLocal8Bit(symbol);
    const qsizetype open = text.indexOf(QLatin1Char('('));
    const qsizetype plus = text.indexOf(QLatin1Char('+'), open + 1);
    if (open < 0 || plus <= open + 1)
        return text;
    const QByteArray mangled = text.mid(open + 1, plus - open - 1).toLocal8Bit();
    int status = -1;
    char *name = abi::__cxa_demangle(mangled.constData(), nullptr, nullptr, &status);
    if (status != 0 || !name) {
        std::free(name);
        return text;
    }
    const QString result = text.left(open + 1) + QString::fromLocal8Bit(name) + text.mid(plus);
    std::free(name);
    return result;
}
#endif
} // namespace

QString StackTrace::current(int maxFrames)
{
#ifdef KYV_HAVE_BACKTRACE
    if (maxFrames <= 0)
        return {};
    std::vector<void *> frames(static_cast<std::size_t>(maxFrames) + 1);
    const int count = backtrace(frames.data(), static_cast<int>(frames.size()));
    char **symbols = backtrace_symbols(frames.data(), count);
    if (!symbols)
        return {};
    QStringList lines;
    for (int i = 1; i < count; ++i) // frame 0 is current() itself
        lines.append(QStringLiteral("#%1 %2").arg(i - 1).arg(demangled(symbols[i])));
    std::free(symbols);
    return lines.join(QLatin1Char('\n'));
#else
    Q_UNUSED(maxFrames);
    return {};
#endif
}
