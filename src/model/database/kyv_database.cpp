#include "model/database/kyv_database.h"

#include "base/app_paths.h"
#include "base/file_lock.h"
#include "base/kyv_logger.h"
#include "base/log_writer.h"
#include "base/stack_trace.h"
#include "base/unreadable_file.h"
#include "model/database/kyv_database_helper.h"
#include "model/database/sqlite_database.h"
#include "model/database/sqlite_exception.h"
#include "model/exceptions/kyv_database_exception.h"
#include "model/exceptions/unknown_token_type_exception.h"
#include "model/row_reader.h"
#include "platform/kyv_client.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <qcoro/qcorofuture.h>

#include <algorithm>
#include <new>
#include <system_error>

using namespace Qt::StringLiterals;

namespace {
const KyvLogger &logger()
{
    // Built at the first call, so it does not depend on the order in which static objects of
    // different source files are initialized.
    static const KyvLogger l = KyvLogger::getLogger(u"KyvDatabase"_s);
    return l;
}

// The comparison with this name is exact, upper case included. Both _nameUnknownTokens and
// nameUnknownTokensIfAny use it, and they must agree on which keys still lack a name.
const QString unknownTokenName = u"UNKNOWN"_s;
// Taken from UnreadableFile rather than spelled out again, because _removeOldUnreadableFiles finds
// the old copies by the database's file name followed by this text.
const QString unreadableInfix = QLatin1StringView(UnreadableFile::infix);
// The files SQLite keeps beside a database while it writes it.
const QStringList companionSuffixes{u"-journal"_s, u"-wal"_s, u"-shm"_s};

qint64 now()
{
    // Milliseconds since 1970 in UTC, so a change of the local time zone does not shift the stored
    // dates.
    return QDateTime::currentMSecsSinceEpoch();
}

// An exception_ptr gives access to its exception only by rethrowing it, hence the throw and catch
// within one function. The pointer must not be null, since rethrowing a null one is undefined.
QString errorText(const std::exception_ptr &error)
{
    try {
        std::rethrow_exception(error);
    } catch (const std::exception &e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return u"unknown error"_s;
    }
}

// Raises a KyvDatabaseException about `count` rows, after logging it at warning level (tokens) or at error
// level with the current stack trace (services, users).
[[noreturn]] void raiseRowCount(const QString &message, KyvLogger::Level level)
{
    // Control never returns from here, which is what lets callers go straight on to rows.first()
    // after their check. The exception is built once, so the log and the caller get the same text.
    const KyvDatabaseException exception(std::nullopt, message);
    if (level == KyvLogger::Level::Error)
        logger().error(exception.toString(), StackTrace::current());
    else
        logger().log(exception.toString(), level);
    throw exception;
}

QString tokenRowCountMessage(qsizetype count, const QString &tokenId)
{
    return u"Found "_s + QString::number(count) + u" Token(s) in database with id: "_s + tokenId;
}

// A key of a type this version does not know, stored by a newer client that shares the file: that key is
// left out of the lists, the others are read.
void logUnknownTokenType(const UnknownTokenTypeException &e)
{
    logger().warning(u"Ignore stored token of an unknown type: "_s + e.toString());
}

QString serviceRowCountMessage(qsizetype count, const QString &serviceId)
{
    return u"Found "_s + QString::number(count) + u" Service(s) in database with id: "_s + serviceId;
}

// busyTimeoutMs, unless a test set another.
std::atomic<int> &busyTimeout()
{
    static std::atomic<int> milliseconds = KyvDatabase::busyTimeoutMs;
    return milliseconds;
}

} // namespace

void KyvDatabase::setBusyTimeoutForTesting(int milliseconds)
{
    busyTimeout().store(milliseconds);
}

KyvDatabase::KyvDatabase()
{
    // The worker logs until it ends at exit, so the log writer has to outlive this instance: constructing it
    // first makes it be destroyed later.
    LogWriter::instance();
}

KyvDatabase::~KyvDatabase() = default;

KyvDatabase &KyvDatabase::instance()
{
    static KyvDatabase database;
    return database;
}

// Throws std::logic_error until an opening has succeeded, and again after closeDatabaseForTesting,
// rather than dereferencing a null pointer.
SqliteDatabase &KyvDatabase::_connection()
{
    if (!_database)
        throw std::logic_error("KyvDatabase: the field 'database' has not been initialized");
    return *_database;
}

void KyvDatabase::closeDatabaseForTesting()
{
    _worker
        .submit([this] {
            // Both are reset in a worker job, where the connection is also set. Clearing the flag
            // makes the next initDatabase submit an opening job again instead of returning early.
            _database.reset();
            _isOpen.store(false, std::memory_order_release);
        })
        .waitForFinished();
}

// ---------------------------------------------------------------------------------------------------------
// Opening

QCoro::Task<void> KyvDatabase::initDatabase()
{
    KyvDatabase &database = instance();
    // Opened ahead (openInBackground): nothing left to do or to report.
    if (database._isOpen.load(std::memory_order_acquire))
        co_return;
    // The flag is set only once the opening has returned. If it throws, _isOpen stays false and a
    // later call tries again. The release store pairs with the acquire load above, so whoever
    // reads true also sees the work done before it.
    auto future = database._worker.submit([&database] {
        database._initDatabaseOnWorker();
        database._isOpen.store(true, std::memory_order_release);
    });
    co_await future;
}

void KyvDatabase::openInBackground()
{
    KyvDatabase &database = instance();
    // Not awaited: initDatabase's own job runs after this one, or finds the connection open.
    database._worker.submit([&database] { database._openCurrentQuietlyOnWorker(); });
}

