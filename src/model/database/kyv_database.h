#pragma once

#include "base/serial_executor.h"
#include "model/activity.h"
#include "model/database/sqlite_exception.h"
#include "model/pending_transaction.h"
#include "model/service.h"
#include "model/service_user_map.h"
#include "model/token.h"
#include "model/user.h"

#include <QDeadlineTimer>
#include <QList>
#include <QString>
#include <QStringList>
#include <qcoro/qcorotask.h>

#include <atomic>
#include <exception>
#include <memory>
#include <optional>

class SqliteDatabase;

// The local database "kyv.db" in the application-support directory: services, account links, access keys,
// the activity history and pending transactions.
//
// One process-wide instance. Its connection lives on one background worker thread that runs the calls in
// the order they were made; every operation returns a task that resumes on the awaiting thread with the
// result, or with the operation's exception. Each operation runs as one transaction, so a second client
// process working on the same file never sees or leaves half of one; statements wait for the other
// process instead of failing while it holds the file.
//
// Reads that expect exactly one row raise KyvDatabaseException (700003) for any other number of rows.
// SQLite's own failures (a constraint, a full disk) reach the caller as SqliteException. When an operation
// finds the file damaged, the damaged file is copied aside as "kyv.db.unreadable-<time>", the database
// starts anew in the same file, and the operation runs once more on the new one.
//
// A newer client sharing the file may have stored keys of types this version does not know: the reads of
// several keys leave such a row out (logged) and read the others; a read of that one key raises
// UnknownTokenTypeException (700013).
class KyvDatabase
{
public:
    static constexpr int databaseVersion = 10;
    static constexpr int maxActivities = 30;
    // How long a statement waits for another process that holds the file.
    static constexpr int busyTimeoutMs = 10'000;
    // Test hook: the wait of the connections opened from now on instead of busyTimeoutMs.
    static void setBusyTimeoutForTesting(int milliseconds);
    // How many unreadable files moved aside are kept, the newest ones.
    static constexpr int keptUnreadableFiles = 3;

    static KyvDatabase &instance();

    // Opens "kyv.db" (creating or upgrading it to version 10) and keeps the connection. Does nothing when
    // it is open already. A file that cannot be read or upgraded is moved aside as
    // "kyv.db.unreadable-<time>" and a new database is started; failures that may pass (the file is busy
    // or cannot be written) are raised without touching the file.
    static QCoro::Task<void> initDatabase();
    // Begins opening "kyv.db" on the worker before initDatabase is called, so that the opening runs beside
    // the rest of the start-up. Quiet and without changes: only a file at the current version is kept open;
    // anything else (no file, an old or unreadable one, a failure) is left to initDatabase, which deals
    // with it and reports it as always. A file held by another process is waited for once: the time this
    // opening waited counts towards initDatabase's, so the two wait busyTimeoutMs in all.
    static void openInBackground();

    // Tokens.
    QCoro::Task<QList<Token>> getAllTokens();
    QCoro::Task<Token> getTokenByTokenId(QString tokenId);
    // For each identifier, in order, what getTokenByTokenId gives for it, or nothing where that raises
    // KyvDatabaseException (no row, or more than one). One read for all of them.
    QCoro::Task<QList<std::optional<Token>>> getTokensByTokenIds(QStringList tokenIds);
    QCoro::Task<QList<Token>> getElectronicHealthcardTokens();
    // Stores `token`: an existing row keeps its creation date; a missing row is inserted. Either way the
    // last access becomes now.
    QCoro::Task<void> updateToken(Token token);
    // Deletes the key, its account links, and every service that no account uses any more.
    QCoro::Task<void> deleteToken(Token token);
    // Names each key still called "UNKNOWN" by `accessKeyText` (the text "access_key", "Access key"), a blank
    // and its number among all keys by creation date.
    QCoro::Task<void> nameUnknownTokens(QString accessKeyText);
    // nameUnknownTokens, left out when none of `tokens` (all keys, as just read) is called "UNKNOWN".
    QCoro::Task<void> nameUnknownTokensIfAny(QList<Token> tokens, QString accessKeyText);
    // Deletes the rows of software keys whose identifiers are not among `usedTokenIds` (the keys the engine
    // still holds) and returns the keys left. USB keys, the health card and user name and password entries
    // are never deleted this way.
    QCoro::Task<QList<Token>> deleteUnknownTokens(QStringList usedTokenIds);

