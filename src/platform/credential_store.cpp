#include "platform/credential_store.h"

#include "base/kyv_logger.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <qcoro/qcorosignal.h>
#include <qt6keychain/keychain.h>

#include <memory>

using namespace Qt::StringLiterals;

namespace {
const KyvLogger &logger()
{
    static const KyvLogger l = KyvLogger::getLogger(u"CredentialStore"_s);
    return l;
}

template <typename Job>
QCoro::Task<bool> run(Job *job)
{
    // The callers own the job in a unique_ptr and still read its error and text after it has
    // finished. With automatic deletion it would also delete itself, and the pointer would then
    // free it a second time.
    job->setAutoDelete(false);
    // Without a protected store the job must fail rather than keep the value as plain text.
    job->setInsecureFallback(false);
    job->start();
    co_await qCoro(job, &QKeychain::Job::finished);
    co_return job->error() == QKeychain::NoError;
}
} // namespace

namespace {
// Writes and removals started and not yet ended, and the loop of finishWrites while it waits for them.
int writesUnderWay = 0;
QEventLoop *finishing = nullptr;

struct WriteUnderWay
{
    WriteUnderWay() { ++writesUnderWay; }
    ~WriteUnderWay()
    {
        if (--writesUnderWay == 0 && finishing)
            finishing->quit();
    }
    WriteUnderWay(const WriteUnderWay &) = delete;
    WriteUnderWay &operator=(const WriteUnderWay &) = delete;
};

QString &serviceNameOverride()
{
    static QString name;
    return name;
}
} // namespace

void CredentialStore::setServiceNameForTesting(const QString &name)
{
    serviceNameOverride() = name;
}

QString CredentialStore::serviceName()
{
    // An empty override counts as unset, and the application name is used again.
    if (!serviceNameOverride().isEmpty())
        return serviceNameOverride();
    const QString name = QCoreApplication::applicationName();
    return name.isEmpty() ? u"Orvalis"_s : name;
}

// The key is taken by value so that the coroutine has its own copy while it is suspended.
QCoro::Task<std::optional<QString>> CredentialStore::read(QString key)
{
    auto job = std::make_unique<QKeychain::ReadPasswordJob>(serviceName());
    job->setKey(key);
    if (co_await run(job.get()))
        co_return job->textData();
    if (job->error() != QKeychain::EntryNotFound)
        logger().error(u"Unable to read from the credential store: "_s + job->errorString());
    co_return std::nullopt;
}

QCoro::Task<bool> CredentialStore::write(QString key, QString value)
{
    const WriteUnderWay underWay;
    auto job = std::make_unique<QKeychain::WritePasswordJob>(serviceName());
    job->setKey(key);
    job->setTextData(value);
    const bool ok = co_await run(job.get());
    if (!ok)
        logger().error(u"Unable to write to the credential store: "_s + job->errorString());
    co_return ok;
}

QCoro::Task<bool> CredentialStore::remove(QString key)
{
    const WriteUnderWay underWay;
    auto job = std::make_unique<QKeychain::DeletePasswordJob>(serviceName());
    job->setKey(key);
    const bool ok = co_await run(job.get());
    if (!ok && job->error() != QKeychain::EntryNotFound) {
        logger().error(u"Unable to remove from the credential store: "_s + job->errorString());
        co_return false;
    }
    co_return true;
}

bool CredentialStore::finishWrites(std::chrono::milliseconds limit)
{
    if (writesUnderWay == 0)
        return true;
    QEventLoop loop;
    finishing = &loop;
    QTimer::singleShot(limit, &loop, &QEventLoop::quit);
    loop.exec();
    finishing = nullptr;
    if (writesUnderWay > 0)
        logger().error(
            u"%1 credential store writes had not ended when the application closed"_s.arg(writesUnderWay));
    return writesUnderWay == 0;
}
