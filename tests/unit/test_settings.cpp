#include "base/detached_task.h"
#include "base/kyv_logger.h"
#include "platform/credential_store.h"
#include "platform/kyv_client.h"
#include "support/file_size_limit.h"
#include "support/secret_service.h"
#include "support/test_app.h"
#include "support/test_main.h"
#include "utils/settings/app_settings.h"
#include "utils/settings/proxy_settings.h"
#include "utils/settings/settings_helper.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSettings>
#include <QTest>
#include <QUtf8StringView>
#include <qcoro/qcorotask.h>

#include <QTemporaryDir>

#include <sys/stat.h>

using namespace Qt::StringLiterals;
using P = KyvClient::Platform;

// Lets the enums be stored in the QVariant cells of the test data tables.
Q_DECLARE_METATYPE(KyvClient::Platform)
Q_DECLARE_METATYPE(ProxyMode)

namespace {
const QString testServiceName = u"Orvalis test settings"_s;

// Runs an event loop until the coroutine has finished and returns its result, so a test can stay
// an ordinary function. It also takes tasks without a result, since a void expression may be
// returned.
template <typename T>
T wait(QCoro::Task<T> task)
{
    return QCoro::waitFor(std::move(task));
}

void clearStore()
{
    QSettings &settings = SettingsHelper::loadSharedPreferences();
    settings.clear();
    // Puts the empty state on disk at once, where child processes and tests that read the file
    // directly look for it.
    settings.sync();
}

// Returns the content undecoded, for comparisons byte for byte. A file that cannot be opened gives
// an empty array, the same as an empty file.
QByteArray readBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Returns the whole log file. The flush comes first so that records still waiting to be written
// are included.
QString logText()
{
    KyvLogger::flush();
    return readTextFile(KyvLogger::logFilePath());
}

// Runs this test executable as a second client process with the given arguments.
int runChild(const QStringList &arguments,
             const QProcessEnvironment &environment = QProcessEnvironment::systemEnvironment())
{
    QProcess child;
    child.setProcessEnvironment(environment);
    child.setStandardOutputFile(QProcess::nullDevice());
    child.start(QCoreApplication::applicationFilePath(), arguments);
    // Gives the child 30 seconds. A child that does not start or does not end in time yields -1,
    // which fails the callers' comparison with 0.
    if (!child.waitForFinished(30'000)) {
        child.kill();
        return -1;
    }
    return child.exitCode();
}
} // namespace

class TestSettings : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        useClientApplicationNames();
        CredentialStore::setServiceNameForTesting(testServiceName);
    }
    void init()
    {
        // What a failed test may have left in the file's place.
        if (const QString path = QSettings().fileName(); QFileInfo(path).isDir())
            QVERIFY(QDir(path).removeRecursively());
        clearStore();
        // The keyring is shared by every test of the session: start without a stored password.
        if (secretServiceAvailable())
            QVERIFY(wait(CredentialStore::remove(u"proxyPassword"_s)));
    }
    void cleanup() { KyvClient::simulatePlatformForTesting(std::nullopt); }

    // The proxy mode is the one default here that depends on the platform: NONE on Linux, SYSTEM
    // on the other three.
    void defaultsOnAFreshInstallation_data()
    {
        QTest::addColumn<KyvClient::Platform>("platform");
        QTest::addColumn<ProxyMode>("proxyMode");
        QTest::newRow("Linux") << P::Linux << ProxyMode::NONE;
        QTest::newRow("Windows") << P::Windows << ProxyMode::SYSTEM;
        QTest::newRow("Android") << P::Android << ProxyMode::SYSTEM;
        QTest::newRow("iOS") << P::IOS << ProxyMode::SYSTEM;
    }

    void defaultsOnAFreshInstallation()
    {
        QFETCH(KyvClient::Platform, platform);
        QFETCH(ProxyMode, proxyMode);
        // Must come before the loads, because the default mode is chosen by the platform in force
        // at that time.
        KyvClient::simulatePlatformForTesting(platform);

        QCOMPARE(wait(AppSettings::loadFirstUsage()), true);
        // A value never saved is told apart from a saved false, which valuesRoundTrip() stores and
        // reads back.
        QCOMPARE(wait(AppSettings::loadWasDeviceSecuredLastTime()), std::nullopt);
        QCOMPARE(wait(AppSettings::loadSecureScreen()), true);
        QCOMPARE(wait(AppSettings::loadConnectivityCheck()), true);
        QCOMPARE(wait(AppSettings::loadEncodedConfig()), std::nullopt);
        QCOMPARE(wait(ProxySettings::loadProxyMode()), proxyMode);
        QCOMPARE(wait(ProxySettings::loadSetProxy()), false);
        QCOMPARE(wait(ProxySettings::loadEnableProxyAuthentication()), false);
        QCOMPARE(wait(ProxySettings::loadProxyAddress()), std::nullopt);
        QCOMPARE(wait(ProxySettings::loadProxyPort()), std::nullopt);
        QCOMPARE(wait(ProxySettings::loadProxyUsername()), std::nullopt);
        QCOMPARE(wait(ProxySettings::loadNoproxy()), std::nullopt);
        // The password comes from the keyring and not from the file, so its absence is checked
        // only where a keyring answers.
        if (secretServiceAvailable())
            QCOMPARE(wait(ProxySettings::loadProxyPassword()), std::nullopt);
    }

    void valuesRoundTrip()
    {
        // Takes no value: saving marks the first usage as over, so the flag goes from true to
        // false. Each value saved in this test differs from its default, so a load that fell back
        // to the default would be noticed.
        wait(AppSettings::saveFirstUsage());
        wait(AppSettings::saveWasDeviceSecuredLastTime(false));
        wait(AppSettings::saveSecureScreen(false));
        wait(AppSettings::saveConnectivityCheck(false));
        wait(AppSettings::saveEncodedConfig(u"config"_s));
        wait(ProxySettings::saveProxyMode(ProxyMode::MANUAL));
        wait(ProxySettings::saveProxyAddress(u" proxy.example "_s));
        // The port is kept as text and not checked on saving, so even this comes back unchanged.
        wait(ProxySettings::saveProxyPort(u"not a number"_s));
        wait(ProxySettings::saveEnableProxyAuthentication(true));
        wait(ProxySettings::saveProxyUsername(u"user"_s));
        wait(ProxySettings::saveNoproxy(u"a,b"_s));

        QCOMPARE(wait(AppSettings::loadFirstUsage()), false);
        QCOMPARE(wait(AppSettings::loadWasDeviceSecuredLastTime()), std::optional<bool>(false));
        QCOMPARE(wait(AppSettings::loadSecureScreen()), false);
        QCOMPARE(wait(AppSettings::loadConnectivityCheck()), false);
        QCOMPARE(wait(AppSettings::loadEncodedConfig()), std::optional<QString>(u"config"_s));
        QCOMPARE(wait(ProxySettings::loadProxyMode()), ProxyMode::MANUAL);
        // Texts are kept exactly as typed.
        QCOMPARE(wait(ProxySettings::loadProxyAddress()), std::optional<QString>(u" proxy.example "_s));
        QCOMPARE(wait(ProxySettings::loadProxyPort()), std::optional<QString>(u"not a number"_s));
        QCOMPARE(wait(ProxySettings::loadEnableProxyAuthentication()), true);
        QCOMPARE(wait(ProxySettings::loadProxyUsername()), std::optional<QString>(u"user"_s));
        QCOMPARE(wait(ProxySettings::loadNoproxy()), std::optional<QString>(u"a,b"_s));
    }

    void proxyModeFromStoredText_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<ProxyMode>("mode");
        QTest::newRow("NONE") << u"NONE"_s << ProxyMode::NONE;
        QTest::newRow("SYSTEM") << u"SYSTEM"_s << ProxyMode::SYSTEM;
        QTest::newRow("MANUAL") << u"MANUAL"_s << ProxyMode::MANUAL;
        // Names match by exact case. A stored text that matches none gives NONE, not the default
        // of the platform.
        QTest::newRow("lower case") << u"manual"_s << ProxyMode::NONE;
        QTest::newRow("unknown") << u"PAC"_s << ProxyMode::NONE;
    }

    void proxyModeFromStoredText()
    {
        QFETCH(QString, stored);
        QFETCH(ProxyMode, mode);
        KyvClient::simulatePlatformForTesting(P::Windows); // the default would be SYSTEM
        QSettings &settings = SettingsHelper::loadSharedPreferences();
        // Written straight into the store under the key that loadProxyMode() reads, since
        // saveProxyMode() could not produce the unknown texts.
        settings.setValue(u"proxyMode"_s, stored);
        settings.sync();
        QCOMPARE(wait(ProxySettings::loadProxyMode()), mode);
        // For MANUAL the text form is "ProxyMode.MANUAL".
        QCOMPARE(proxyModeTextForm(mode), u"ProxyMode."_s + proxyModeName(mode));
    }

    void shortenedValuesInTheLog_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("logged");
        // Made of 15 letters, 10 digits and 15 letters. Values longer than 30 characters are
        // logged as their first 15 and last 15 with three dots between, so here exactly the digits
        // disappear.
        const QString forty = u"ABCDEFGHIJKLMNO0123456789abcdefghijklmno"_s;
        QTest::newRow("40 characters") << forty << u"ABCDEFGHIJKLMNO...abcdefghijklmno"_s;
        // The shortest value that is cut: only the "0" at position 16 is lost, and with the dots
        // the logged text has 33 characters.
        QTest::newRow("31 characters") << forty.left(31) << u"ABCDEFGHIJKLMNO...123456789abcdef"_s;
        // At the limit the two halves would cover the whole value, so it is logged uncut.
        QTest::newRow("30 characters") << forty.left(30) << forty.left(30);
    }

    void shortenedValuesInTheLog()
    {
        QFETCH(QString, value);
        QFETCH(QString, logged);
        wait(AppSettings::saveEncodedConfig(value));
        const QString log = logText();
        // The line break is part of the search, so a value logged with anything after it does not
        // match.
        QVERIFY(log.contains(u"[DEBUG] [SettingsHelper] Saved setting encodedConfig: "_s + logged + u'\n'));
        wait(AppSettings::loadEncodedConfig());
        QVERIFY(logText().contains(u"[DEBUG] [SettingsHelper] Loaded setting encodedConfig: "_s + logged +
                                   u'\n'));
    }

    void proxySettingsStayOutOfTheLog()
    {
        // The secret values share the prefix "secret-", so one search at the end covers them all.
        wait(ProxySettings::saveProxyAddress(u"secret-proxy-host"_s));
        wait(ProxySettings::saveProxyUsername(u"secret-proxy-user"_s));
        wait(ProxySettings::saveNoproxy(u"secret-noproxy"_s));
        wait(ProxySettings::saveProxyMode(ProxyMode::MANUAL));
        if (secretServiceAvailable())
            wait(ProxySettings::saveProxyPassword(u"secret-proxy-password"_s));
        wait(ProxySettings::loadProxyAddress());
        wait(ProxySettings::loadProxyUsername());
        // Runs without a keyring too, so that whatever a failing load logs is searched as well.
        wait(ProxySettings::loadProxyPassword());
        // The search covers the whole log file, so records of tests that ran earlier count too. A
        // new test that logs a text with this prefix would make this one fail.
        QVERIFY(!logText().contains(u"secret-"_s));
        QVERIFY(!logText().contains(u"MANUAL"_s));
    }

    // Saving the value a setting already holds leaves the file alone (every write is flushed to disk);
    // a changed value, also one changed by another process, is written.
    void unchangedValuesLeaveTheFileAlone()
    {
        const QString file = SettingsHelper::loadSharedPreferences().fileName();
        // The inode number serves as a write detector: QSettings writes a new file and renames it
        // over the old one, so a write changes the number. 0 stands for a file that is missing.
        auto inode = [&file] {
            struct stat info
            {};
            return ::stat(QFile::encodeName(file).constData(), &info) == 0 ? info.st_ino : ino_t(0);
        };
        // The first saves create the file; the same values are then saved a second time and must
        // leave the inode as it was.
        wait(AppSettings::saveConnectivityCheck(true));
        wait(AppSettings::saveEncodedConfig(u"{\"server\":{}}"_s));
        const ino_t written = inode();
        QVERIFY(written != 0);
        wait(AppSettings::saveConnectivityCheck(true));
        wait(AppSettings::saveEncodedConfig(u"{\"server\":{}}"_s));
        QCOMPARE(inode(), written);
        QVERIFY(logText().contains(u"Saved setting connectivityCheck: true"_s));

        wait(AppSettings::saveConnectivityCheck(false));
        QVERIFY(inode() != written);
        // The file now holds true while this process last saved false. The next save of false must
        // therefore be compared with what is on disk; compared with the value remembered here, it
        // would be skipped and the child's true would remain.
        QCOMPARE(runChild({u"--write-connectivity-check"_s}), 0); // writes true
        const ino_t byChild = inode();
        wait(AppSettings::saveConnectivityCheck(false));
        QVERIFY(inode() != byChild);
        QCOMPARE(wait(AppSettings::loadConnectivityCheck()), false);
    }

    // A preferences file the store cannot read as its text is kept aside, byte for byte, before a client
    // process writes new preferences; a readable one is left as it is.
    void unreadableFileKeptAside_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("setAside");
        QByteArray binary;
        for (int i = 0; i < 300; ++i)
            binary.append(char((i * 73 + 11) % 256));
        QTest::newRow("binary") << binary << true;
        QTest::newRow("not UTF-8") << QByteArray("[General]\nfirstUsage=false\n\xff\xfe=1\n") << true;
        QTest::newRow("NUL byte") << QByteArray("[General]\nfirstUsage=false\n\0x=1\n", 32) << true;
        QTest::newRow("section not closed") << QByteArray("[General]\nfirstUsage=false\n[bad\n") << true;
        // What a full disk used to leave: the first line and an unfinished value.
        QTest::newRow("cut short") << QByteArray("[General]\nencodedConfig=\"{\\\"server\\\":{\\\"a") << true;
        QTest::newRow("readable, with umlauts")
            << QByteArray("[General]\nfirstUsage=false\nproxyAddress=h\xc3\xb6st\n") << false;
    }

    void unreadableFileKeptAside()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, setAside);
        const QString path = SettingsHelper::loadSharedPreferences().fileName();
        const QFileInfo info(path);
        const QString pattern = info.fileName() + u".unreadable-*"_s;
        // Copies set aside by earlier rows are removed, so that the count below belongs to this
        // row alone.
        for (const QString &old : info.dir().entryList({pattern}, QDir::Files))
            QVERIFY(info.dir().remove(old));
        {
            // The block closes the file, which puts the bytes on disk before the child starts.
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            QCOMPARE(file.write(bytes), bytes.size());
        }

        // A fresh process is used because this one has already loaded its preferences; the child
        // meets the prepared bytes when it first opens them.
        QCOMPARE(runChild({u"--write-connectivity-check"_s}), 0);

        const QStringList aside = info.dir().entryList({pattern}, QDir::Files);
        QFile written(path);
        QVERIFY(written.open(QIODevice::ReadOnly));
        // In both cases the file in place must now be valid UTF-8 and hold the child's new value.
        const QByteArray now = written.readAll();
        QVERIFY(QUtf8StringView(now).isValidUtf8());
        QVERIFY(now.contains("connectivityCheck=true"));
        // A readable file is not set aside, and its old setting stays next to the new one.
        if (!setAside) {
            QVERIFY(aside.isEmpty());
            QVERIFY(now.contains("proxyAddress=h\xc3\xb6st"));
            return;
        }
        QCOMPARE(aside.size(), 1);
        QCOMPARE(readBytes(info.dir().filePath(aside.first())), bytes);
        // The child writes this record and flushes it before it ends.
        QVERIFY(logText().contains(u"Unreadable preferences file moved aside to "_s));
    }

    // A folder where the preferences file belongs would make every save fail: it is set aside like an
    // unreadable file, and the next save writes new preferences.
    void folderInPlaceOfTheFile()
    {
        const QString path = SettingsHelper::loadSharedPreferences().fileName();
        const QFileInfo info(path);
        QVERIFY(QFile::remove(path) || !QFileInfo::exists(path));
        QVERIFY(QDir().mkpath(path + u"/inside"_s));

        QCOMPARE(runChild({u"--write-connectivity-check"_s}), 0);

        QVERIFY(QFileInfo(path).isFile());
        QVERIFY(readBytes(path).contains("connectivityCheck=true"));
        const QStringList aside = info.dir().entryList({info.fileName() + u".unreadable-*"_s}, QDir::Dirs);
        QCOMPARE(aside.size(), 1);
        QVERIFY(QFileInfo(info.dir().filePath(aside.first() + u"/inside"_s)).isDir());
        QVERIFY(QDir(info.dir().filePath(aside.first())).removeRecursively());
    }

    // A save that does not fit (a full disk: here the largest file this process may write) leaves the old
    // file as it was, byte for byte, and nothing beside it; the save reports the failure and the log says
    // so. The store itself would cut the file short and report success.
    void saveThatDoesNotFit_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("logLine");
        QTest::newRow("encoded configuration")
            << u"--save-config-within-limit"_s
            << u"[ERROR] [SettingsHelper] Failed to save setting encodedConfig: "_s;
        QTest::newRow("proxy address") << u"--save-proxy-address-within-limit"_s
                                       << u"[ERROR] [ProxySettings] Failed to save setting proxyAddress"_s;
    }

    void saveThatDoesNotFit()
    {
        QFETCH(QString, mode);
        QFETCH(QString, logLine);
        wait(AppSettings::saveEncodedConfig(QString(3000, u'c')));
        wait(ProxySettings::saveProxyAddress(u"http://proxy.example:3128"_s));
        const QString path = SettingsHelper::loadSharedPreferences().fileName();
        const QByteArray before = readBytes(path);
        QVERIFY(before.size() > 3000);

        // The child logs into a folder of its own, where its few lines stay below the limit.
        const QTemporaryDir childData;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(u"XDG_DATA_HOME"_s, childData.path());
        QCOMPARE(runChild({mode}, environment), 0);

        QCOMPARE(readBytes(path), before);
        const QFileInfo info(path);
        QCOMPARE(info.dir().entryList({info.fileName() + u".*"_s}, QDir::Files | QDir::Hidden),
                 QStringList());
        const QString childLog = readTextFile(childData.path() + u"/Morvane/Orvalis/kyv_app.log"_s);
        QVERIFY2(childLog.contains(logLine), qPrintable(childLog));
        QVERIFY(childLog.contains(u"The preferences file was left as it was: "_s));
        QCOMPARE(wait(AppSettings::loadEncodedConfig()), std::optional<QString>(QString(3000, u'c')));
    }

    // A value written by one client process is seen by the next load in another that is already running.
    void valueWrittenByAnotherProcess()
    {
        // Loading before the child runs gives this process a chance to remember the old values, so
        // the later loads show that it reads the file again.
        QCOMPARE(wait(AppSettings::loadConnectivityCheck()), true);
        QCOMPARE(wait(ProxySettings::loadProxyPort()), std::nullopt);
        QCOMPARE(runChild({u"--write-settings"_s}), 0);
        QCOMPARE(wait(AppSettings::loadConnectivityCheck()), false);
        QCOMPARE(wait(ProxySettings::loadProxyPort()), std::optional<QString>(u"3128"_s));
    }

    void proxyPasswordInTheCredentialStore()
    {
        if (!secretServiceAvailable())
            QSKIP("No Secret Service on this session bus (scripts/with_keyring provides one)");
        // Spaces and letters beyond ASCII check that the text gets through the keyring unchanged.
        wait(ProxySettings::saveProxyPassword(u"pässwörd with spaces"_s));
        QCOMPARE(wait(ProxySettings::loadProxyPassword()), std::optional<QString>(u"pässwörd with spaces"_s));
        QVERIFY(!SettingsHelper::loadSharedPreferences().contains(u"proxyPassword"_s));
        QVERIFY(!readTextFile(SettingsHelper::loadSharedPreferences().fileName()).contains(u"wörd"_s));
    }

    void legacyProxyPasswordMovesToTheCredentialStore()
    {
        if (!secretServiceAvailable())
            QSKIP("No Secret Service on this session bus (scripts/with_keyring provides one)");
        QSettings &settings = SettingsHelper::loadSharedPreferences();
        // Puts the password where the credential store is not involved: as plain text in the
        // preferences file.
        settings.setValue(u"proxyPassword"_s, u"legacy-secret"_s);
        settings.sync();
        // Empties the keyring entry, so the first load can find the password in the file only.
        QVERIFY(wait(CredentialStore::remove(u"proxyPassword"_s)));

        // This load does the move: it returns the password and takes it out of the file, which the
        // next two checks confirm.
        QCOMPARE(wait(ProxySettings::loadProxyPassword()), std::optional<QString>(u"legacy-secret"_s));
        QVERIFY(!SettingsHelper::loadSharedPreferences().contains(u"proxyPassword"_s));
        QVERIFY(!readTextFile(settings.fileName()).contains(u"legacy-secret"_s));
        // Read again: now from the credential store alone.
        QCOMPARE(wait(ProxySettings::loadProxyPassword()), std::optional<QString>(u"legacy-secret"_s));
    }

    // Each keystroke in the password field starts a write of its own; the writes still under way when the
    // application closes end first, so the whole password is kept.
    void passwordTypedJustBeforeClosingIsKept()
    {
        if (!secretServiceAvailable())
            QSKIP("No Secret Service on this session bus (scripts/with_keyring provides one)");
        QCOMPARE(runChild({u"--type-password-and-close"_s}), 0);
        QCOMPARE(wait(ProxySettings::loadProxyPassword()), std::optional<QString>(u"Pr0xy-Secr3t"_s));
    }

    // Without a reachable keyring the password is neither loaded nor stored anywhere else, and the
    // failure is logged.
    void unreachableCredentialStore()
    {
        // Only the child gets the bus address that leads nowhere. The session bus connection is
        // shared within a process, so changing the variable here could come too late.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(u"DBUS_SESSION_BUS_ADDRESS"_s, u"unix:path=/nonexistent/bus"_s);
        // The child exits with 0 only if the password could not be loaded after the attempt to
        // save it.
        QCOMPARE(runChild({u"--password-without-keyring"_s}, environment), 0);
        QVERIFY(!readTextFile(SettingsHelper::loadSharedPreferences().fileName())
                     .contains(u"unreachable-secret"_s));
        const QString log = logText();
        QVERIFY(log.contains(u"[ERROR] [ProxySettings] Failed to save setting proxyPassword"_s));
        QVERIFY(!log.contains(u"unreachable-secret"_s));
    }
};

