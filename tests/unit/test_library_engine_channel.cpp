// The simulated phone's engine channel, the host's side played by the engine library: a method it cannot
// run fails as a host's channel does, before anything reaches the engine.
#include "app/simulation/library_engine_channel.h"
#include "platform/engine_channel_error.h"
#include "support/await_task.h"
#include "support/sim_engine.h"
#include "support/test_main.h"

#include <QTest>

using namespace Qt::StringLiterals;

class TestLibraryEngineChannel : public QObject
{
    Q_OBJECT

private slots:
    void init() { SimEngine::reset(); }

    void runsTheEntryPointOfItsName()
    {
        LibraryEngineChannel channel(SimEngine::libraryPath());
        const QVariant opened = awaitTask(channel.invokeMethod(u"getUnprovisionedApi"_s, {}));
        QCOMPARE(opened.typeId(), QMetaType::QString);
        QVERIFY(opened.toString().contains(u"\"success\":true"_s));
        const QVariant list =
            awaitTask(channel.invokeMethod(u"getTokenList"_s, {{u"param"_s, uR"({"tokenState":0})"_s}}));
        QVERIFY(list.toString().contains(u"username-password"_s));
        QVERIFY(
            channel.invokeMethodWhileEnding(u"closeApi"_s, {}).toString().contains(u"\"success\":true"_s));
        QCOMPARE(SimEngine::journalCalls(),
                 (QStringList{u"getUnprovisionedApi"_s, u"getTokenList"_s, u"closeApi"_s}));
    }

    void faults_data()
    {
        QTest::addColumn<QString>("method");
        QTest::addColumn<QVariantMap>("arguments");
        QTest::addColumn<QString>("library"); // empty: the stand-in engine's
        QTest::addColumn<QString>("failure");
        QTest::newRow("unknown method") << u"getVersion"_s << QVariantMap{} << QString()
                                        << u"The engine channel has no method getVersion"_s;
        QTest::newRow("argument missing")
            << u"initRequest"_s << QVariantMap{{u"param"_s, u"p"_s}} << QString()
            << u"The engine channel's method initRequest needs the argument locale"_s;
        QTest::newRow("unknown argument")
            << u"closeApi"_s << QVariantMap{{u"param"_s, u"{}"_s}} << QString()
            << u"The engine channel's method closeApi takes no argument param"_s;
        QTest::newRow("argument not a text")
            << u"getTokenList"_s << QVariantMap{{u"param"_s, 0}} << QString()
            << u"The engine channel's method getTokenList takes the argument param as a text"_s;
        QTest::newRow("no library") << u"getLog"_s << QVariantMap{} << u"/nonexistent/libtarvossa_capi.so"_s
                                    << u"getLog: Unable to load the engine library: "_s;
    }

    void faults()
    {
        QFETCH(QString, method);
        QFETCH(QVariantMap, arguments);
        QFETCH(QString, library);
        QFETCH(QString, failure);
        LibraryEngineChannel channel(library.isEmpty() ? SimEngine::libraryPath() : library);
        for (const bool whileEnding : {false, true}) {
            try {
                if (whileEnding)
                    channel.invokeMethodWhileEnding(method, arguments);
                else
                    awaitTask(channel.invokeMethod(method, arguments));
                QFAIL("the method ran");
            } catch (const EngineChannelError &e) {
                QVERIFY2(QString::fromUtf8(e.what()).startsWith(failure), e.what());
            }
        }
        QVERIFY(SimEngine::journalCalls().isEmpty());
    }
};

KYV_TEST_GUILESS_MAIN(TestLibraryEngineChannel)
#include "test_library_engine_channel.moc"
