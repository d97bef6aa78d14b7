#pragma once

#include <QString>
#include <QUrl>

// A request link as it reaches the client: the command line's first argument, a deep link, a scanned code
// or a push message's data. Only links of the scheme "s-kyv" are requests.
class RequestLink
{
public:
    static constexpr auto scheme = "s-kyv";

    // Reads a link leniently, the way a browser hands it over: blanks and line ends around it are dropped,
    // and what a strict reading rejects inside it (a blank, a line end, "%" without two hexadecimal
    // digits) is kept percent-encoded. The result is invalid when even that cannot be read (a bad host or
    // port, for example).
    static QUrl parse(const QString &text);

    // True for a valid link of the scheme "s-kyv", in any letter case, that holds no NUL (not even as %00).
    static bool isRequestLink(const QUrl &uri);

    // The link's text for a log line; for a link that could not be read, why not.
    static QString describe(const QUrl &uri);
};
