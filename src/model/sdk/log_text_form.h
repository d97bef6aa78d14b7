#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// Builds the text form of an engine message for log lines:
// {"key": value, "key": value}, an absent value written as null.
class LogTextForm
{
public:
    LogTextForm &add(const char *key, const QString &valueText)
    {
        _fields.append(QLatin1Char('"') + QLatin1String(key) + QStringLiteral("\": ") + valueText);
        return *this;
    }
    QString toString() const
    {
        return QLatin1Char('{') + _fields.join(QStringLiteral(", ")) + QLatin1Char('}');
    }

    static QString null() { return QStringLiteral("null"); }
    static QString text(const std::optional<QString> &value) { return value ? *value : null(); }
    static QString boolean(bool value) { return value ? QStringLiteral("true") : QStringLiteral("false"); }
    // The text forms of `items` in brackets, separated by a comma and a blank.
    template <typename List, typename ToText>
    static QString list(const List &items, ToText toText)
    {
        QStringList parts;
        for (const auto &item : items)
            parts.append(toText(item));
        return QLatin1Char('[') + parts.join(QStringLiteral(", ")) + QLatin1Char(']');
    }
    template <typename T, typename ToText>
    static QString optional(const std::optional<T> &value, ToText toText)
    {
        return value ? toText(*value) : null();
    }

private:
    QStringList _fields;
};
