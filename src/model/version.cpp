#include "model/version.h"

#include "base/kyv_logger.h"
#include "base/stack_trace.h"

#include <QHash>
#include <QStringList>

#include <stdexcept>

using namespace Qt::StringLiterals;

namespace {
const KyvLogger &logger()
{
    static const KyvLogger l = KyvLogger::getLogger(u"Version"_s);
    return l;
}

int readPart(const QString &part)
{
    QString kept;
    // Other characters are dropped, not refused, so "-3" reads as 3. Letters are kept and make the
    // check below fail, so "3b" throws.
    for (const QChar c : part) {
        if (c.isLetterOrNumber() || c == u'_')
            kept += c;
    }
    bool ok = false;
    const int value = kept.toInt(&ok, 10);
    // toInt also clears ok for a number above the int range, such as 2147483648.
    if (!ok || kept.isEmpty() ||
        !std::all_of(kept.cbegin(), kept.cend(), [](QChar c) { return c.isDigit(); }))
        throw std::invalid_argument("Invalid radix-10 number: " + kept.toStdString());
    return value;
}
} // namespace

Version Version::parse(const QString &text)
{
    try {
        // split keeps empty parts, so "1..3" has an empty second part, which readPart refuses.
        const QStringList parts = text.split(u'.');
        if (parts.size() < 2)
            throw std::invalid_argument("A version needs at least two parts");
        Version version;
        version.major = readPart(parts[0]);
        version.minor = readPart(parts[1]);
        version.patch = parts.size() > 2 ? readPart(parts[2]) : 0;
        return version;
    } catch (const std::exception &e) {
        logger().error(u"Error while parsing Version from string "_s + text + u": "_s +
                           QString::fromUtf8(e.what()),
                       StackTrace::current());
        // A bare throw passes on the same exception with its type unchanged.
        throw;
    }
}

QString Version::toString() const
{
    return QString::number(major) + u'.' + QString::number(minor) + u'.' + QString::number(patch);
}

size_t qHash(const Version &version, size_t seed)
{
    // Equal versions give equal texts and so equal hashes, as QHash requires.
    return qHash(version.toString(), seed);
}
