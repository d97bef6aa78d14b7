#include "app/simulation/simulated_phone.h"

#include "platform/system_languages.h"

#include <QFile>

#include <cstdio>

using namespace Qt::StringLiterals;

namespace {

void report(const QString &text)
{
    std::fprintf(stderr, "simulated phone: %s\n", text.toLocal8Bit().constData());
}

const char *eventName(PhoneScript::Step::Event event)
{
    switch (event) {
    case PhoneScript::Step::Event::DeepLink:
        return "deep link";
    case PhoneScript::Step::Event::PushMessage:
        return "push message";
    case PhoneScript::Step::Event::TappedNotification:
        return "tapped notification";
    case PhoneScript::Step::Event::QuickAction:
        return "quick action";
    case PhoneScript::Step::Event::ScannedCode:
        return "scanned code";
    case PhoneScript::Step::Event::Lifecycle:
        return "lifecycle";
    case PhoneScript::Step::Event::Languages:
        return "languages";
    }
    return "event";
}

} // namespace

SimulatedPhone::Arguments SimulatedPhone::parseArguments(const QStringList &arguments)
{
    Arguments parsed;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &argument = arguments.at(i);
        if (argument != u"--simulate-phone"_s && argument != u"--script"_s) {
            parsed.rest.append(argument);
            continue;
        }
        if (i + 1 >= arguments.size()) {
            parsed.error = argument + u" needs a value"_s;
            return parsed;
        }
        const QString value = arguments.at(++i);
        if (argument == u"--script"_s) {
            parsed.scriptPath = value;
        } else if (value == u"android"_s) {
            parsed.platform = KyvClient::Platform::Android;
        } else if (value == u"ios"_s) {
            parsed.platform = KyvClient::Platform::IOS;
        } else {
            parsed.error = u"--simulate-phone takes android or ios"_s;
            return parsed;
        }
    }
    if (!parsed.scriptPath.isEmpty() && !parsed.platform)
        parsed.error = u"--script goes with --simulate-phone"_s;
    return parsed;
}

const char *SimulatedPhone::usage()
{
    return "usage: orvalis [--simulate-phone android|ios [--script FILE]] [request link]\n";
}

SimulatedPhone::SimulatedPhone(const QString &scriptPath)
{
    if (!scriptPath.isEmpty())
        _load(scriptPath);
    _deepLinks.launchingLink = _script.launchingLink;
    _pushMessaging.pushId = _script.pushId;
    _pushMessaging.launchingMessage = _script.launchingPushMessage;
    _quickActions.launchingAction = _script.launchingQuickAction;
    _integrity.status = _script.integrity;
    _systemProxy.proxy = _script.systemProxy;

    DeepLinks::install(&_deepLinks);
    PushMessaging::install(&_pushMessaging);
    QuickActions::install(&_quickActions);
    CodeScanner::install(&_codeScanner);
    Camera::install(&_camera);
    DeviceIntegrity::install(&_integrity);
    PreviousApplication::install(&_previousApplication);
    Vibrator::install(&_vibrator);
    DeviceScreen::install(&_screen);
    HttpClient::install(&_http);
    SystemProxyQuery::install(&_systemProxy);
    // The engine is reached as on a phone, through the channel; its host side here is the engine library
    // beside the executable.
    EngineChannel::install(&_engineChannel);

    _timer.setSingleShot(true);
    connect(&_timer, &QTimer::timeout, this, [this] {
        _play(_script.steps.at(_next++));
        _scheduleNext();
    });
}

SimulatedPhone::~SimulatedPhone()
{
    EngineChannel::install(nullptr);
    SystemProxyQuery::install(nullptr);
    HttpClient::install(nullptr);
    DeviceScreen::install(nullptr);
    Vibrator::install(nullptr);
    PreviousApplication::install(nullptr);
    DeviceIntegrity::install(nullptr);
    Camera::install(nullptr);
    CodeScanner::install(nullptr);
    QuickActions::install(nullptr);
    PushMessaging::install(nullptr);
    DeepLinks::install(nullptr);
}

void SimulatedPhone::_load(const QString &scriptPath)
{
    QFile file(scriptPath);
    if (!file.open(QIODevice::ReadOnly)) {
        report(u"cannot read the script "_s + scriptPath + u": "_s + file.errorString() +
               u"; running without a script"_s);
        return;
    }
    QString error;
    PhoneScript script = PhoneScript::parse(file.readAll(), &error);
    if (!error.isEmpty()) {
        report(u"the script "_s + scriptPath + u" is not usable: "_s + error +
               u"; running without a script"_s);
        return;
    }
    if (!script.cameraPicture.isEmpty()) {
        QFile picture(script.cameraPicture);
        if (picture.open(QIODevice::ReadOnly))
            _camera.picture = picture.readAll();
        else
            report(u"cannot read the camera picture "_s + script.cameraPicture + u": "_s +
                   picture.errorString() + u"; the phone has no camera"_s);
    }
    _script = std::move(script);
    report(u"script "_s + scriptPath + u" read: "_s + QString::number(_script.steps.size()) + u" steps"_s);
}

void SimulatedPhone::start()
{
    _scheduleNext();
}

void SimulatedPhone::_scheduleNext()
{
    if (_next >= _script.steps.size())
        return;
    _timer.start(_script.steps.at(_next).delayMs);
}

void SimulatedPhone::_play(const PhoneScript::Step &step)
{
    // The event's kind only: links and codes may carry a request's data.
    std::fprintf(stderr, "simulated phone: step %lld: %s\n", static_cast<long long>(_next),
                 eventName(step.event));
    switch (step.event) {
    case PhoneScript::Step::Event::DeepLink:
        _deepLinks.receive(step.text);
        break;
    case PhoneScript::Step::Event::PushMessage:
        _pushMessaging.receive(step.message, step.foreground);
        break;
    case PhoneScript::Step::Event::TappedNotification:
        _pushMessaging.tapNotification(step.message);
        break;
    case PhoneScript::Step::Event::QuickAction:
        _quickActions.select(step.text);
        break;
    case PhoneScript::Step::Event::ScannedCode:
        _codeScanner.scan(step.text);
        break;
    case PhoneScript::Step::Event::Lifecycle:
        AppLifecycle::current().setState(step.state);
        break;
    case PhoneScript::Step::Event::Languages:
        SystemLanguages::current().setPreferredLanguages(step.languages);
        break;
    }
}
