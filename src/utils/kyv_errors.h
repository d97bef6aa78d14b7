#pragma once

#include "utils/app_localizations.h"

#include <QList>
#include <QLocale>
#include <QString>
#include <QtGlobal>

// The error catalogue: the title and message that the user sees for a six-digit error code, in English and
// German, the variant texts of a few codes, and each engine code's exception name for the log. The texts sit
// in one static table (kyv_errors_table.h); an instance holds nothing but its locale.
//
// A title or message may hold "%s" once, where the caller puts the service clause; most messages end with
// "...error code:" and the caller appends a blank and the code. A code the catalogue does not hold gets the
// entry of 799999. Screens take the process-wide instance with `KYVErrors::of()`, which follows the same
// locale as AppLocalizations unless setCurrent() chose another one. Use it from the UI thread only.
class KYVErrors
{
public:
    static constexpr int unknownErrorCode = 799999;

    // Any locale: German when its language is German, English otherwise; its country plays no role.
    explicit KYVErrors(const QLocale &locale);

    const QLocale &locale() const { return _locale; }
    AppLocalizations::Language language() const { return _language; }

    // The "title", "message" or "exception" of `code`, or of 799999 when the catalogue lacks the code.
    // getException() is empty for the client's own codes 700001 to 700010, which have no exception name.
    QString getTitle(int code) const;
    QString getMessage(int code) const;
    QString getException(int code) const;

    // The message of 640016 that the desktop client shows in place of getMessage(640016).
    QString getDesktopMessage_640016() const;
    // "Wrong password or PIN, still" + " " + remainingRetries + " " + "attempts" (in the instance's
    // language).
    QString parameterTitle_640004(qint64 remainingRetries) const;
    // "Wrong password or PIN, try again in" + " " + seconds + " " + "seconds", the wait rounded to whole
    // seconds, halves away from zero.
    QString parameterTitle_640011(qint64 waitTimeInMillis) const;

    // The instance of the active locale.
    static const KYVErrors &of();
    static const KYVErrors &current() { return of(); }
    // Makes `locale` the active one. ActiveLanguage does so at start-up and when the user's language
    // changes, and tells the shown widgets; tests call it directly.
    static void setCurrent(const QLocale &locale);
    // True when the locale's language is English or German.
    static bool isSupported(const QLocale &locale) { return AppLocalizations::isSupported(locale); }

    // The 86 codes of the catalogue in ascending order, for checks.
    static QList<int> codes();

    // The catalogue chooses the desktop or phone messages of 700001 and 700002 once, when its table is built
    // on first use. Tests that simulate another platform build it again with this.
    static void rebuildTableForTesting();

private:
    QLocale _locale;
    AppLocalizations::Language _language;
};