void KyvDatabase::_openCurrentQuietlyOnWorker()
{
    if (_database)
        return;
    try {
        std::unique_ptr<SqliteDatabase> db =
            SqliteDatabase::open(_getDatabasePath(), busyTimeout(), SqliteDatabase::Missing::Fail);
        db->setBusyDeadline(_openingWaitEnd());
        if (db->userVersion() == databaseVersion) {
            db->setBusyDeadline(std::nullopt);
            _database = std::move(db);
            _openingDeadline.reset();
        }
        _isOpen.store(_database != nullptr, std::memory_order_release);
    } catch (const std::exception &) {
        // initDatabase opens the file again and reports what fails.
    }
}

QDeadlineTimer KyvDatabase::_openingWaitEnd()
{
    if (!_openingDeadline)
        _openingDeadline.emplace(busyTimeout().load());
    return *_openingDeadline;
}

void KyvDatabase::_initDatabaseOnWorker()
{
    if (_database)
        return;
    // After the read-ahead gave up on a file held by another process, this opening does not wait again;
    // whatever it ends with, the next opening has a wait of its own.
    const QDeadlineTimer waitEnd = _openingWaitEnd();
    const auto openingEnded = qScopeGuard([this] { _openingDeadline.reset(); });
    const QString path = _getDatabasePath();
    try {
        _database = _openDatabase(path, waitEnd);
        return;
    } catch (...) {
        const std::exception_ptr error = std::current_exception();
        logger().error(u"Error while opening database: "_s + errorText(error), StackTrace::current());
        if (!_isFaultOfTheFile(error, path))
            throw;
    }
    // Another client process may be doing the same right now: one at a time, and only if the file is still
    // unreadable once this process holds the lock.
    const FileLock lock(path + u".lock"_s);
    try {
        _database = _openDatabase(path, waitEnd);
        return;
    } catch (...) {
        if (!_isFaultOfTheFile(std::current_exception(), path))
            throw;
    }
    _moveExistingDatabaseAside(path);
    _database = _openDatabase(path, waitEnd);
}

QString KyvDatabase::_getDatabasePath()
{
    return QDir(AppPaths::applicationSupportDirectory()).filePath(u"kyv.db"_s);
}

std::unique_ptr<SqliteDatabase> KyvDatabase::_openDatabase(const QString &path, const QDeadlineTimer &waitEnd)
{
    if (KyvClient::isDesktopClient())
        return _openDatabaseDesktop(path, waitEnd);
    if (KyvClient::isMobileClient())
        return _openDatabaseMobile(path, waitEnd);
    throw std::system_error(std::make_error_code(std::errc::not_supported),
                            "Unsupported platform: " +
                                std::to_string(static_cast<int>(KyvClient::platform())));
}

std::unique_ptr<SqliteDatabase> KyvDatabase::_openDatabaseDesktop(const QString &path,
                                                                  const QDeadlineTimer &waitEnd)
{
    return _openWithSchema(path, waitEnd);
}

std::unique_ptr<SqliteDatabase> KyvDatabase::_openDatabaseMobile(const QString &path,
                                                                 const QDeadlineTimer &waitEnd)
{
    // The phone builds link the same SQLite library, so they open the file the same way.
    return _openWithSchema(path, waitEnd);
}

std::unique_ptr<SqliteDatabase> KyvDatabase::_openWithSchema(const QString &path,
                                                             const QDeadlineTimer &waitEnd)
{
    std::unique_ptr<SqliteDatabase> db = SqliteDatabase::open(path, busyTimeout());
    db->setBusyDeadline(waitEnd);
    // A newer client's file keeps its tables and its version, so that the newer client does not run its
    // upgrades again.
    const auto isCurrentOrNewer = [](int version) {
        if (version > databaseVersion)
            logger().debug(u"Database version "_s + QString::number(version) + u" is newer, tables kept"_s);
        return version >= databaseVersion;
    };
    if (!isCurrentOrNewer(db->userVersion())) {
        db->transaction(SqliteDatabase::TransactionMode::Exclusive, [&db, &isCurrentOrNewer] {
            // Read again under the lock: another process may have created or upgraded the file meanwhile.
            const int oldVersion = db->userVersion();
            if (isCurrentOrNewer(oldVersion))
                return;
            if (oldVersion == 0)
                _onCreate(*db, databaseVersion);
            else
                _onUpgrade(*db, oldVersion, databaseVersion);
            db->setUserVersion(databaseVersion);
        });
    }
    db->setBusyDeadline(std::nullopt);
    return db;
}

// Also fills the in-memory database in _setAsideDamagedDatabase, so it must work on `db` alone and
// not on _database. Whoever calls it sets the user version afterwards; `version` only goes to the
// log.
void KyvDatabase::_onCreate(SqliteDatabase &db, int version)
{
    logger().debug(u"Creating database version "_s + QString::number(version));
    KyvDatabaseHelper::createServicesTable(db);
    KyvDatabaseHelper::createUsersTable(db);
    KyvDatabaseHelper::createUserToServicesTable(db);
    KyvDatabaseHelper::createTokensTable(db);
    KyvDatabaseHelper::createTokenToUsersTable(db);
    KyvDatabaseHelper::createActivityTable(db);
    KyvDatabaseHelper::createPendingTransactionsTable(db);
}

// The steps are chosen by the old version alone; the new one only goes to the log. It runs inside
// the exclusive transaction of _openWithSchema.
void KyvDatabase::_onUpgrade(SqliteDatabase &db, int oldVersion, int newVersion)
{
    logger().debug(u"Upgrading database from version "_s + QString::number(oldVersion) + u" to "_s +
                   QString::number(newVersion));
    KyvDatabaseHelper::migrate(db, oldVersion);
}

