#pragma once

#include "logic/kyv_sdk.h"
#include "logic/library_engine_transport.h"
#include "platform/kyv_client.h"
#include "support/kyv_database_fixture.h"
#include "support/sim_engine.h"
#include "support/test_app.h"
#include "support/test_window.h"
#include "ui/main_window.h"
#include "utils/app_localizations.h"
#include "utils/kyv_errors.h"

#include <QCoreApplication>
#include <QLocale>
#include <QTest>
#include <QWidget>

#include <memory>

// The key management screens' tests: the real stand-in engine behind the engine bridge, English texts on
// a Linux desktop, and for each test the engine's state and the database anew in a new main window.
class KeyScreenFixture
{
public:
    // Once, before the tests.
    static void initTestCase()
    {
        useClientApplicationNames();
        AppLocalizations::setCurrent(QLocale(QLocale::English));
        KYVErrors::setCurrent(QLocale(QLocale::English));
        KyvClient::simulatePlatformForTesting(KyvClient::Platform::Linux);
        KyvSdk::instance().setTransport(std::make_shared<LibraryEngineTransport>(SimEngine::libraryPath()));
    }

    // Before each test: the engine and the database anew, and a 480 × 800 window shown into `window`.
    // False when the window is not shown.
    static bool init(std::unique_ptr<MainWindow> &window)
    {
        SimEngine::reset();
        KyvDatabaseFixture::openNewDatabase();
        return showTestWindow(window);
    }

    // After each test: the window closed, and whoever awaited its screens resumed now, not never.
    static void cleanup(std::unique_ptr<MainWindow> &window) { closeTestWindow(window); }

    // Once, after the tests.
    static void cleanupTestCase()
    {
        KyvClient::simulatePlatformForTesting(std::nullopt);
        KyvDatabaseFixture::removeDatabaseFiles();
    }
};
