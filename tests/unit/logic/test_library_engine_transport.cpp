// Which engine library the client opens, seen from its own folder: the build folder's "lib" beside the
// executable first, then the installation's private folder; and what never reaches it.

#include "logic/library_engine_transport.h"
#include "platform/kyv_client.h"
#include "support/sim_engine.h"
#include "support/test_main.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

class TestLibraryEngineTransport : public QObject
{
    Q_OBJECT

private slots:
    void libraryPathBeside_data()
    {
        // The layout below a scratch prefix: files (and folders, ending in "/") that exist, and the path
        // chosen for an executable in "bin".
        QTest::addColumn<QStringList>("present");
        QTest::addColumn<QString>("chosen");
        const QString built = u"bin/lib/libtarvossa_capi.so"_s;
        // The installation's engine folder, relative to its prefix.
        const QString installed = QStringLiteral(KYV_INSTALL_ENGINE_DIR "/libtarvossa_capi.so");
        QTest::newRow("build folder") << QStringList{built} << built;
        QTest::newRow("installation") << QStringList{installed} << installed;
        QTest::newRow("both: the build folder's first") << QStringList{built, installed} << built;
        // An installed client without its engine names the installation's file in its failure.
        QTest::newRow("neither") << QStringList() << installed;
        QTest::newRow("a folder in the library's place") << QStringList{built + u'/', installed} << installed;
    }

    void libraryPathBeside()
    {
        QFETCH(QStringList, present);
        QFETCH(QString, chosen);
        QTemporaryDir prefix;
        QVERIFY(prefix.isValid());
        const QDir root(prefix.path());
        QVERIFY(root.mkpath(u"bin"_s));
        for (const QString &entry : present) {
            if (entry.endsWith(u'/')) {
                QVERIFY(root.mkpath(entry));
                continue;
            }
            QVERIFY(root.mkpath(QFileInfo(entry).path()));
            QFile file(root.filePath(entry));
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        QCOMPARE(LibraryEngineTransport::libraryPathBeside(root.filePath(u"bin"_s)), root.filePath(chosen));
    }

    // The platform flag chooses the library: on Windows the engine's DLL in its "kyv_sdk" folder, left to the
    // system's loader; on Linux the library found beside the executable.
    void defaultLibraryPath_data()
    {
        QTest::addColumn<KyvClient::Platform>("platform");
        QTest::addColumn<QString>("path");
        QTest::newRow("Windows") << KyvClient::Platform::Windows << u"kyv_sdk/tarvossa_capi.dll"_s;
        QTest::newRow("Linux") << KyvClient::Platform::Linux
                               << LibraryEngineTransport::libraryPathBeside(
                                      QCoreApplication::applicationDirPath());
    }

    void defaultLibraryPath()
    {
        QFETCH(KyvClient::Platform, platform);
        QFETCH(QString, path);
        KyvClient::simulatePlatformForTesting(platform);
        const QString chosen = LibraryEngineTransport::defaultLibraryPath();
        const QString transportPath = LibraryEngineTransport().libraryPath();
        KyvClient::simulatePlatformForTesting(std::nullopt);
        QCOMPARE(chosen, path);
        QCOMPARE(transportPath, path);
    }

    // The engine reads its arguments as C strings: an argument with a NUL inside is refused before the
    // call, which would otherwise see it cut short.
    void refusesAnArgumentWithANul()
    {
        SimEngine::reset();
        const EngineCall call{.entryPoint = u"initRequest"_s,
                              .arguments = {{u"param"_s, u"eyJ0IjoiMSJ9"_s + QChar(u'\0') + u"tail"_s},
                                            {u"locale"_s, u"{}"_s}}};
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument,
                                 LibraryEngineTransport::callNow(SimEngine::libraryPath(), call));
        QVERIFY(SimEngine::journalCalls().isEmpty());
    }
};

KYV_TEST_GUILESS_MAIN(TestLibraryEngineTransport)
#include "test_library_engine_transport.moc"
