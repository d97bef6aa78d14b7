#include "support/kyv_database_fixture.h"

#include "support/await_task.h"

#include "base/app_paths.h"
#include "model/database/kyv_database.h"
#include "model/database/sqlite_database.h"
#include "model/user.h"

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
    // The connection is closed first, so that no file is deleted while the client still has it
    // open.
    KyvDatabase::instance().closeDatabaseForTesting();
    QDir directory(AppPaths::applicationSupportDirectory());
    for (const QString &name : directory.entryList({u"kyv.db"_s, u"kyv.db-*"_s, u"kyv.db.*"_s},
                                                   QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QString path = directory.filePath(name);
        // QFile::remove fails on a directory, which is then deleted with its contents.
        if (!QFile::remove(path))
            QDir(path).removeRecursively();
    }
}

void KyvDatabaseFixture::openNewDatabase()
{
    removeDatabaseFiles();
    awaitTask(KyvDatabase::initDatabase());
}

void KyvDatabaseFixture::storeKey(const Token &token, const QList<Service> &services,
                                  std::optional<qint64> lastAccess, const QString &accountId)
{
    if (services.isEmpty())
        awaitTask(KyvDatabase::instance().updateToken(token));
    for (const Service &service : services)
        awaitTask(KyvDatabase::instance().updateAfterRegister(User(std::nullopt, accountId), service, token));
    // The client writes the time of each use itself; a second connection sets the one the test needs.
    const std::unique_ptr<SqliteDatabase> file = SqliteDatabase::open(databasePath(), 5000);
    const int changed = file->execute(u"UPDATE tokens SET lastAccess = ? WHERE tokenId = ?"_s,
                                      {lastAccess ? QVariant(*lastAccess) : QVariant(), token.tokenId});
    if (changed != 1)
        QTest::qFail(qPrintable(u"No stored row for the key "_s + token.tokenId), __FILE__, __LINE__);
}

QStringList KyvDatabaseFixture::unreadableFiles()
{
    QStringList names = QDir(AppPaths::applicationSupportDirectory())
                            .entryList({u"kyv.db.unreadable-*"_s},
                                       QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    // Without this, one database set aside with its "-wal" and "-shm" files would count as three.
    names.removeIf([](const QString &name) {
        return name.endsWith(u"-journal"_s) || name.endsWith(u"-wal"_s) || name.endsWith(u"-shm"_s);
    });
    return names;
}
