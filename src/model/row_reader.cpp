/*
 * Reads typed values from a database row without converting between kinds. The required readers
 * build on the optional ones, so each type check stands in one place, and they turn an absent
 * result into the same exception that a wrong type raises.
 */
#include "model/row_reader.h"

#include <stdexcept>

namespace {
[[noreturn]] void fail(const QString &column, const char *expected)
{
    throw std::invalid_argument(
        QStringLiteral("Column '%1' does not hold %2").arg(column, QLatin1String(expected)).toStdString());
}

bool isNull(const QVariant &value)
{
    return !value.isValid() || value.isNull();
}
} // namespace

QString RowReader::requiredString(const QVariantMap &row, const QString &column)
{
    const std::optional<QString> value = optionalString(row, column);
    if (!value)
        fail(column, "a text");
    return *value;
}

std::optional<QString> RowReader::optionalString(const QVariantMap &row, const QString &column)
{
    // QVariantMap::value gives an invalid QVariant for an unknown column, so a missing column ends
    // as nullopt just like NULL.
    const QVariant value = row.value(column);
    if (isNull(value))
        return std::nullopt;
    if (value.typeId() != QMetaType::QString)
        fail(column, "a text");
    return value.toString();
}

qint64 RowReader::requiredInt(const QVariantMap &row, const QString &column)
{
    const std::optional<qint64> value = optionalInt(row, column);
    if (!value)
        fail(column, "an integer");
    return *value;
}

std::optional<qint64> RowReader::optionalInt(const QVariantMap &row, const QString &column)
{
    const QVariant value = row.value(column);
    if (isNull(value))
        return std::nullopt;
    // Both integer widths pass, but the text "12" is refused although QVariant could convert it.
    if (value.typeId() != QMetaType::LongLong && value.typeId() != QMetaType::Int)
        fail(column, "an integer");
    return value.toLongLong();
}