static int child(const QString &mode)
{
    useClientApplicationNames();
    int status = 0;
    if (mode == u"--write-settings") {
        wait(AppSettings::saveConnectivityCheck(false));
        wait(ProxySettings::saveProxyPort(u"3128"_s));
    } else if (mode == u"--write-connectivity-check") {
        wait(AppSettings::saveConnectivityCheck(true));
    } else if (mode == u"--save-config-within-limit" || mode == u"--save-proxy-address-within-limit") {
        const FileSizeLimit limit(2000);
        const bool saved = mode == u"--save-config-within-limit"
                               ? wait(AppSettings::saveEncodedConfig(QString(3000, u'd')))
                               : wait(ProxySettings::saveProxyAddress(u"http://other.example:8080"_s));
        status = saved ? 1 : 0;
    } else if (mode == u"--password-without-keyring") {
        wait(ProxySettings::saveProxyPassword(u"unreachable-secret"_s));
        status = wait(ProxySettings::loadProxyPassword()).has_value() ? 1 : 0;
    } else if (mode == u"--type-password-and-close") {
        CredentialStore::setServiceNameForTesting(testServiceName);
        const QString password = u"Pr0xy-Secr3t"_s;
        const KyvLogger logger = KyvLogger::getLogger(u"TestSettings"_s);
        for (qsizetype length = 1; length <= password.size(); ++length)
            startDetached(ProxySettings::saveProxyPassword(password.left(length)), logger, u"Saving"_s);
        status = CredentialStore::finishWrites(std::chrono::seconds(20)) ? 0 : 1;
    }
    KyvLogger::flush();
    return status;
}

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList childModes = {u"--write-settings"_s,           u"--write-connectivity-check"_s,
                                    u"--save-config-within-limit"_s, u"--save-proxy-address-within-limit"_s,
                                    u"--password-without-keyring"_s, u"--type-password-and-close"_s};
    int status = 0;
    if (const QString mode = app.arguments().value(1); childModes.contains(mode)) {
        status = child(mode);
    } else {
        TestSettings test;
        status = QTest::qExec(&test, argc, argv);
    }
    checkLeaksBeforeExit();
    return status;
}

#include "test_settings.moc"
