#pragma once

#include "model/client_customization.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QColor>
#include <QString>

#include <nlohmann/json_fwd.hpp>

// Builds a ClientCustomization from a service's entry of the server configuration. The entry's
// "clientCustomization" is Base64 text of UTF-8 lines "key = value": lines split at line feed and carriage
// return; a line counts only when it splits at " = " into exactly two pieces, which are trimmed; a later key
// replaces an earlier one.
//
// A missing or empty required key raises InvalidClientCustomizationException (700011) with a detail that
// names the key. Everything else that cannot be read (no "clientCustomization" text, bad Base64 or UTF-8,
// a bad colour, picture or integer) raises a std::exception outside the application family.
class ClientCustomizationFactory
{
public:
    using Json = nlohmann::ordered_json;

    static ClientCustomization fromServerConfig(const Json &serverConfig);

    // Base64 in the standard or the URL-safe alphabet, with or without padding. Anything else, white
    // space included, raises std::invalid_argument.
    static QByteArray decodeBase64(const QString &text);
    static QByteArray decodeBase64(QByteArrayView text);
    // "#RRGGBB": the first character is skipped, the next six are hexadecimal digits, the rest is
    // ignored; the colour is opaque. Raises std::invalid_argument otherwise.
    static QColor parseColor(const QString &value);
    // Decimal text with an optional sign; raises std::invalid_argument otherwise.
    static int parseInt(const QString &value);
};
