#include "model/database/sqlite_database.h"

#include "base/kyv_logger.h"
#include "model/database/sqlite_exception.h"

#include <QStringList>

#include <sqlite3.h>

#include <algorithm>
#include <iterator>
#include <stdexcept>

using namespace Qt::StringLiterals;

namespace {
const KyvLogger &logger()
{
    static const KyvLogger l = KyvLogger::getLogger(u"SqliteDatabase"_s);
    return l;
}

// Statements are kept prepared for reuse; the client's statement texts are a small fixed set, so this only
// guards against unbounded growth.
constexpr qsizetype maxCachedStatements = 128;

// Resets a statement when leaving a scope, so a statement is never left running after an error.
class StatementReset
{
public:
    explicit StatementReset(sqlite3_stmt *statement) : _statement(statement) {}
    ~StatementReset()
    {
        // The reset's own result repeats the error of the last step, so it is ignored: _fail has
        // already put that error into the exception.
        sqlite3_reset(_statement);
        // A reset keeps the bound values, so they are cleared separately; otherwise the cached
        // statement would hold its copies of them until its next use.
        sqlite3_clear_bindings(_statement);
    }
    StatementReset(const StatementReset &) = delete;
    StatementReset &operator=(const StatementReset &) = delete;

private:
    sqlite3_stmt *_statement;
};

QVariant columnValue(sqlite3_stmt *statement, int column)
{
    switch (sqlite3_column_type(statement, column)) {
    case SQLITE_INTEGER:
        return QVariant(static_cast<qint64>(sqlite3_column_int64(statement, column)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(statement, column));
    case SQLITE_TEXT: {
        // The text is fetched before its size, so that sqlite3_column_bytes counts the UTF-8 form.
        // The pointer is good only until the next step, hence the copy into a QString; the
        // explicit length keeps embedded zero characters.
        const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(statement, column));
        return QVariant(QString::fromUtf8(text, sqlite3_column_bytes(statement, column)));
    }
    case SQLITE_BLOB: {
        const auto *data = static_cast<const char *>(sqlite3_column_blob(statement, column));
        return QVariant(QByteArray(data, sqlite3_column_bytes(statement, column)));
    }
    // SQLITE_NULL ends here and becomes an invalid QVariant.
    default:
        return {};
    }
}
} // namespace

SqliteDatabase::SqliteDatabase(sqlite3 *handle, QString path, int busyTimeoutMs)
    : _handle(handle), _path(std::move(path)), _busyTimeoutMs(busyTimeoutMs)
{
    sqlite3_busy_handler(_handle, &SqliteDatabase::_waitWhileBusy, this);
}

int SqliteDatabase::_waitWhileBusy(void *database, int attempt)
{
    // The pauses of SQLite's own busy timeout: short at first, for a holder that is about to finish.
    static constexpr int pausesMs[] = {1, 2, 5, 10, 15, 20, 25, 25, 25, 50, 50, 100};
    auto *db = static_cast<SqliteDatabase *>(database);
    if (attempt == 0) {
        db->_busyWaitEnd = QDeadlineTimer(db->_busyTimeoutMs);
        if (db->_busyDeadline && *db->_busyDeadline < db->_busyWaitEnd)
            db->_busyWaitEnd = *db->_busyDeadline;
        db->_busyWaited.start();
    }
    const qint64 leftMs = db->_busyWaitEnd.remainingTime();
    if (leftMs <= 0) {
        if (attempt > 0)
            logger().warning(u"Another program holds the database file; gave up waiting after "_s +
                             QString::number(db->_busyWaited.elapsed()) + u" ms"_s);
        return 0;
    }
    const int pauseMs = pausesMs[std::min<std::size_t>(std::size_t(attempt), std::size(pausesMs) - 1)];
    sqlite3_sleep(int(std::min<qint64>(leftMs, pauseMs)));
    return 1;
}

