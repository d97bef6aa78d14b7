// The start-up's read-ahead, begun before the application object exists as main() begins it: the thread
// that builds it stays Qt's main thread even when another thread of the start-up creates a Qt object
// first. Qt counts an application object built on any other thread as foreign, and its window then
// ignores the keyboard.
#include "app/startup_prefetch.h"
#include "model/database/kyv_database.h"
#include "support/test_main.h"

#include <QCoreApplication>
#include <QTest>

#include <future>
#include <optional>
#include <thread>

using namespace Qt::StringLiterals;

namespace {

QStringList &messages()
{
    static QStringList list;
    return list;
}

void keepMessage(QtMsgType, const QMessageLogContext &, const QString &message)
{
    messages() << message;
}

} // namespace

class TestStartupPrefetch : public QObject
{
    Q_OBJECT

private slots:
    void theApplicationObjectIsBuiltOnQtsMainThread()
    {
        for (const QString &message : std::as_const(messages()))
            QVERIFY2(!message.contains(u"main() thread"_s), qPrintable(message));
        QCOMPARE(QCoreApplication::instance()->thread(), QThread::currentThread());
    }
};

int main(int argc, char *argv[])
{
    qInstallMessageHandler(keepMessage);
    std::optional<StartupPrefetch> prefetch;
    prefetch.emplace();

    // Another thread of the start-up creates a Qt object and is still running when the application
    // object is built.
    std::promise<void> created;
    std::promise<void> release;
    std::thread other([&created, future = release.get_future()] {
        const QObject object;
        created.set_value();
        future.wait();
    });
    created.get_future().wait();

    int result = 0;
    {
        QCoreApplication app(argc, argv);
        release.set_value();
        other.join();
        prefetch.reset();
        // The read-ahead begins opening the database; as in the client, that ends while the application
        // object exists (the opening looks up the data folder through it).
        KyvDatabase::instance().waitUntilIdleForTesting();
        qInstallMessageHandler(nullptr);
        TestStartupPrefetch test;
        result = QTest::qExec(&test, argc, argv);
        checkLeaksBeforeExit();
    }
    return result;
}

#include "test_startup_prefetch.moc"
