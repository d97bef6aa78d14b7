#pragma once

#include <QString>
#include <QVariantMap>
#include <QtGlobal>

#include <optional>

// Strict reading of one database row (column name to value, as SqliteDatabase gives it). A required
// value that is missing, NULL or of another kind raises std::invalid_argument naming the column.
class RowReader
{
public:
    static QString requiredString(const QVariantMap &row, const QString &column);
    static std::optional<QString> optionalString(const QVariantMap &row, const QString &column);
    static qint64 requiredInt(const QVariantMap &row, const QString &column);
    static std::optional<qint64> optionalInt(const QVariantMap &row, const QString &column);

    // The value to write for an optional field: the value, or NULL when absent.
    template <typename T>
    static QVariant nullable(const std::optional<T> &value)
    {
        return value ? QVariant::fromValue(*value) : QVariant();
    }
};