std::unique_ptr<SqliteDatabase> SqliteDatabase::open(const QString &path, int busyTimeoutMs, Missing missing)
{
    sqlite3 *handle = nullptr;
    const int flags = SQLITE_OPEN_READWRITE | (missing == Missing::Create ? SQLITE_OPEN_CREATE : 0);
    const int rc = sqlite3_open_v2(path.toUtf8().constData(), &handle, flags, nullptr);
    if (rc != SQLITE_OK) {
        const int code = handle ? sqlite3_extended_errcode(handle) : rc;
        const QString message =
            handle ? QString::fromUtf8(sqlite3_errmsg(handle)) : QString::fromUtf8(sqlite3_errstr(rc));
        sqlite3_close_v2(handle);
        throw SqliteException(code, message + QStringLiteral(" (open ") + path + QLatin1Char(')'));
    }
    sqlite3_extended_result_codes(handle, 1);
    return std::unique_ptr<SqliteDatabase>(new SqliteDatabase(handle, path, busyTimeoutMs));
}

SqliteDatabase::~SqliteDatabase()
{
    // Statements go before the connection: sqlite3_close_v2 would otherwise keep it open in the
    // background until the last one is finalized.
    for (sqlite3_stmt *statement : std::as_const(_statements))
        sqlite3_finalize(statement);
    sqlite3_close_v2(_handle);
}

void SqliteDatabase::_fail(int resultCode, const QString &context)
{
    // The connection's extended code is used only if its low byte matches the failed call's code.
    // For example 1555 (SQLITE_CONSTRAINT_PRIMARYKEY) & 0xff is 19, so it refines a result of 19
    // (SQLITE_CONSTRAINT); with a different low byte, resultCode itself is reported.
    int code = sqlite3_extended_errcode(_handle);
    if ((code & 0xff) != (resultCode & 0xff))
        code = resultCode;
    throw SqliteException(code,
                          QString::fromUtf8(sqlite3_errmsg(_handle)) + QStringLiteral(", while: ") + context);
}

sqlite3_stmt *SqliteDatabase::_prepare(const QString &sql)
{
    if (sqlite3_stmt *cached = _statements.value(sql))
        return cached;
    // With 128 texts cached, the next new one empties the whole cache first. This needs every
    // cached statement to be at rest, which holds because query and execute finish theirs before
    // they return.
    if (_statements.size() >= maxCachedStatements) {
        for (sqlite3_stmt *statement : std::as_const(_statements))
            sqlite3_finalize(statement);
        _statements.clear();
    }
    const QByteArray text = sql.toUtf8();
    sqlite3_stmt *statement = nullptr;
    // One call compiles one statement: no tail pointer is passed, so text after the first
    // statement is not run.
    const int rc = sqlite3_prepare_v3(_handle, text.constData(), static_cast<int>(text.size()),
                                      SQLITE_PREPARE_PERSISTENT, &statement, nullptr);
    if (rc != SQLITE_OK) {
        sqlite3_finalize(statement);
        _fail(rc, sql);
    }
    if (!statement) // only a comment or blanks
        throw SqliteException(SQLITE_MISUSE, QStringLiteral("empty statement"));
    _statements.insert(sql, statement);
    return statement;
}

