#pragma once

#include <QObject>
#include <QStringList>

#include <optional>

// The languages the user prefers, most preferred first, as BCP 47 names ("de-CH", "en-US"), and their
// changes while the client runs.
//
// One process-wide instance (`current()`). By default it answers with the system's list
// (QLocale::system().uiLanguages()) and reports a change when Qt reports one: Qt reads the system's
// locale again and sends QEvent::LocaleChange to the application object when the user picks another
// language (Windows, Android, iOS). A phone platform's code that learns of a change in its own way, the
// simulated phone and tests set the list with `setPreferredLanguages`.
class SystemLanguages : public QObject
{
    Q_OBJECT

public:
    static SystemLanguages &current();

    QStringList preferredLanguages() const;
    // Replaces the system's list with `languages` (empty: the system's list again); emits changed() when
    // the list is a new one.
    void setPreferredLanguages(const QStringList &languages);

    // Reports the changes that Qt reports from now on (once the application object exists).
    void watchSystemLocale();

signals:
    void changed();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    SystemLanguages() = default;

    std::optional<QStringList> _set;
    QStringList _reported;
    bool _watching = false;
};
