#pragma once

#include <QCoreApplication>
#include <QString>

// Gives a test process the client's organisation and application names, so that the data directories
// (inside the test's own temporary home) are the ones the client uses.
inline void useClientApplicationNames()
{
    QCoreApplication::setOrganizationName(QStringLiteral("Morvane"));
    QCoreApplication::setApplicationName(QStringLiteral("Orvalis"));
}

// Reads a whole text file; empty when it does not exist.
QString readTextFile(const QString &path);