void SqliteDatabase::_bind(sqlite3_stmt *statement, const QVariantList &arguments)
{
    // SQLite treats an unbound parameter as NULL, so a missing argument would quietly change the
    // meaning of the statement. With "a = ? AND b = ?" and one argument, this raises instead of
    // comparing b with NULL.
    if (arguments.size() != sqlite3_bind_parameter_count(statement))
        throw SqliteException(SQLITE_RANGE, QStringLiteral("statement expects %1 parameters, %2 given")
                                                .arg(sqlite3_bind_parameter_count(statement))
                                                .arg(arguments.size()));
    for (int i = 0; i < arguments.size(); ++i) {
        const QVariant &value = arguments.at(i);
        // SQLite numbers parameters from 1, the list from 0.
        const int index = i + 1;
        int rc = SQLITE_OK;
        // In Qt 6 a variant that holds a null QString is not null itself, so it goes to the text
        // case below and not to NULL.
        if (!value.isValid() || value.isNull()) {
            rc = sqlite3_bind_null(statement, index);
        } else {
            switch (value.typeId()) {
            case QMetaType::Bool:
            case QMetaType::Int:
            case QMetaType::UInt:
            case QMetaType::Long:
            case QMetaType::LongLong:
            case QMetaType::Short:
            case QMetaType::UShort:
            case QMetaType::ULong:
            case QMetaType::ULongLong:
                // A bool is stored as 0 or 1 and therefore reads back as a qint64.
                rc = sqlite3_bind_int64(statement, index, value.toLongLong());
                break;
            case QMetaType::Double:
            case QMetaType::Float:
                rc = sqlite3_bind_double(statement, index, value.toDouble());
                break;
            case QMetaType::QString: {
                const QByteArray text = value.toString().toUtf8();
                // SQLITE_TRANSIENT makes SQLite take its own copy, needed because `text` is gone
                // before the statement is stepped. The blob case below does the same.
                rc = sqlite3_bind_text64(statement, index, text.constData(),
                                         static_cast<sqlite3_uint64>(text.size()), SQLITE_TRANSIENT,
                                         SQLITE_UTF8);
                break;
            }
            case QMetaType::QByteArray: {
                const QByteArray data = value.toByteArray();
                rc = sqlite3_bind_blob64(statement, index, data.constData(),
                                         static_cast<sqlite3_uint64>(data.size()), SQLITE_TRANSIENT);
                break;
            }
            default:
                // Other types, such as QDateTime, must be converted by the caller. This is not a
                // SqliteException, so handlers for that type do not catch it.
                throw std::invalid_argument(std::string("SqliteDatabase: cannot bind a value of type ") +
                                            value.typeName());
            }
        }
        if (rc != SQLITE_OK)
            _fail(rc, QStringLiteral("binding parameter %1").arg(index));
    }
}

QList<SqliteDatabase::Row> SqliteDatabase::query(const QString &sql, const QVariantList &arguments)
{
    sqlite3_stmt *statement = _prepare(sql);
    StatementReset reset(statement);
    _bind(statement, arguments);
    QList<Row> rows;
    const int columns = sqlite3_column_count(statement);
    for (;;) {
        const int rc = sqlite3_step(statement);
        if (rc == SQLITE_DONE)
            break;
        if (rc != SQLITE_ROW)
            _fail(rc, sql);
        Row row;
        // Rows are keyed by column name, so when a join gives two columns named "id", the later
        // one replaces the earlier. Such queries need aliases.
        for (int column = 0; column < columns; ++column)
            row.insert(QString::fromUtf8(sqlite3_column_name(statement, column)),
                       columnValue(statement, column));
        rows.append(std::move(row));
    }
    return rows;
}

int SqliteDatabase::execute(const QString &sql, const QVariantList &arguments)
{
    sqlite3_stmt *statement = _prepare(sql);
    StatementReset reset(statement);
    _bind(statement, arguments);
    // Rows are stepped over and dropped, so a statement that returns some still runs to its end.
    for (;;) {
        const int rc = sqlite3_step(statement);
        if (rc == SQLITE_DONE)
            break;
        if (rc != SQLITE_ROW)
            _fail(rc, sql);
    }
    // SQLite sets this count only for INSERT, UPDATE and DELETE. After other statements, such as
    // BEGIN, it is still that of an earlier change and means nothing.
    return sqlite3_changes(_handle);
}

QString SqliteDatabase::_quoted(const QString &identifier)
{
    // An embedded quote is doubled, so a"b becomes "a""b" and stays one identifier.
    QString escaped = identifier;
    escaped.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + escaped + QLatin1Char('"');
}

QList<SqliteDatabase::Row> SqliteDatabase::select(const QString &table, const QString &where,
                                                  const QVariantList &whereArguments, const QString &orderBy)
{
    // Only the table name is quoted; `where` and `orderBy` enter the text as they are, so values
    // belong in `whereArguments`.
    QString sql = QStringLiteral("SELECT * FROM ") + _quoted(table);
    if (!where.isEmpty())
        sql += QStringLiteral(" WHERE ") + where;
    if (!orderBy.isEmpty())
        sql += QStringLiteral(" ORDER BY ") + orderBy;
    return query(sql, whereArguments);
}