    // Services, accounts and their links.
    QCoro::Task<Service> getServiceByServiceId(QString serviceId);
    QCoro::Task<void> insertOrUpdateService(Service service);
    // One entry per account link, so a service can be listed more than once.
    QCoro::Task<QList<Service>> getServicesForToken(Token token);
    QCoro::Task<std::optional<User>> getOldestUserForTokenAndService(Token token, Service service);
    // For each key, in order, its service-user map: each service of getServicesForToken with what
    // getOldestUserForTokenAndService gives for it. One read for all keys.
    QCoro::Task<QList<ServiceUserMap>> getServicesUsersMaps(QList<Token> tokens);
    QCoro::Task<QList<User>> getUsersForService(Service service);
    QCoro::Task<Token> getTokenForUser(User user);
    // The stored keys, one per account at `service`, whose identifier is among `tokens`.
    QCoro::Task<QList<Token>> getTokensForService(QList<Token> tokens, Service service);

    // After a request the engine accepted.
    QCoro::Task<void> updateAfterRegister(User user, Service service, Token token);
    QCoro::Task<void> updateAfterAuthenticate(Token token, Service service);

    // Activities: at most the newest 30 remain. An activity whose date another one holds already (two
    // client processes finishing in the same millisecond) takes the millisecond after the newest stored
    // one, so that the order of recording is kept.
    QCoro::Task<void> insertActivity(Activity activity);
    QCoro::Task<QList<Activity>> getActivities(bool newestFirst = false);
    QCoro::Task<void> deleteAllActivities();

    // Pending transactions.
    QCoro::Task<void> insertPendingTransaction(PendingTransaction pendingTransaction);
    // Newest first.
    QCoro::Task<QList<PendingTransaction>> getPendingTransactions();
    QCoro::Task<void> deletePendingTransaction(QString uri);
    QCoro::Task<void> deleteAllPendingTransactions();

    // Test hook: waits for the calls made so far, then closes the connection, so that the next
    // initDatabase opens the file again.
    void closeDatabaseForTesting();
    // Test hook: waits for the calls made so far.
    void waitUntilIdleForTesting() { _worker.waitUntilIdle(); }

    // Runs the calls still waiting and ends the worker thread; calls made afterwards run on the caller's
    // thread. At exit, after the engine calls and before the log writer end.
    void stopWorker() { _worker.stop(); }

    ~KyvDatabase();

private:
    KyvDatabase();
    KyvDatabase(const KyvDatabase &) = delete;
    KyvDatabase &operator=(const KyvDatabase &) = delete;

    // Hands `job(connection)` to the worker; raises there when the connection has not been opened.
    // Callers keep the returned future in a local and await that: GCC 12 destroys a capturing lambda twice
    // when it is a temporary inside a co_await expression.
    template <typename Job>
    auto _run(Job job)
    {
        return _worker.submit([this, job = std::move(job)]() mutable {
            try {
                return job(_connection());
            } catch (const SqliteException &e) {
                // Its failed steps were rolled back; it runs once more on the database that replaced the
                // damaged one.
                if (!e.isDamage() || !_setAsideDamagedDatabase(e))
                    throw;
            }
            return job(_connection());
        });
    }
    SqliteDatabase &_connection();

