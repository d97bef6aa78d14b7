// Feeds arbitrary bytes to the client as its preferences file: the check that sets an unreadable file
// aside, then every stored value's reading and a save. Nothing may crash; a file set aside is gone from its
// place, and a value saved afterwards reads back.

#include "fuzz_application.h"
#include "utils/settings/app_settings.h"
#include "utils/settings/proxy_mode.h"
#include "utils/settings/proxy_settings.h"
#include "utils/settings/settings_helper.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <qcoro/qcorotask.h>

#include <cstdint>
#include <cstdlib>

namespace {
template <typename T>
T wait(QCoro::Task<T> task)
{
    return QCoro::waitFor(std::move(task));
}

QString preferencesPath()
{
    static const QString path = QSettings().fileName();
    return path;
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    startFuzzApplication(argc, argv);
    QDir().mkpath(QFileInfo(preferencesPath()).path());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QString path = preferencesPath();
    {
        QFile file(path);
        fuzzCheck(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        fuzzCheck(file.write(reinterpret_cast<const char *>(data), static_cast<qint64>(size)) ==
                  static_cast<qint64>(size));
    }
    if (const std::optional<QString> aside = SettingsHelper::setAsideUnreadablePreferences()) {
        fuzzCheck(!QFile::exists(path));
        QFile::remove(*aside);
    }
    (void)SettingsHelper::peekBool(QString::fromLatin1(AppSettings::keyConnectivityCheck));
    (void)wait(AppSettings::loadFirstUsage());
    (void)wait(AppSettings::loadWasDeviceSecuredLastTime());
    (void)wait(AppSettings::loadSecureScreen());
    (void)wait(AppSettings::loadConnectivityCheck());
    (void)wait(AppSettings::loadEncodedConfig());
    (void)wait(ProxySettings::loadProxyMode());
    (void)wait(ProxySettings::loadSetProxy());
    (void)wait(ProxySettings::loadProxyAddress());
    (void)wait(ProxySettings::loadProxyPort());
    (void)wait(ProxySettings::loadEnableProxyAuthentication());
    (void)wait(ProxySettings::loadProxyUsername());
    (void)wait(ProxySettings::loadNoproxy());

    const bool before = wait(AppSettings::loadConnectivityCheck());
    wait(AppSettings::saveConnectivityCheck(!before));
    fuzzCheck(wait(AppSettings::loadConnectivityCheck()) == !before);
    return 0;
}
