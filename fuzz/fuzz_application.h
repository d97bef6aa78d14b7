#pragma once

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdlib>

// What every fuzz target sets up once: the client's application object and names, with the data and
// preferences directories (the log, the preferences file) in a folder of this run's own.
inline void startFuzzApplication(int *argc, char ***argv)
{
    static QTemporaryDir home(QDir::tempPath() + QStringLiteral("/kyv-fuzz-XXXXXX"));
    qputenv("XDG_DATA_HOME", QFile::encodeName(home.filePath(QStringLiteral("data"))));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.filePath(QStringLiteral("config"))));
    static QCoreApplication app(*argc, *argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Morvane"));
    QCoreApplication::setApplicationName(QStringLiteral("Orvalis"));
}

// An invariant of the code under test; a broken one ends the run as a finding.
inline void fuzzCheck(bool condition)
{
    if (!condition)
        std::abort();
}