// True means the file may be moved aside and replaced by an empty one, so the answer decides over
// the user's data. A transient SQLite error on a regular file gives false and is rethrown by the
// caller; the same error with a directory at `path` gives true. The last clause takes every type
// not named before it, so a new kind of failure that is not the file's fault needs a clause of its
// own above it.
bool KyvDatabase::_isFaultOfTheFile(const std::exception_ptr &error, const QString &path)
{
    try {
        std::rethrow_exception(error);
    } catch (const SqliteException &e) {
        // SQLite cannot open a directory that stands where the file belongs, and calls it a failure that
        // may pass; it never does.
        return !e.isTransient() || QFileInfo(path).isDir();
    } catch (const std::system_error &) {
        return false; // the platform, not the file
    } catch (const std::bad_alloc &) {
        return false;
    } catch (...) {
        return true; // a migration step could not read the old rows
    }
}

void KyvDatabase::_moveExistingDatabaseAside(const QString &path)
{
    if (!QFileInfo::exists(path))
        return;
    // The companions get the same target name plus their suffix, so that a copy and its journal
    // still belong together. When no file exists the function has already returned, and the next
    // opening starts from nothing.
    const QString target = UnreadableFile::moveAside(path);
    // A journal left beside the old file must not be played into the new one.
    for (const QString &suffix : companionSuffixes) {
        // A companion that cannot be renamed is deleted instead. Only when both fail does this
        // throw, which keeps the caller from creating a new database next to the old journal.
        if (QFileInfo::exists(path + suffix) && !QFile::rename(path + suffix, target + suffix) &&
            !QFile::remove(path + suffix))
            throw std::runtime_error((u"Could not move aside: "_s + path + suffix).toStdString());
    }
    logger().error(u"Unreadable database file moved aside to "_s + target + u", starting a new database"_s);
    _removeOldUnreadableFiles(path);
}

// Repairs the open connection in place and needs _database to be set. True means the content is
// usable again, either replaced here or found intact; false means that a step failed, which is
// logged and not thrown. The damaged content is copied before it is replaced, so a failed copy
// leaves it untouched.
bool KyvDatabase::_setAsideDamagedDatabase(const SqliteException &damage)
{
    SqliteDatabase &db = *_database;
    const QString path = db.path();
    logger().error(u"The database file is damaged: "_s + QString::fromUtf8(damage.what()));
    try {
        // One process at a time, as when an unreadable file is moved aside at the opening.
        const FileLock lock(path + u".lock"_s);
        // Checked again under the lock: a process that waited here while another one did the
        // replacement would otherwise wipe the new database and whatever had been stored in it
        // since.
        if (db.isIntact()) {
            logger().info(u"The database file has been replaced meanwhile"_s);
            return true;
        }
        // Other client processes may have the file open, so it stays in place and only its content is
        // replaced, under SQLite's own locks. The copy is taken while no other process can write.
        const QString target = UnreadableFile::asideName(path);
        // This transaction changes no rows; it exists to hold SQLite's write lock during the copy.
        // The exception leaves the whole try block, so replaceWith is not reached without a copy.
        db.transaction(SqliteDatabase::TransactionMode::Immediate, [&] {
            if (!QFile::copy(path, target))
                throw std::runtime_error(
                    (u"Could not copy the damaged database to "_s + target).toStdString());
        });
        // The new content is built completely in memory first, so an error while creating the
        // tables leaves the file as it was.
        std::unique_ptr<SqliteDatabase> fresh = SqliteDatabase::open(u":memory:"_s, busyTimeoutMs);
        _onCreate(*fresh, databaseVersion);
        // A new database has version 0. Without this line the next opening would take the replaced
        // file for an empty one and try to create tables that are already there.
        fresh->setUserVersion(databaseVersion);
        db.replaceWith(*fresh);
        logger().error(u"Damaged database file copied aside to "_s + target + u", starting a new database"_s);
        _removeOldUnreadableFiles(path);
        return true;
    } catch (const std::exception &e) {
        logger().error(u"Could not set the damaged database aside: "_s + QString::fromUtf8(e.what()));
        return false;
    }
}

// Keeps the newest keptUnreadableFiles copies and deletes the older ones along with their
// companions. Both ways of setting a database aside end here, so repeated damage does not fill the
// disk.
void KyvDatabase::_removeOldUnreadableFiles(const QString &path)
{
    const QFileInfo info(path);
    const QDir directory = info.dir();
    QStringList moved;
    // Directories are listed too, because one that stood in the database's place is moved aside
    // like a file.
    for (const QString &name : directory.entryList({info.fileName() + unreadableInfix + u'*'},
                                                   QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot)) {
        // Companions are not counted as copies of their own, or one database with its journal
        // would use up two places. They are deleted together with the copy they belong to.
        if (std::none_of(companionSuffixes.cbegin(), companionSuffixes.cend(),
                         [&name](const QString &suffix) { return name.endsWith(suffix); }))
            moved.append(name);
    }
    // The names carry their time, so the newest sort last.
    std::sort(moved.begin(), moved.end());
    // With five copies and a limit of three, for example, i takes the values 0 and 1, the two
    // oldest. With two copies the bound is -1 and nothing is removed.
    for (qsizetype i = 0; i < moved.size() - keptUnreadableFiles; ++i) {
        const QString old = directory.filePath(moved.at(i));
        if (QFileInfo(old).isDir())
            QDir(old).removeRecursively();
        else
            QFile::remove(old);
        for (const QString &suffix : companionSuffixes)
            QFile::remove(old + suffix);
        logger().info(u"Removed old unreadable database file "_s + old);
    }
}

