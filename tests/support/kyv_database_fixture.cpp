#include "support/kyv_database_fixture.h"

#include "support/await_task.h"

#include "base/app_paths.h"
#include "model/database/kyv_database.h"

#include <QDir>
#include <QFile>
#include <QTest>

using namespace Qt::StringLiterals;

QString KyvDatabaseFixture::databasePath()
{
    return QDir(AppPaths::applicationSupportDirectory()).filePath(u"kyv.db"_s);
}

void KyvDatabaseFixture::removeDatabaseFiles()
{
    KyvDatabase::instance().closeDatabaseForTesting();
    QDir directory(AppPaths::applicationSupportDirectory());
    for (const QString &name : directory.entryList({u"kyv.db"_s, u"kyv.db-*"_s, u"kyv.db.*"_s},
                                                   QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QString path = directory.filePath(name);
        if (!QFile::remove(path))
            QDir(path).removeRecursively();
    }
}

void KyvDatabaseFixture::openNewDatabase()
{
    removeDatabaseFiles();
    awaitTask(KyvDatabase::initDatabase());
}

QStringList KyvDatabaseFixture::unreadableFiles()
{
    QStringList names = QDir(AppPaths::applicationSupportDirectory())
                            .entryList({u"kyv.db.unreadable-*"_s},
                                       QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    names.removeIf([](const QString &name) {
        return name.endsWith(u"-journal"_s) || name.endsWith(u"-wal"_s) || name.endsWith(u"-shm"_s);
    });
    return names;
}
