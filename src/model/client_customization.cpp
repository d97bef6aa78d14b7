/*
 * Resolves a service's appearance and screen-lock rule for the current device. Colours and
 * backgrounds both go through useDarkColors, so a screen never mixes light and dark values.
 */
#include "model/client_customization.h"

#include "platform/kyv_client.h"

ClientCustomization::ClientCustomization(Fields fields) : _fields(std::move(fields)) {}

bool ClientCustomization::isDarkCapable() const
{
    return _fields.baseColorDark.has_value() && _fields.verticalBackgroundDark.has_value() &&
           _fields.horizontalBackgroundDark.has_value();
}

bool ClientCustomization::useDarkColors() const
{
    return darkModeOn() && isDarkCapable();
}

QColor ClientCustomization::getBaseColor() const
{
    // Dereferencing the dark values relies on useDarkColors, which is true only when all three are
    // present.
    return useDarkColors() ? *_fields.baseColorDark : _fields.baseColor;
}

const QByteArray &ClientCustomization::getBackground(bool landscape) const
{
    if (useDarkColors())
        return landscape ? *_fields.horizontalBackgroundDark : *_fields.verticalBackgroundDark;
    return landscape ? _fields.horizontalBackground : _fields.verticalBackground;
}

bool ClientCustomization::enforceScreenlockOnThisDevice() const
{
    // The platform's own value wins by being present, not by being true: with a general true and
    // an Android false, Android gets false, while iOS without its own value gets true.
    std::optional<bool> chosen;
    if (KyvClient::isAndroid())
        chosen =
            _fields.enforceScreenlockAndroid ? _fields.enforceScreenlockAndroid : _fields.enforceScreenlock;
    else if (KyvClient::isIOS())
        chosen = _fields.enforceScreenlockiOS ? _fields.enforceScreenlockiOS : _fields.enforceScreenlock;
    return chosen.value_or(false);
}

ClientCustomization ClientCustomization::dummyClientCustomization()
{
    const QByteArray tenZeroBytes(10, '\0');
    // All three dark values are set, so this customization follows the dark-mode flag too.
    Fields fields;
    fields.baseColor = QColor::fromRgba(0xFF0277A6);
    fields.baseColorDark = QColor::fromRgba(0xFFFFFFFF);
    fields.verticalBackground = tenZeroBytes;
    fields.horizontalBackground = tenZeroBytes;
    fields.verticalBackgroundDark = tenZeroBytes;
    fields.horizontalBackgroundDark = tenZeroBytes;
    return ClientCustomization(std::move(fields));
}