// ---------------------------------------------------------------------------------------------------------
// Tokens

QList<Token> KyvDatabase::_getAllTokens(SqliteDatabase &db)
{
    QList<Token> tokens;
    for (const SqliteDatabase::Row &row : db.select(u"tokens"_s, {}, {}, u"rowid"_s)) {
        try {
            tokens.append(Token::fromMap(row));
        } catch (const UnknownTokenTypeException &e) {
            logUnknownTokenType(e);
        }
    }
    return tokens;
}

// Exactly one row is required: none at all is an error here as well, whereas _getTokenForTokenId
// answers that case with std::nullopt. _updateToken relies on the exception to notice a token that
// is not stored.
Token KyvDatabase::_getTokenByTokenId(SqliteDatabase &db, const QString &tokenId)
{
    const QList<SqliteDatabase::Row> rows = db.select(u"tokens"_s, u"tokenId = ?"_s, {tokenId});
    if (rows.size() != 1)
        raiseRowCount(tokenRowCountMessage(rows.size(), tokenId), KyvLogger::Level::Warning);
    return Token::fromMap(rows.first());
}

std::optional<Token> KyvDatabase::_getTokenForTokenId(SqliteDatabase &db, const QString &tokenId)
{
    const QList<SqliteDatabase::Row> rows = db.select(u"tokens"_s, u"tokenId = ?"_s, {tokenId});
    if (rows.isEmpty())
        return std::nullopt;
    if (rows.size() > 1)
        raiseRowCount(tokenRowCountMessage(rows.size(), tokenId), KyvLogger::Level::Warning);
    return Token::fromMap(rows.first());
}

// Updates the stored token or inserts it when there is none. Only the lookup stands inside the
// try, so an error from the update reaches the caller. It reads before it writes, so it belongs in
// an Immediate transaction.
void KyvDatabase::_updateToken(SqliteDatabase &db, const Token &token)
{
    QVariantMap values = token.toMap();
    std::optional<Token> stored;
    try {
        stored = _getTokenByTokenId(db, token.tokenId);
    } catch (const KyvDatabaseException &) {
        // Not stored yet: insert it with its own creation date, possibly none.
        values.insert(u"lastAccess"_s, now());
        db.insert(u"tokens"_s, values);
        return;
    }
    // The stored creation date wins over the one in `token`: a row created at 1000 keeps 1000 even
    // if the caller passes 2000 or no date. Only lastAccess moves on.
    values.insert(u"creationDate"_s, RowReader::nullable(stored->creationDate));
    values.insert(u"lastAccess"_s, now());
    db.update(u"tokens"_s, values, u"tokenId = ?"_s, {token.tokenId});
}

// Replaces both dates of the token, unlike the insertion in _updateToken, which leaves the
// creation date as given. The clock is read once, so the two dates of a new row are equal.
QString KyvDatabase::_insertToken(SqliteDatabase &db, const Token &token)
{
    QVariantMap values = token.toMap();
    const qint64 time = now();
    values.insert(u"creationDate"_s, time);
    values.insert(u"lastAccess"_s, time);
    db.insert(u"tokens"_s, values);
    return token.tokenId;
}

// Looks first, so that a new token gets the current time as its creation date. Calling
// _updateToken alone would also store it, but with the date it brings along.
void KyvDatabase::_insertOrUpdateToken(SqliteDatabase &db, const Token &token)
{
    if (_getTokenForTokenId(db, token.tokenId))
        _updateToken(db, token);
    else
        _insertToken(db, token);
}

// Removes the token together with the accounts linked to it, all links of those accounts, and the
// services that no remaining account uses.
void KyvDatabase::_deleteToken(SqliteDatabase &db, const Token &token)
{
    // Read everything first: the services are checked once their links are gone.
    const QList<User> users = _getUsersForToken(db, token);
    const QList<Service> services = _getServicesForToken(db, token);
    for (const User &user : users) {
        db.remove(u"userToServices"_s, u"userId = ?"_s, {RowReader::nullable(user.userId)});
        db.remove(u"users"_s, u"userId = ?"_s, {RowReader::nullable(user.userId)});
    }
    db.remove(u"tokenToUsers"_s, u"tokenId = ?"_s, {token.tokenId});
    db.remove(u"tokens"_s, u"tokenId = ?"_s, {token.tokenId});
    for (const Service &service : services) {
        // A service linked to account 1 of this token and account 2 of another has lost only the
        // link of account 1 by now, so the query still finds a row and the service stays. A
        // service listed twice does no harm: the second removal matches nothing.
        if (db.query(u"SELECT 1 FROM userToServices WHERE serviceId = ? LIMIT 1"_s, {service.serviceId})
                .isEmpty())
            db.remove(u"services"_s, u"serviceId = ?"_s, {service.serviceId});
    }
}

void KyvDatabase::_nameUnknownTokens(SqliteDatabase &db, const QString &accessKeyText)
{
    // Numbered among all keys, oldest first; keys without a creation date come first.
    const QList<SqliteDatabase::Row> rows =
        db.query(u"SELECT tokenId, tokenName FROM tokens ORDER BY creationDate ASC, rowid ASC"_s);
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const SqliteDatabase::Row &row = rows.at(i);
        if (row.value(u"tokenName"_s).toString() != unknownTokenName)
            continue;
        // The number is the position among all keys, named ones included. With the names "Work",
        // "UNKNOWN", "UNKNOWN" and the text "Key", the last two become "Key 2" and "Key 3". The
        // rows were read completely beforehand, so these updates do not disturb the loop.
        db.update(u"tokens"_s, {{u"tokenName"_s, accessKeyText + u' ' + QString::number(i + 1)}},
                  u"tokenId = ?"_s, {row.value(u"tokenId"_s)});
    }
}