qint64 SqliteDatabase::insert(const QString &table, const Row &values)
{
    QStringList columns;
    QStringList placeholders;
    QVariantList arguments;
    // One pass fills all three lists, so the nth placeholder belongs to the nth argument. The map
    // is sorted by key, so the same set of columns gives the same text and finds the cached
    // statement: b = 2 and a = 1 give ("a", "b") with 1, 2.
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        columns.append(_quoted(it.key()));
        placeholders.append(QStringLiteral("?"));
        arguments.append(it.value());
    }
    const QString sql = columns.isEmpty()
                            ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(_quoted(table))
                            : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                  .arg(_quoted(table), columns.join(QStringLiteral(", ")),
                                       placeholders.join(QStringLiteral(", ")));
    execute(sql, arguments);
    return sqlite3_last_insert_rowid(_handle);
}

int SqliteDatabase::update(const QString &table, const Row &values, const QString &where,
                           const QVariantList &whereArguments)
{
    QStringList assignments;
    QVariantList arguments;
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        assignments.append(_quoted(it.key()) + QStringLiteral(" = ?"));
        arguments.append(it.value());
    }
    // An UPDATE with an empty SET list is not valid SQL, so nothing is run.
    if (assignments.isEmpty())
        return 0;
    // Placeholders are numbered from left to right and SET precedes WHERE, so these come last:
    // setting a = 1 where "id = ?" with 7 binds 1, then 7.
    arguments.append(whereArguments);
    QString sql =
        QStringLiteral("UPDATE %1 SET %2").arg(_quoted(table), assignments.join(QStringLiteral(", ")));
    // An empty condition updates every row of the table.
    if (!where.isEmpty())
        sql += QStringLiteral(" WHERE ") + where;
    return execute(sql, arguments);
}

int SqliteDatabase::remove(const QString &table, const QString &where, const QVariantList &whereArguments)
{
    QString sql = QStringLiteral("DELETE FROM ") + _quoted(table);
    // Without a condition every row is deleted.
    if (!where.isEmpty())
        sql += QStringLiteral(" WHERE ") + where;
    return execute(sql, whereArguments);
}

int SqliteDatabase::userVersion()
{
    // SQLite gives 0 for a file whose version was never set, such as a new one.
    const QList<Row> rows = query(QStringLiteral("PRAGMA user_version"));
    return rows.isEmpty() ? 0
                          : static_cast<int>(rows.first().value(QStringLiteral("user_version")).toLongLong());
}

void SqliteDatabase::setUserVersion(int version)
{
    // PRAGMA takes no bound parameters; the version is a number from the code.
    execute(QStringLiteral("PRAGMA user_version = %1").arg(version));
}

bool SqliteDatabase::isIntact()
{
    try {
        // The first problem found is enough.
        const QList<Row> rows = query(QStringLiteral("PRAGMA integrity_check(1)"));
        return rows.size() == 1 &&
               rows.first().value(QStringLiteral("integrity_check")).toString() == QStringLiteral("ok");
    } catch (const SqliteException &e) {
        if (e.isDamage())
            return false;
        throw;
    }
}

void SqliteDatabase::replaceWith(SqliteDatabase &source)
{
    // The destination comes first and the source second; SQLite records a failure on the
    // destination, which is why _fail can read it from _handle.
    sqlite3_backup *backup = sqlite3_backup_init(_handle, "main", source._handle, "main");
    if (!backup)
        _fail(sqlite3_errcode(_handle), QStringLiteral("replacing the database"));
    // All pages in one step: one write transaction on this file, waiting for other connections as the
    // busy timeout allows.
    const int rc = sqlite3_backup_step(backup, -1);
    // Called before either result is checked, because _fail throws and the backup object would
    // otherwise never be released.
    const int finished = sqlite3_backup_finish(backup);
    if (rc != SQLITE_DONE)
        _fail(rc, QStringLiteral("replacing the database"));
    if (finished != SQLITE_OK)
        _fail(finished, QStringLiteral("replacing the database"));
}

void SqliteDatabase::_rollback() noexcept
{
    // SQLite ends the transaction itself on some errors, such as a full disk, and a ROLLBACK would
    // then fail. A COMMIT that failed as busy leaves it open, and it is ended here.
    if (!sqlite3_get_autocommit(_handle)) {
        for (sqlite3_stmt *statement : std::as_const(_statements))
            sqlite3_reset(statement);
        // The result is dropped, as transaction() raises the original failure again.
        sqlite3_exec(_handle, "ROLLBACK", nullptr, nullptr, nullptr);
    }
}
