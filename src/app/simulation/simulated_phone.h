#pragma once

#include "app/simulation/library_engine_channel.h"
#include "app/simulation/phone_script.h"
#include "app/simulation/scripted_camera.h"
#include "app/simulation/scripted_code_scanner.h"
#include "app/simulation/scripted_deep_links.h"
#include "app/simulation/scripted_device_integrity.h"
#include "app/simulation/scripted_device_screen.h"
#include "app/simulation/scripted_previous_application.h"
#include "app/simulation/scripted_push_messaging.h"
#include "app/simulation/scripted_quick_actions.h"
#include "app/simulation/scripted_system_proxy_query.h"
#include "app/simulation/scripted_vibrator.h"
#include "platform/kyv_client.h"
#include "platform/qt_http_client.h"

#include <QObject>
#include <QStringList>
#include <QTimer>

#include <optional>

// The developer's simulated phone run: the client as an Android or iOS client in a phone-sized window,
// its device services played from a script. Built only into developer builds (KYV_SIMULATED_PHONE).
class SimulatedPhone : public QObject
{
public:
    static constexpr int windowWidth = 412;
    static constexpr int windowHeight = 915;

    // The command line with the simulation's options taken out.
    struct Arguments
    {
        std::optional<KyvClient::Platform> platform; // none: no simulation asked for
        QString scriptPath;
        QStringList rest; // the client's own arguments
        QString error;    // a fault in the simulation's options
    };
    // Reads "--simulate-phone android|ios [--script FILE]" from `arguments` (without the program's name).
    static Arguments parseArguments(const QStringList &arguments);
    static const char *usage();

    // Installs the scripted services and the engine channel; a script that cannot be read is reported on
    // standard error and the phone runs without one. The phone outlives the client's last engine call: it
    // holds the engine channel, through which the exit closes an engine left open.
    explicit SimulatedPhone(const QString &scriptPath);
    ~SimulatedPhone() override;

    // Plays the script's steps, each after its delay.
    void start();

private:
    PhoneScript _script;
    qsizetype _next = 0;
    QTimer _timer;
    ScriptedDeepLinks _deepLinks;
    ScriptedPushMessaging _pushMessaging;
    ScriptedQuickActions _quickActions;
    ScriptedCodeScanner _codeScanner;
    ScriptedCamera _camera;
    ScriptedDeviceIntegrity _integrity;
    ScriptedPreviousApplication _previousApplication;
    ScriptedVibrator _vibrator;
    ScriptedDeviceScreen _screen;
    // The App Store lookup of the update dialog goes out for real.
    QtHttpClient _http;
    ScriptedSystemProxyQuery _systemProxy;
    LibraryEngineChannel _engineChannel;

    void _load(const QString &scriptPath);
    void _scheduleNext();
    void _play(const PhoneScript::Step &step);
};
