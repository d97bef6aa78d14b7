#pragma once

#include <QByteArray>
#include <QColor>
#include <QString>

#include <optional>

// How a service presents itself and how strict the client is with it: accent colour, background pictures
// of the transaction screens (light and dark), password and version limits, support contacts and the
// screen-lock rule. An immutable value, built by ClientCustomizationFactory from the service's entry of
// the server configuration.
class ClientCustomization
{
public:
    struct Fields
    {
        QColor baseColor;
        QByteArray verticalBackground;
        QByteArray horizontalBackground;
        std::optional<QColor> baseColorDark;
        std::optional<QByteArray> verticalBackgroundDark;
        std::optional<QByteArray> horizontalBackgroundDark;
        std::optional<bool> newTokenOnRegister;
        std::optional<int> passwordMinimumLength;
        std::optional<int> minAndroidVersion;
        std::optional<QString> minIOSVersion;
        std::optional<QString> supportText;
        std::optional<QString> supportMail;
        std::optional<QString> supportHotline;
        std::optional<QString> supportFaq;
        std::optional<bool> enforceScreenlock;
        std::optional<bool> enforceScreenlockAndroid;
        std::optional<bool> enforceScreenlockiOS;
    };

    explicit ClientCustomization(Fields fields);

    const QColor &baseColor() const { return _fields.baseColor; }
    // The pictures are the image files' bytes, decoded by the screens that show them.
    const QByteArray &verticalBackground() const { return _fields.verticalBackground; }
    const QByteArray &horizontalBackground() const { return _fields.horizontalBackground; }
    const std::optional<QColor> &baseColorDark() const { return _fields.baseColorDark; }
    const std::optional<QByteArray> &verticalBackgroundDark() const { return _fields.verticalBackgroundDark; }
    const std::optional<QByteArray> &horizontalBackgroundDark() const
    {
        return _fields.horizontalBackgroundDark;
    }
    const std::optional<bool> &newTokenOnRegister() const { return _fields.newTokenOnRegister; }
    const std::optional<int> &passwordMinimumLength() const { return _fields.passwordMinimumLength; }
    const std::optional<int> &minAndroidVersion() const { return _fields.minAndroidVersion; }
    const std::optional<QString> &minIOSVersion() const { return _fields.minIOSVersion; }
    const std::optional<QString> &supportText() const { return _fields.supportText; }
    const std::optional<QString> &supportMail() const { return _fields.supportMail; }
    const std::optional<QString> &supportHotline() const { return _fields.supportHotline; }
    const std::optional<QString> &supportFaq() const { return _fields.supportFaq; }
    const std::optional<bool> &enforceScreenlock() const { return _fields.enforceScreenlock; }
    const std::optional<bool> &enforceScreenlockAndroid() const { return _fields.enforceScreenlockAndroid; }
    const std::optional<bool> &enforceScreenlockiOS() const { return _fields.enforceScreenlockiOS; }

    // True when the dark base colour and both dark pictures are present.
    bool isDarkCapable() const;
    // The dark-mode rule of every screen and dialog of a request: dark colours only when the
    // customization is dark-capable and the process-wide dark-mode flag is on.
    bool useDarkColors() const;
    // The dark base colour under the dark-mode rule, else the base colour.
    QColor getBaseColor() const;
    // The portrait or landscape background that the dark-mode rule selects.
    const QByteArray &getBackground(bool landscape) const;

    // Android: enforceScreenlockAndroid, else enforceScreenlock; iOS: enforceScreenlockiOS, else
    // enforceScreenlock; false when that is absent and on every other platform.
    bool enforceScreenlockOnThisDevice() const;

    // A stand-by value for screens that need one outside a request.
    static ClientCustomization dummyClientCustomization();

private:
    Fields _fields;
};