QCoro::Task<QList<Token>> KyvDatabase::getAllTokens()
{
    auto future = _run([](SqliteDatabase &db) { return _getAllTokens(db); });
    co_return co_await future;
}

// Coroutines here take their parameters by value because the frame then owns them; a reference
// could dangle while the coroutine is suspended. The lambda captures a copy of its own for the
// job.
QCoro::Task<Token> KyvDatabase::getTokenByTokenId(QString tokenId)
{
    auto future = _run([tokenId](SqliteDatabase &db) { return _getTokenByTokenId(db, tokenId); });
    co_return co_await future;
}

QCoro::Task<QList<std::optional<Token>>> KyvDatabase::getTokensByTokenIds(QStringList tokenIds)
{
    auto future = _run([tokenIds](SqliteDatabase &db) {
        return db.transaction(SqliteDatabase::TransactionMode::Deferred, [&] {
            QList<std::optional<Token>> tokens;
            tokens.reserve(tokenIds.size());
            for (const QString &tokenId : tokenIds) {
                try {
                    tokens.append(_getTokenByTokenId(db, tokenId));
                } catch (const KyvDatabaseException &) {
                    tokens.append(std::nullopt);
                } catch (const UnknownTokenTypeException &e) {
                    logUnknownTokenType(e);
                    tokens.append(std::nullopt);
                }
            }
            return tokens;
        });
    });
    co_return co_await future;
}

QCoro::Task<QList<Token>> KyvDatabase::getElectronicHealthcardTokens()
{
    QList<Token> tokens = co_await getAllTokens();
    tokens.removeIf([](const Token &token) { return token.tokenType != TokenType::TT_40000001; });
    co_return tokens;
}

QCoro::Task<void> KyvDatabase::updateToken(Token token)
{
    auto future = _run([token](SqliteDatabase &db) {
        // Immediate takes the write lock before the first read, so no other process can change or
        // insert the row between the lookup and the write.
        db.transaction(SqliteDatabase::TransactionMode::Immediate, [&] { _updateToken(db, token); });
    });
    co_await future;
}

QCoro::Task<void> KyvDatabase::deleteToken(Token token)
{
    auto future = _run([token](SqliteDatabase &db) {
        // One transaction for all the deletions, so other processes do not see a token gone while
        // its accounts and links remain.
        db.transaction(SqliteDatabase::TransactionMode::Immediate, [&] { _deleteToken(db, token); });
    });
    co_await future;
}

QCoro::Task<void> KyvDatabase::nameUnknownTokens(QString accessKeyText)
{
    auto future = _run([accessKeyText](SqliteDatabase &db) {
        db.transaction(SqliteDatabase::TransactionMode::Immediate,
                       [&] { _nameUnknownTokens(db, accessKeyText); });
    });
    co_await future;
}

// ---------------------------------------------------------------------------------------------------------
// Services

Service KyvDatabase::_getServiceByServiceId(SqliteDatabase &db, const QString &serviceId)
{
    const QList<SqliteDatabase::Row> rows = db.select(u"services"_s, u"serviceId = ?"_s, {serviceId});
    if (rows.size() != 1)
        raiseRowCount(serviceRowCountMessage(rows.size(), serviceId), KyvLogger::Level::Error);
    return Service::fromMap(rows.first());
}

// Writes every column that toMap supplies. If no row has this id nothing changes and nothing is
// reported, so callers check for existence first.
void KyvDatabase::_updateService(SqliteDatabase &db, const Service &service)
{
    db.update(u"services"_s, service.toMap(), u"serviceId = ?"_s, {service.serviceId});
}

// An existing row is left as it is. Several rows with the same id are only logged here, whereas
// _checkIfServiceExists raises for them.
void KyvDatabase::_insertServiceIfNotAlreadyExists(SqliteDatabase &db, const Service &service)
{
    const QList<SqliteDatabase::Row> rows = db.select(u"services"_s, u"serviceId = ?"_s, {service.serviceId});
    if (rows.isEmpty()) {
        db.insert(u"services"_s, service.toMap());
    } else if (rows.size() > 1) {
        const KyvDatabaseException exception(std::nullopt,
                                             serviceRowCountMessage(rows.size(), service.serviceId));
        logger().error(exception.toString(), StackTrace::current());
    }
}

// `found` may be null. It is filled only when exactly one row matches, which spares the caller a
// second query; otherwise it keeps its old content.
bool KyvDatabase::_checkIfServiceExists(SqliteDatabase &db, const Service &service,
                                        SqliteDatabase::Row *found)
{
    const QList<SqliteDatabase::Row> rows = db.select(u"services"_s, u"serviceId = ?"_s, {service.serviceId});
    if (rows.size() > 1)
        raiseRowCount(serviceRowCountMessage(rows.size(), service.serviceId), KyvLogger::Level::Error);
    if (rows.size() == 1 && found)
        *found = rows.first();
    return rows.size() == 1;
}

void KyvDatabase::_insertOrUpdateService(SqliteDatabase &db, const Service &service)
{
    SqliteDatabase::Row stored;
    if (!_checkIfServiceExists(db, service, &stored)) {
        _insertServiceIfNotAlreadyExists(db, service);
        return;
    }
    // Every request stores its service; a row that holds these values already is not written again, since
    // each write transaction is flushed to disk and holds up the reads queued behind it.
    if (!_rowHolds(stored, service.toMap()))
        _updateService(db, service);
}

