#pragma once

#include <QUrl>

// Request links longer than browsers and operating systems reliably hand over are refused.
class UriLengthChecker
{
public:
    static constexpr int maxLength = 2083;

    // Throws MaxUriLengthExceededException (700007) from 2084 characters on.
    static void checkMaxLength(const QUrl &uri);
};
