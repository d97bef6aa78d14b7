#pragma once

#include <QString>
#include <QVariant>

#include <functional>
#include <optional>

class QSettings;

// Access to the preferences store and the logging of loaded and saved values.
class SettingsHelper
{
public:
    // The process's preferences store, re-read from its backing file so that every load sees what
    // another client process may have written since.
    static QSettings &loadSharedPreferences();
    // Writes pending changes to the backing file; false when the store reports a failure.
    static bool commit(QSettings &settings);
    // Sets `key` to `value` in a new preferences file that replaces the old one whole (PreferencesFile); a
    // value equal to the stored one leaves the file untouched (every write of the preferences file is
    // flushed to disk). False, with the reason in the log, when the file could not be replaced; the old
    // values then stay.
    static bool store(QSettings &settings, const QString &key, const QVariant &value);
    // Removes `key` the same way.
    static bool remove(QSettings &settings, const QString &key);

    // Reads `key` as a boolean on the calling thread, which may be any thread, with a store of its own and
    // without logging. Reading parses the preferences file into the process's cache of such files, where the
    // shared store finds it already read.
    static std::optional<bool> peekBool(const QString &key);

    // A preferences file that the store cannot read as its text (a format error, bytes that are not
    // UTF-8, a last line cut short) would be rewritten lossily at the first save, and a folder in its place
    // would make every save fail: it is moved aside as
    // "<file>.unreadable-<time>" and new preferences start. Done once per process before the first read;
    // returns where the file went, if it was moved.
    static std::optional<QString> setAsideUnreadablePreferences();

    static void logLoadedSetting(const QString &key, const QString &textForm);
    static void logSavedSetting(const QString &key, const QString &textForm, bool succeeded);

    // The value's text form shortened for the log: under 31 characters whole, else the first 15
    // characters, "..." and the last 15.
    static QString _shortenValue(const QString &textForm);
    static QString textForm(bool value) { return value ? QStringLiteral("true") : QStringLiteral("false"); }
    static QString textForm(const std::optional<bool> &value)
    {
        return value ? textForm(*value) : QStringLiteral("null");
    }
    static QString textForm(const std::optional<QString> &value)
    {
        return value ? *value : QStringLiteral("null");
    }

    // Typed reads of a stored value; a value of another type reads as absent.
    static std::optional<bool> readBool(QSettings &settings, const QString &key);
    static std::optional<QString> readString(QSettings &settings, const QString &key);

private:
    static bool _change(QSettings &settings, const std::function<void(QSettings &)> &change);
};