// Only the keys in `values` are compared, so further columns of the row do not matter. Values are
// compared as text because their types may differ: 5 as an int and as a 64-bit integer both read
// "5". The null check comes first since null and the empty string both give empty text. A column
// absent from the row counts as null.
bool KyvDatabase::_rowHolds(const QVariantMap &row, const QVariantMap &values)
{
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        const QVariant stored = row.value(it.key());
        if (stored.isNull() != it.value().isNull() || stored.toString() != it.value().toString())
            return false;
    }
    return true;
}

QCoro::Task<Service> KyvDatabase::getServiceByServiceId(QString serviceId)
{
    auto future = _run([serviceId](SqliteDatabase &db) { return _getServiceByServiceId(db, serviceId); });
    co_return co_await future;
}

QCoro::Task<void> KyvDatabase::insertOrUpdateService(Service service)
{
    auto future = _run([service](SqliteDatabase &db) {
        db.transaction(SqliteDatabase::TransactionMode::Immediate,
                       [&] { _insertOrUpdateService(db, service); });
    });
    co_await future;
}

// ---------------------------------------------------------------------------------------------------------
// Accounts and links

User KyvDatabase::_getUserById(SqliteDatabase &db, qint64 userId)
{
    const QList<SqliteDatabase::Row> rows = db.select(u"users"_s, u"userId = ?"_s, {userId});
    if (rows.size() != 1)
        raiseRowCount(u"Found "_s + QString::number(rows.size()) + u" User(s) in database with id: "_s +
                          QString::number(userId),
                      KyvLogger::Level::Error);
    return User::fromMap(rows.first());
}

// The order of the link rows matters: getOldestUserForTokenAndService takes the first match as the
// oldest. A link to an account that does not exist makes the whole call raise through
// _getUserById.
QList<User> KyvDatabase::_getUsersForToken(SqliteDatabase &db, const Token &token)
{
    QList<User> users;
    for (const SqliteDatabase::Row &row :
         db.select(u"tokenToUsers"_s, u"tokenId = ?"_s, {token.tokenId}, u"rowid"_s))
        users.append(_getUserById(db, RowReader::requiredInt(row, u"userId"_s)));
    return users;
}

// A link whose service row is missing fails the whole call, as _getServiceByServiceId does not
// accept zero rows.
QList<Service> KyvDatabase::_getServicesForUser(SqliteDatabase &db, const User &user)
{
    QList<Service> services;
    const QList<SqliteDatabase::Row> rows =
        db.select(u"userToServices"_s, u"userId = ?"_s, {RowReader::nullable(user.userId)}, u"rowid"_s);
    for (const SqliteDatabase::Row &row : rows)
        services.append(_getServiceByServiceId(db, RowReader::requiredString(row, u"serviceId"_s)));
    return services;
}

// A service appears once for each account that links to it, so the list can hold duplicates when a
// key was registered there more than once.
QList<Service> KyvDatabase::_getServicesForToken(SqliteDatabase &db, const Token &token)
{
    QList<Service> services;
    for (const User &user : _getUsersForToken(db, token))
        services.append(_getServicesForUser(db, user));
    return services;
}

std::optional<User> KyvDatabase::_getOldestUserForTokenAndService(SqliteDatabase &db, const Token &token,
                                                                  const Service &service)
{
    for (const User &user : _getUsersForToken(db, token)) {
        if (_userHasService(db, user, service))
            return user;
    }
    return std::nullopt;
}

bool KyvDatabase::_userHasService(SqliteDatabase &db, const User &user, const Service &service)
{
    const QList<Service> services = _getServicesForUser(db, user);
    return std::any_of(services.cbegin(), services.cend(),
                       [&service](const Service &candidate) { return candidate.hasSameId(service); });
}

QList<User> KyvDatabase::_getAllUsers(SqliteDatabase &db)
{
    QList<User> users;
    for (const SqliteDatabase::Row &row : db.select(u"users"_s, {}, {}, u"accountId ASC, userId ASC"_s))
        users.append(User::fromMap(row));
    return users;
}

// Checks each account by reading its services: ten accounts with one link each take 1 + 10 + 10 =
// 21 queries. The caller's transaction makes all of them see the same state.
QList<User> KyvDatabase::_getUsersForService(SqliteDatabase &db, const Service &service)
{
    QList<User> users = _getAllUsers(db);
    users.removeIf([&](const User &user) { return !_userHasService(db, user, service); });
    return users;
}

// An account must belong to exactly one token. One without an id raises too, since a comparison
// with null matches no row in SQL; the message then says "null".
Token KyvDatabase::_getTokenForUser(SqliteDatabase &db, const User &user)
{
    const QList<SqliteDatabase::Row> rows =
        db.select(u"tokenToUsers"_s, u"userId = ?"_s, {RowReader::nullable(user.userId)});
    if (rows.size() != 1)
        raiseRowCount(u"Found "_s + QString::number(rows.size()) +
                          u" Token(s) in database for User with id: "_s +
                          (user.userId ? QString::number(*user.userId) : u"null"_s),
                      KyvLogger::Level::Warning);
    return _getTokenByTokenId(db, RowReader::requiredString(rows.first(), u"tokenId"_s));
}

// The returned number serves as the userId of the links, so the account has to be inserted before
// them.
qint64 KyvDatabase::_insertUser(SqliteDatabase &db, const User &user)
{
    return db.insert(u"users"_s, user.toMap());
}

// Calling this twice for the same pair leaves one row. That matters because _getTokenForUser
// raises when it finds a second link for an account.
void KyvDatabase::_insertTokenToUser(SqliteDatabase &db, const QString &tokenId, qint64 userId)
{
    if (db.query(u"SELECT 1 FROM tokenToUsers WHERE tokenId = ? AND userId = ? LIMIT 1"_s, {tokenId, userId})
            .isEmpty())
        db.insert(u"tokenToUsers"_s, {{u"tokenId"_s, tokenId}, {u"userId"_s, userId}});
}

