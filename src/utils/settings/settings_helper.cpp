#include "utils/settings/settings_helper.h"

#include "base/kyv_logger.h"
#include "base/unreadable_file.h"
#include "utils/settings/preferences_file.h"

#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QUtf8StringView>

#include <mutex>

using namespace Qt::StringLiterals;

namespace {
const KyvLogger &logger()
{
    static const KyvLogger l = KyvLogger::getLogger(u"SettingsHelper"_s);
    return l;
}

// The preferences file is checked once per process, before anything reads or writes it.
void checkPreferencesFile()
{
    static std::once_flag checked;
    std::call_once(checked, [] { SettingsHelper::setAsideUnreadablePreferences(); });
}
} // namespace

QSettings &SettingsHelper::loadSharedPreferences()
{
    checkPreferencesFile();
    static QSettings settings;
    settings.sync();
    return settings;
}

std::optional<bool> SettingsHelper::peekBool(const QString &key)
{
    checkPreferencesFile();
    QSettings settings;
    return readBool(settings, key);
}

std::optional<QString> SettingsHelper::setAsideUnreadablePreferences()
{
#ifdef Q_OS_WIN
    return std::nullopt; // the preferences live in the registry
#else
    QSettings settings;
    const QString path = settings.fileName();
    const QFileInfo info(path);
    // A folder in the file's place would make every save fail.
    bool readable = !info.exists() || info.isFile();
    if (readable) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return std::nullopt;
        const QByteArray bytes = file.readAll();
        file.close();
        // Text the store would read with replacement characters or not at all, and write back lossily; or a
        // file cut short (the store ends every line it writes, the last one too).
        readable = !bytes.contains('\0') && QUtf8StringView(bytes).isValidUtf8() &&
                   settings.status() != QSettings::FormatError && (bytes.isEmpty() || bytes.endsWith('\n'));
    }
    if (readable)
        return std::nullopt;
    try {
        const QString aside = UnreadableFile::moveAside(path);
        logger().error(u"Unreadable preferences file moved aside to "_s + aside +
                       u", starting new preferences"_s);
        return aside;
    } catch (const std::exception &e) {
        // Another client process may have moved it aside at the same moment.
        if (QFile::exists(path))
            logger().error(QString::fromUtf8(e.what()));
        return std::nullopt;
    }
#endif
}

bool SettingsHelper::commit(QSettings &settings)
{
    settings.sync();
    return settings.status() == QSettings::NoError;
}

bool SettingsHelper::_change(QSettings &settings, const std::function<void(QSettings &)> &change)
{
#ifdef Q_OS_WIN
    change(settings); // the registry changes value by value
    return commit(settings);
#else
    const QString failure = PreferencesFile::replace(settings, change);
    if (!failure.isEmpty())
        logger().error(u"The preferences file was left as it was: "_s + failure);
    return failure.isEmpty();
#endif
}

bool SettingsHelper::store(QSettings &settings, const QString &key, const QVariant &value)
{
    // The file holds texts: a stored boolean reads back as "true" or "false".
    const QVariant stored = settings.value(key);
    if (stored.isValid() && stored.toString() == value.toString())
        return settings.status() == QSettings::NoError;
    return _change(settings, [&key, &value](QSettings &draft) { draft.setValue(key, value); });
}

bool SettingsHelper::remove(QSettings &settings, const QString &key)
{
    if (!settings.contains(key))
        return true;
    return _change(settings, [&key](QSettings &draft) { draft.remove(key); });
}

void SettingsHelper::logLoadedSetting(const QString &key, const QString &textForm)
{
    logger().debug(u"Loaded setting "_s + key + u": "_s + _shortenValue(textForm));
}

void SettingsHelper::logSavedSetting(const QString &key, const QString &textForm, bool succeeded)
{
    if (succeeded)
        logger().debug(u"Saved setting "_s + key + u": "_s + _shortenValue(textForm));
    else
        logger().error(u"Failed to save setting "_s + key + u": "_s + _shortenValue(textForm));
}

QString SettingsHelper::_shortenValue(const QString &textForm)
{
    if (textForm.size() < 31)
        return textForm;
    return textForm.left(15) + u"..."_s + textForm.right(15);
}

std::optional<bool> SettingsHelper::readBool(QSettings &settings, const QString &key)
{
    const QVariant value = settings.value(key);
    if (!value.isValid())
        return std::nullopt;
    // The INI backing stores booleans as the texts "true" and "false".
    if (value.typeId() == QMetaType::Bool)
        return value.toBool();
    const QString text = value.toString();
    if (text == u"true")
        return true;
    if (text == u"false")
        return false;
    return std::nullopt;
}

std::optional<QString> SettingsHelper::readString(QSettings &settings, const QString &key)
{
    const QVariant value = settings.value(key);
    if (!value.isValid() || !value.canConvert<QString>())
        return std::nullopt;
    return value.toString();
}
