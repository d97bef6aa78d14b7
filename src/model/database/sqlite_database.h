#pragma once

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>

#include <memory>
#include <optional>
#include <type_traits>

struct sqlite3;
struct sqlite3_stmt;

// One open connection to an SQLite file through SQLite's C interface. Every value goes into a statement
// as a bound parameter; table and column names come from the code only. Failures raise SqliteException.
// Not thread-safe: one thread uses the connection at a time.
//
// A row is a map from column name to value: an integer as qint64, a real as double, a text as QString,
// a blob as QByteArray and NULL as an invalid QVariant. In values to write, an invalid or null QVariant
// is NULL.
class SqliteDatabase
{
public:
    using Row = QVariantMap;

    enum class Missing
    {
        Create,
        Fail
    };

    // Opens the file read-write, creating it when it is missing unless told to fail. A second process that
    // holds the file makes a statement wait up to `busyTimeoutMs` milliseconds (never past the busy
    // deadline, while one is set) before it fails with SQLITE_BUSY; a wait that runs out is logged.
    static std::unique_ptr<SqliteDatabase> open(const QString &path, int busyTimeoutMs,
                                                Missing missing = Missing::Create);
    // One end for all waits from now on, however many statements meet the file held: a statement that
    // meets it after the deadline fails at once. std::nullopt leaves each wait to the busy timeout again.
    void setBusyDeadline(std::optional<QDeadlineTimer> deadline) { _busyDeadline = deadline; }
    ~SqliteDatabase();
    SqliteDatabase(const SqliteDatabase &) = delete;
    SqliteDatabase &operator=(const SqliteDatabase &) = delete;

    const QString &path() const { return _path; }

    // Runs one statement to its end and returns the rows it gave, if any.
    QList<Row> query(const QString &sql, const QVariantList &arguments = {});
    // Runs one statement to its end and returns the number of rows it changed.
    int execute(const QString &sql, const QVariantList &arguments = {});

    // SELECT * FROM table [WHERE where] [ORDER BY orderBy]; `where` uses "?" for each of `whereArguments`.
    QList<Row> select(const QString &table, const QString &where = {},
                      const QVariantList &whereArguments = {}, const QString &orderBy = {});
    // INSERT INTO table (the map's keys) VALUES (its values); returns the new row's rowid.
    qint64 insert(const QString &table, const Row &values);
    // UPDATE table SET (the map's keys) = (its values) WHERE where; returns the number of changed rows.
    int update(const QString &table, const Row &values, const QString &where,
               const QVariantList &whereArguments);
    // DELETE FROM table [WHERE where]; returns the number of deleted rows.
    int remove(const QString &table, const QString &where = {}, const QVariantList &whereArguments = {});

    int userVersion();
    void setUserVersion(int version);

    // True when SQLite's integrity check finds nothing wrong; false when it finds damage or the file is
    // too damaged to be checked. Other failures (the file is busy) are raised.
    bool isIntact();
    // Replaces the whole content of this database by that of `source`, in one write transaction that
    // other connections to the file wait for; they see the new content afterwards. The old content is
    // not read, so this works on a file with damaged pages, as long as its header is readable.
    void replaceWith(SqliteDatabase &source);

    enum class TransactionMode
    {
        // Takes the file's locks only when the first statement needs them: for reading.
        Deferred,
        // Takes the write lock at once, waiting for other processes as the busy timeout allows.
        Immediate,
        // Locks out readers too, until the end.
        Exclusive
    };

    // Runs `steps` inside one transaction; any failure rolls everything back and is raised again.
    template <typename Steps>
    auto transaction(TransactionMode mode, Steps &&steps) -> decltype(steps())
    {
        execute(mode == TransactionMode::Exclusive   ? QStringLiteral("BEGIN EXCLUSIVE")
                : mode == TransactionMode::Immediate ? QStringLiteral("BEGIN IMMEDIATE")
                                                     : QStringLiteral("BEGIN DEFERRED"));
        try {
            if constexpr (std::is_void_v<decltype(steps())>) {
                steps();
                execute(QStringLiteral("COMMIT"));
            } else {
                auto result = steps();
                execute(QStringLiteral("COMMIT"));
                return result;
            }
        } catch (...) {
            _rollback();
            throw;
        }
    }

private:
    SqliteDatabase(sqlite3 *handle, QString path, int busyTimeoutMs);
    sqlite3_stmt *_prepare(const QString &sql);
    void _bind(sqlite3_stmt *statement, const QVariantList &arguments);
    [[noreturn]] void _fail(int resultCode, const QString &context);
    void _rollback() noexcept;
    static QString _quoted(const QString &identifier);

    // SQLite's busy handler: sleeps a little more at each `attempt` (0 for a statement's first) until the
    // wait's end; 0 gives up.
    static int _waitWhileBusy(void *database, int attempt);

    sqlite3 *_handle;
    QString _path;
    int _busyTimeoutMs = 0;
    std::optional<QDeadlineTimer> _busyDeadline;
    // The current wait: its end and how long it has run.
    QDeadlineTimer _busyWaitEnd;
    QElapsedTimer _busyWaited;
    // Prepared statements by their text, reset after every use.
    QHash<QString, sqlite3_stmt *> _statements;
};