    // Opening, on the worker thread.
    void _initDatabaseOnWorker();
    void _openCurrentQuietlyOnWorker();
    static QString _getDatabasePath();
    // The end of the opening's wait for another process that holds the file, begun by the first opening
    // that needs it.
    QDeadlineTimer _openingWaitEnd();
    // The openings' statements wait for another process that holds the file until `waitEnd` at most; the
    // opened connection's statements each wait busyTimeoutMs.
    static std::unique_ptr<SqliteDatabase> _openDatabase(const QString &path, const QDeadlineTimer &waitEnd);
    static std::unique_ptr<SqliteDatabase> _openDatabaseDesktop(const QString &path,
                                                                const QDeadlineTimer &waitEnd);
    static std::unique_ptr<SqliteDatabase> _openDatabaseMobile(const QString &path,
                                                               const QDeadlineTimer &waitEnd);
    static std::unique_ptr<SqliteDatabase> _openWithSchema(const QString &path,
                                                           const QDeadlineTimer &waitEnd);
    static void _onCreate(SqliteDatabase &db, int version);
    static void _onUpgrade(SqliteDatabase &db, int oldVersion, int newVersion);
    static bool _isFaultOfTheFile(const std::exception_ptr &error, const QString &path);
    static void _moveExistingDatabaseAside(const QString &path);
    // After an operation found the open file damaged: keeps a copy of it aside and replaces its content by a
    // new database. True when the file holds a sound database now (also when another process has
    // replaced it meanwhile); false, after logging why, when it could not be replaced.
    bool _setAsideDamagedDatabase(const SqliteException &damage);
    static void _removeOldUnreadableFiles(const QString &path);

    // The operations' steps, on the worker thread.
    static QList<Token> _getAllTokens(SqliteDatabase &db);
    static Token _getTokenByTokenId(SqliteDatabase &db, const QString &tokenId);
    static std::optional<Token> _getTokenForTokenId(SqliteDatabase &db, const QString &tokenId);
    static void _updateToken(SqliteDatabase &db, const Token &token);
    static QString _insertToken(SqliteDatabase &db, const Token &token);
    static void _insertOrUpdateToken(SqliteDatabase &db, const Token &token);
    static void _deleteToken(SqliteDatabase &db, const Token &token);
    static void _nameUnknownTokens(SqliteDatabase &db, const QString &accessKeyText);
    // The keys left after deleting the unknown ones; nullopt when reading them or asking the engine failed
    // (logged).

    static Service _getServiceByServiceId(SqliteDatabase &db, const QString &serviceId);
    static void _insertOrUpdateService(SqliteDatabase &db, const Service &service);
    // True when one row holds the service (copied to `found` when given); more rows raise.
    static bool _checkIfServiceExists(SqliteDatabase &db, const Service &service,
                                      QVariantMap *found = nullptr);
    static void _updateService(SqliteDatabase &db, const Service &service);
    // True when `row` holds each of `values` (same text, same absence).
    static bool _rowHolds(const QVariantMap &row, const QVariantMap &values);
    static void _insertServiceIfNotAlreadyExists(SqliteDatabase &db, const Service &service);

    static User _getUserById(SqliteDatabase &db, qint64 userId);
    static QList<User> _getUsersForToken(SqliteDatabase &db, const Token &token);
    static QList<Service> _getServicesForUser(SqliteDatabase &db, const User &user);
    static QList<Service> _getServicesForToken(SqliteDatabase &db, const Token &token);
    static bool _userHasService(SqliteDatabase &db, const User &user, const Service &service);
    static std::optional<User> _getOldestUserForTokenAndService(SqliteDatabase &db, const Token &token,
                                                                const Service &service);
    static QList<User> _getAllUsers(SqliteDatabase &db);
    static QList<User> _getUsersForService(SqliteDatabase &db, const Service &service);
    static Token _getTokenForUser(SqliteDatabase &db, const User &user);
    static qint64 _insertUser(SqliteDatabase &db, const User &user);
    static void _insertTokenToUser(SqliteDatabase &db, const QString &tokenId, qint64 userId);
    static void _insertUserToService(SqliteDatabase &db, qint64 userId, const QString &serviceId);

    // `wanted` when no activity has that date, else the millisecond after the newest stored activity.
    static qint64 _freeActivityDate(SqliteDatabase &db, qint64 wanted);
    static void _deleteOldActivites(SqliteDatabase &db);

    // Closed last: the worker ends (running the jobs still waiting) before the connection goes.
    std::unique_ptr<SqliteDatabase> _database;
    // Set on the worker once the connection is open, so that initDatabase need not ask the worker again.
    std::atomic<bool> _isOpen = false;
    // On the worker: one wait for a file that another process holds, shared by the read-ahead's opening and
    // initDatabase's, so that a start-up waits busyTimeoutMs in all rather than once for each. Unset again
    // once the connection is open or initDatabase has given up; the next opening then waits anew.
    std::optional<QDeadlineTimer> _openingDeadline;
    SerialExecutor _worker;
};