void KyvDatabase::_insertUserToService(SqliteDatabase &db, qint64 userId, const QString &serviceId)
{
    if (db.query(u"SELECT 1 FROM userToServices WHERE userId = ? AND serviceId = ? LIMIT 1"_s,
                 {userId, serviceId})
            .isEmpty())
        db.insert(u"userToServices"_s, {{u"userId"_s, userId}, {u"serviceId"_s, serviceId}});
}

QCoro::Task<QList<Service>> KyvDatabase::getServicesForToken(Token token)
{
    auto future = _run([token](SqliteDatabase &db) {
        // Deferred gives all the queries inside one consistent view without asking for the write
        // lock. Without it, an account deleted by another process between two queries would make
        // _getUserById raise.
        return db.transaction(SqliteDatabase::TransactionMode::Deferred,
                              [&] { return _getServicesForToken(db, token); });
    });
    co_return co_await future;
}

QCoro::Task<std::optional<User>> KyvDatabase::getOldestUserForTokenAndService(Token token, Service service)
{
    auto future = _run([token, service](SqliteDatabase &db) {
        return db.transaction(SqliteDatabase::TransactionMode::Deferred,
                              [&] { return _getOldestUserForTokenAndService(db, token, service); });
    });
    co_return co_await future;
}

QCoro::Task<QList<ServiceUserMap>> KyvDatabase::getServicesUsersMaps(QList<Token> tokens)
{
    auto future = _run([tokens](SqliteDatabase &db) {
        return db.transaction(SqliteDatabase::TransactionMode::Deferred, [&] {
            QList<ServiceUserMap> maps;
            maps.reserve(tokens.size());
            for (const Token &token : tokens) {
                ServiceUserMap map;
                for (const Service &service : _getServicesForToken(db, token))
                    map.append({service, _getOldestUserForTokenAndService(db, token, service)});
                maps.append(map);
            }
            return maps;
        });
    });
    co_return co_await future;
}

QCoro::Task<QList<User>> KyvDatabase::getUsersForService(Service service)
{
    auto future = _run([service](SqliteDatabase &db) {
        return db.transaction(SqliteDatabase::TransactionMode::Deferred,
                              [&] { return _getUsersForService(db, service); });
    });
    co_return co_await future;
}

QCoro::Task<Token> KyvDatabase::getTokenForUser(User user)
{
    auto future = _run([user](SqliteDatabase &db) {
        return db.transaction(SqliteDatabase::TransactionMode::Deferred,
                              [&] { return _getTokenForUser(db, user); });
    });
    co_return co_await future;
}

QCoro::Task<QList<Token>> KyvDatabase::getTokensForService(QList<Token> tokens, Service service)
{
    auto future = _run([tokens, service](SqliteDatabase &db) {
        return db.transaction(SqliteDatabase::TransactionMode::Deferred, [&] {
            QList<Token> stored;
            for (const User &user : _getUsersForService(db, service)) {
                std::optional<Token> token;
                try {
                    token = _getTokenForUser(db, user);
                } catch (const UnknownTokenTypeException &e) {
                    logUnknownTokenType(e);
                    continue;
                }
                if (std::any_of(tokens.cbegin(), tokens.cend(),
                                [&token](const Token &offered) { return offered.tokenId == token->tokenId; }))
                    stored.append(std::move(*token));
            }
            return stored;
        });
    });
    co_return co_await future;
}

// ---------------------------------------------------------------------------------------------------------
// After a request

QCoro::Task<void> KyvDatabase::updateAfterRegister(User user, Service service, Token token)
{
    auto future = _run([user, service, token](SqliteDatabase &db) {
        // Token, account, service and links are written together, so no account is left without
        // its links. Only the order of the steps that need userId is fixed: it exists once
        // _insertUser has returned.
        db.transaction(SqliteDatabase::TransactionMode::Immediate, [&] {
            _insertOrUpdateToken(db, token);
            // A new account link every time, also for a key already registered at this service.
            const qint64 userId = _insertUser(db, user);
            _insertTokenToUser(db, token.tokenId, userId);
            _insertOrUpdateService(db, service);
            _insertUserToService(db, userId, service.serviceId);
        });
    });
    co_await future;
}

QCoro::Task<void> KyvDatabase::updateAfterAuthenticate(Token token, Service service)
{
    auto future = _run([token, service](SqliteDatabase &db) {
        db.transaction(SqliteDatabase::TransactionMode::Immediate, [&] {
            _updateToken(db, token);
            _insertOrUpdateService(db, service);
            // Any account of the token that already links to this service is enough, and then no
            // new one is added. Repeated logins therefore do not pile up accounts, whereas each
            // registration adds one.
            const QList<Service> known = _getServicesForToken(db, token);
            if (std::any_of(known.cbegin(), known.cend(),
                            [&service](const Service &candidate) { return candidate.hasSameId(service); }))
                return;
            // Tokens and services are connected only through an account, so a login at a service
            // that is not yet linked needs one even though nothing is known about it. A default
            // User takes that place.
            const qint64 userId = _insertUser(db, User());
            _insertTokenToUser(db, token.tokenId, userId);
            _insertUserToService(db, userId, service.serviceId);
        });
    });
    co_await future;
}

// ---------------------------------------------------------------------------------------------------------
// Activities

