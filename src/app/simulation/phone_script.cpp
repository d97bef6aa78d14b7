#include "app/simulation/phone_script.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>

#include <stdexcept>

using namespace Qt::StringLiterals;

namespace {

// A fault in the script; its text is shown to the developer.
struct ScriptError : std::runtime_error
{
    explicit ScriptError(const QString &text) : std::runtime_error(text.toStdString()) {}
};

QString text(const QJsonValue &value, const QString &where)
{
    if (!value.isString())
        throw ScriptError(where + u" must be a text"_s);
    return value.toString();
}

QVariantMap message(const QJsonValue &value, const QString &where)
{
    if (!value.isObject())
        throw ScriptError(where + u" must be an object (the message's data map)"_s);
    const QJsonObject object = value.toObject();
    QVariantMap data;
    for (auto it = object.begin(); it != object.end(); ++it) {
        if (!it.value().isString())
            throw ScriptError(where + u": the member \""_s + it.key() + u"\" must be a text"_s);
        data.insert(it.key(), it.value().toString());
    }
    return data;
}

DeviceIntegrity::Status integrity(const QJsonValue &value)
{
    const QString name = text(value, u"\"integrity\""_s);
    if (name == u"intact"_s)
        return DeviceIntegrity::Status::Intact;
    if (name == u"compromised"_s)
        return DeviceIntegrity::Status::Compromised;
    if (name == u"unknown"_s)
        return DeviceIntegrity::Status::Unknown;
    throw ScriptError(u"\"integrity\" must be \"intact\", \"compromised\" or \"unknown\", not \""_s + name +
                      u"\""_s);
}

QMap<QString, QString> systemProxy(const QJsonValue &value)
{
    const QString where = u"\"systemProxy\""_s;
    if (!value.isObject())
        throw ScriptError(where + u" must be an object with the texts \"host\" and \"port\""_s);
    const QJsonObject object = value.toObject();
    QMap<QString, QString> proxy;
    for (auto it = object.begin(); it != object.end(); ++it) {
        const QString member = where + u": \""_s + it.key() + u"\""_s;
        if (it.key() != u"host"_s && it.key() != u"port"_s)
            throw ScriptError(where + u": unknown member \""_s + it.key() + u"\" (known: host, port)"_s);
        proxy.insert(it.key(), text(it.value(), member));
    }
    return proxy;
}

AppLifecycle::State lifecycle(const QJsonValue &value, const QString &where)
{
    const QString name = text(value, where);
    if (name == u"resumed"_s)
        return AppLifecycle::State::Resumed;
    if (name == u"inactive"_s)
        return AppLifecycle::State::Inactive;
    if (name == u"paused"_s)
        return AppLifecycle::State::Paused;
    throw ScriptError(where + u" must be \"paused\", \"inactive\" or \"resumed\", not \""_s + name + u"\""_s);
}

QStringList languages(const QJsonValue &value, const QString &where)
{
    const QJsonArray names = value.toArray();
    QStringList list;
    for (const QJsonValue &name : names)
        if (name.isString() && !name.toString().isEmpty())
            list << name.toString();
    if (!value.isArray() || names.isEmpty() || list.size() != names.size())
        throw ScriptError(where + u" must be a list of language names such as \"de-DE\""_s);
    return list;
}

PhoneScript::Step step(const QJsonValue &value, qsizetype index)
{
    const QString where = u"step "_s + QString::number(index + 1);
    if (!value.isObject())
        throw ScriptError(where + u" must be an object"_s);
    const QJsonObject object = value.toObject();
    PhoneScript::Step step;
    int events = 0;
    for (auto it = object.begin(); it != object.end(); ++it) {
        const QString key = it.key();
        const QString member = where + u": \""_s + key + u"\""_s;
        if (key == u"delay"_s) {
            const double delay = it.value().toDouble(-1);
            if (!it.value().isDouble() || delay < 0 || delay > 24.0 * 3600 * 1000 || delay != int(delay))
                throw ScriptError(member + u" must be a whole number of milliseconds, 0 or more"_s);
            step.delayMs = int(delay);
            continue;
        }
        if (key == u"foreground"_s) {
            if (!it.value().isBool())
                throw ScriptError(member + u" must be true or false"_s);
            step.foreground = it.value().toBool();
            continue;
        }
        ++events;
        if (key == u"deepLink"_s) {
            step.event = PhoneScript::Step::Event::DeepLink;
            step.text = text(it.value(), member);
        } else if (key == u"pushMessage"_s) {
            step.event = PhoneScript::Step::Event::PushMessage;
            step.message = message(it.value(), member);
        } else if (key == u"tappedNotification"_s) {
            step.event = PhoneScript::Step::Event::TappedNotification;
            step.message = message(it.value(), member);
        } else if (key == u"quickAction"_s) {
            step.event = PhoneScript::Step::Event::QuickAction;
            step.text = text(it.value(), member);
        } else if (key == u"scannedCode"_s) {
            step.event = PhoneScript::Step::Event::ScannedCode;
            step.text = text(it.value(), member);
        } else if (key == u"lifecycle"_s) {
            step.event = PhoneScript::Step::Event::Lifecycle;
            step.state = lifecycle(it.value(), member);
        } else if (key == u"languages"_s) {
            step.event = PhoneScript::Step::Event::Languages;
            step.languages = languages(it.value(), member);
        } else {
            throw ScriptError(where + u": unknown event \""_s + key +
                              u"\" (known: deepLink, pushMessage, tappedNotification, quickAction, "
                              u"scannedCode, lifecycle, languages; and delay, foreground)"_s);
        }
    }
    if (events != 1)
        throw ScriptError(where + u" must hold exactly one event"_s);
    if (object.contains(u"foreground"_s) && step.event != PhoneScript::Step::Event::PushMessage)
        throw ScriptError(where + u": \"foreground\" belongs to a \"pushMessage\" only"_s);
    return step;
}

PhoneScript read(const QJsonDocument &document)
{
    PhoneScript script;
    if (document.isArray()) {
        const QJsonArray steps = document.array();
        for (qsizetype i = 0; i < steps.size(); ++i)
            script.steps.append(step(steps.at(i), i));
        return script;
    }
    if (!document.isObject())
        throw ScriptError(u"the script must be an object or a list of steps"_s);
    const QJsonObject object = document.object();
    for (auto it = object.begin(); it != object.end(); ++it) {
        const QString key = it.key();
        const QString member = u"\""_s + key + u"\""_s;
        if (key == u"launchingLink"_s) {
            script.launchingLink = text(it.value(), member);
        } else if (key == u"launchingPushMessage"_s) {
            script.launchingPushMessage = message(it.value(), member);
        } else if (key == u"launchingQuickAction"_s) {
            script.launchingQuickAction = text(it.value(), member);
        } else if (key == u"pushId"_s) {
            script.pushId = text(it.value(), member);
        } else if (key == u"integrity"_s) {
            script.integrity = integrity(it.value());
        } else if (key == u"cameraPicture"_s) {
            script.cameraPicture = text(it.value(), member);
        } else if (key == u"systemProxy"_s) {
            script.systemProxy = systemProxy(it.value());
        } else if (key == u"steps"_s) {
            if (!it.value().isArray())
                throw ScriptError(u"\"steps\" must be a list"_s);
            const QJsonArray steps = it.value().toArray();
            for (qsizetype i = 0; i < steps.size(); ++i)
                script.steps.append(step(steps.at(i), i));
        } else {
            throw ScriptError(
                u"unknown setting \""_s + key +
                u"\" (known: launchingLink, launchingPushMessage, launchingQuickAction, pushId, "
                u"integrity, cameraPicture, systemProxy, steps)"_s);
        }
    }
    return script;
}

} // namespace

PhoneScript PhoneScript::parse(const QByteArray &text, QString *error)
{
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(text, &parseError);
    if (parseError.error != QJsonParseError::NoError) {
        *error = u"not valid JSON at character "_s + QString::number(parseError.offset) + u": "_s +
                 parseError.errorString();
        return {};
    }
    try {
        PhoneScript script = read(document);
        error->clear();
        return script;
    } catch (const ScriptError &fault) {
        *error = QString::fromStdString(fault.what());
        return {};
    }
}
