#include "utils/settings/settings_helper.h"

#include "utils/helpers/kyv_logger.h"

#include <QSettings>

using namespace Qt::StringLiterals;

namespace {
const KyvLogger &logger()
{
    static const KyvLogger l = KyvLogger::getLogger(u"SettingsHelper"_s);
    return l;
}
} // namespace

QSettings &SettingsHelper::loadSharedPreferences()
{
    static QSettings settings;
    settings.sync();
    return settings;
}

std::optional<bool> SettingsHelper::peekBool(const QString &key)
{
    QSettings settings;
    return readBool(settings, key);
}

bool SettingsHelper::commit(QSettings &settings)
{
    settings.sync();
    return settings.status() == QSettings::NoError;
}

bool SettingsHelper::store(QSettings &settings, const QString &key, const QVariant &value)
{
    // The file holds texts: a stored boolean reads back as "true" or "false".
    const QVariant stored = settings.value(key);
    if (stored.isValid() && stored.toString() == value.toString())
        return settings.status() == QSettings::NoError;
    settings.setValue(key, value);
    return commit(settings);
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