qint64 KyvDatabase::_freeActivityDate(SqliteDatabase &db, qint64 wanted)
{
    if (db.query(u"SELECT 1 FROM activities WHERE activityDate = ? LIMIT 1"_s, {wanted}).isEmpty())
        return wanted;
    // Taken, so the newest date is at least `wanted`.
    return db.query(u"SELECT max(activityDate) AS newest FROM activities"_s)
               .first()
               .value(u"newest"_s)
               .toLongLong() +
           1;
}

// Keeps the newest maxActivities rows; with a limit of three, the dates 1 to 4 lose 1. Rows are
// told apart by date alone, which works because _freeActivityDate gives out no date twice. An
// activity older than all the kept ones is removed right after its insertion when the table is
// full.
void KyvDatabase::_deleteOldActivites(SqliteDatabase &db)
{
    db.execute(u"DELETE FROM activities WHERE activityDate NOT IN "
               "(SELECT activityDate FROM activities ORDER BY activityDate DESC LIMIT ?)"_s,
               {maxActivities});
}

QCoro::Task<void> KyvDatabase::insertActivity(Activity activity)
{
    auto future = _run([activity](SqliteDatabase &db) {
        // The write lock is taken first, so that no other process takes the same date in between.
        db.transaction(SqliteDatabase::TransactionMode::Immediate, [&] {
            QVariantMap values = activity.toMap();
            // Replaces the date that toMap supplied, so the stored date can be later than the one
            // in `activity`.
            values.insert(u"activityDate"_s, _freeActivityDate(db, activity.activityDate));
            db.insert(u"activities"_s, values);
            _deleteOldActivites(db);
        });
    });
    co_await future;
}

QCoro::Task<QList<Activity>> KyvDatabase::getActivities(bool newestFirst)
{
    auto future = _run([newestFirst](SqliteDatabase &db) {
        QList<Activity> activities;
        const QString order = newestFirst ? u"activityDate DESC"_s : u"activityDate ASC"_s;
        for (const SqliteDatabase::Row &row : db.select(u"activities"_s, {}, {}, order))
            activities.append(Activity::fromMap(row));
        return activities;
    });
    co_return co_await future;
}

QCoro::Task<void> KyvDatabase::deleteAllActivities()
{
    auto future = _run([](SqliteDatabase &db) { db.remove(u"activities"_s); });
    co_await future;
}

// ---------------------------------------------------------------------------------------------------------
// Pending transactions

QCoro::Task<void> KyvDatabase::insertPendingTransaction(PendingTransaction pendingTransaction)
{
    // A single statement is atomic in SQLite by itself, so no transaction is opened here.
    auto future = _run([pendingTransaction](SqliteDatabase &db) {
        db.insert(u"pendingTransactions"_s, pendingTransaction.toMap());
    });
    co_await future;
}

QCoro::Task<QList<PendingTransaction>> KyvDatabase::getPendingTransactions()
{
    auto future = _run([](SqliteDatabase &db) {
        QList<PendingTransaction> pending;
        for (const SqliteDatabase::Row &row :
             db.select(u"pendingTransactions"_s, {}, {}, u"pendingTransactionDate DESC"_s))
            pending.append(PendingTransaction::fromMap(row));
        return pending;
    });
    co_return co_await future;
}

QCoro::Task<void> KyvDatabase::deletePendingTransaction(QString uri)
{
    auto future = _run([uri](SqliteDatabase &db) {
        // Removes every row with this URI; when there is none, nothing happens and no error is
        // raised.
        db.remove(u"pendingTransactions"_s, u"pendingTransactionUri = ?"_s, {uri});
    });
    co_await future;
}

QCoro::Task<void> KyvDatabase::deleteAllPendingTransactions()
{
    auto future = _run([](SqliteDatabase &db) { db.remove(u"pendingTransactions"_s); });
    co_await future;
}

// ---------------------------------------------------------------------------------------------------------
// Keys the engine no longer holds

QCoro::Task<QList<Token>> KyvDatabase::deleteUnknownTokens(QStringList usedTokenIds)
{
    // Returns the tokens that remain. An empty usedTokenIds counts as "none in use", so every
    // token goes except those that isNeverDeletedAsUnknown protects; callers must not pass an
    // empty list merely because the ids could not be determined.
    QList<Token> all = co_await getAllTokens();
    QList<Token> unknown = all;
    unknown.removeIf([&usedTokenIds](const Token &token) {
        return token.isNeverDeletedAsUnknown() || usedTokenIds.contains(token.tokenId);
    });
    if (!unknown.isEmpty()) {
        logger().debug(u"Deleting "_s + QString::number(unknown.size()) + u" unknown tokens"_s);
        for (const Token &token : std::as_const(unknown)) {
            logger().debug(u"Deleting unknown token from database with ID "_s + token.tokenId);
            // Each token is deleted in a transaction of its own. If one deletion throws, the
            // earlier ones stay in effect and the caller gets the exception instead of a list.
            co_await deleteToken(token);
            // Done after the deletion has succeeded, so the result matches the database without
            // reading it again.
            all.removeIf([&token](const Token &kept) { return kept.tokenId == token.tokenId; });
        }
    }
    co_return all;
}

QCoro::Task<void> KyvDatabase::nameUnknownTokensIfAny(QList<Token> tokens, QString accessKeyText)
{
    // Naming writes, so it goes to the database only when a key is still called "UNKNOWN": at most starts
    // none is.
    if (std::none_of(tokens.cbegin(), tokens.cend(),
                     [](const Token &token) { return token.tokenName == unknownTokenName; }))
        co_return;
    // `tokens` only decides whether to go to the database; the naming reads the rows afresh. The
    // caller's own list keeps the old names and has to be read again to show the new ones.
    co_await nameUnknownTokens(std::move(accessKeyText));
}
