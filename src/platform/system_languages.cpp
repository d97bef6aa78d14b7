#include "platform/system_languages.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLocale>

SystemLanguages &SystemLanguages::current()
{
    static SystemLanguages languages;
    return languages;
}

QStringList SystemLanguages::preferredLanguages() const
{
    return _set ? *_set : QLocale::system().uiLanguages();
}

void SystemLanguages::setPreferredLanguages(const QStringList &languages)
{
    const QStringList before = preferredLanguages();
    if (languages.isEmpty())
        _set.reset();
    else
        _set = languages;
    _reported = preferredLanguages();
    if (_reported != before)
        emit changed();
}

void SystemLanguages::watchSystemLocale()
{
    QCoreApplication *application = QCoreApplication::instance();
    if (_watching || !application)
        return;
    _watching = true;
    _reported = preferredLanguages();
    application->installEventFilter(this);
}

bool SystemLanguages::eventFilter(QObject *watched, QEvent *event)
{
    // An event filter of the application object sees every object's events; only the application's own
    // LocaleChange says that the system's locale changed (widgets get theirs when their locale follows).
    if (event->type() == QEvent::LocaleChange && watched == QCoreApplication::instance()) {
        const QStringList languages = preferredLanguages();
        if (languages != _reported) {
            _reported = languages;
            emit changed();
        }
    }
    return QObject::eventFilter(watched, event);
}
