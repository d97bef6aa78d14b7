#pragma once

#include <QTest>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

// The sanitizer build's leak check, run when the tests have ended and every thread still runs. At exit,
// the thread pools and the D-Bus connection end their threads; a thread still winding down while the
// exit-time check runs holds Qt's or glibc's per-thread data where the check no longer looks, which it
// then reports, now and then, as a leak. Checked here, nothing is winding down, and a real leak is still
// reported. Ends the process on a leak; later checks do nothing.
inline void checkLeaksBeforeExit()
{
#if defined(__SANITIZE_ADDRESS__)
    __lsan_do_leak_check();
#endif
}

// QTest's QTEST_MAIN and QTEST_GUILESS_MAIN, with the leak check before the application object ends.
#define KYV_TEST_MAIN_WITH(TestObject, ...)                                                                  \
    int main(int argc, char *argv[])                                                                         \
    {                                                                                                        \
        QT_PREPEND_NAMESPACE(QTest::Internal::callInitMain)<TestObject>();                                   \
        __VA_ARGS__                                                                                          \
        TestObject tc;                                                                                       \
        QTEST_SET_MAIN_SOURCE_PATH                                                                           \
        const int failures = QTest::qExec(&tc, argc, argv);                                                  \
        checkLeaksBeforeExit();                                                                              \
        return failures;                                                                                     \
    }

#define KYV_TEST_MAIN(TestObject) KYV_TEST_MAIN_WITH(TestObject, QTEST_MAIN_SETUP())
#define KYV_TEST_GUILESS_MAIN(TestObject) KYV_TEST_MAIN_WITH(TestObject, QTEST_QAPP_SETUP(QCoreApplication))
