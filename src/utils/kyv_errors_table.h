// The error catalogue in English and German: the title and message the user sees for each error code, the
// variant texts of a few codes, and the exception name of each engine code for the log. X-macro list,
// included only by kyv_errors.cpp (no include guard):
//
//     KYV_ERROR_DEFAULT(field, "English", "German")        default title and message
//     KYV_ERROR_CODE(code, "EXCEPTION_NAME")               an engine code (and 799999)
//     KYV_CLIENT_ERROR_CODE(code)                          a client code, without exception name
//     KYV_ERROR_TEXT(code, field, "English", "German")     a text of the code's own
//     KYV_ERROR_TEXT_EN(code, field, "English")            English only; German keeps the default
//     KYV_ERROR_TEXT_DE(code, field, "German")             German only; English keeps the default
//     KYV_ERROR_PLATFORM_MESSAGE(code, "English desktop", "German desktop", "English phone", "German phone")
//     KYV_ERROR_TEXT_LIKE(code, field, otherCode)          the field as otherCode has it
//     KYV_ERROR_TEXTS_LIKE(code, otherCode)                every text of otherCode's own
//
// Fields: title, message, desktopMessage, paramTitle1, paramTitle2. An entry without one of its texts does
// not compile; kyv_errors.cpp checks at compile time that every text is non-empty, that the codes are unique
// and sorted, that every entry names a listed code, and that there are 86 codes.

// clang-format off
// Default title and message of every code, for each field that its entries below do not give.
KYV_ERROR_DEFAULT(title, "Unfortunately there is a problem", "Leider gibt es ein Problem")
KYV_ERROR_DEFAULT(message,
    "Please try first to restart the process completely for the service%s. If the problem occurs again, please contact the service's support with the following error code:",
    "Bitte versuchen Sie zuerst, den Vorgang beim Dienst%s komplett neu zu starten. Wenn das Problem erneut auftritt, wenden Sie sich bitte mit folgender Fehlerkennung an den Support des Dienstes:")

// The 86 codes: the engine's codes with their exception names (the same in both languages), then the
// client's own codes, which have none, and 799999, the entry for every code the catalogue does not hold.
KYV_ERROR_CODE(600001, "INVALID_ARGUMENT")
KYV_ERROR_CODE(610000, "PV_GENERAL_ERROR")
KYV_ERROR_CODE(610001, "PV_EMPTY_URI")
KYV_ERROR_CODE(610002, "PV_INVALID_URI")
KYV_ERROR_CODE(610003, "PV_UNSUPPORTED_VERSION")
KYV_ERROR_CODE(610005, "PV_REPROVISIONING_REQUIRED")
KYV_ERROR_CODE(610006, "PV_TRANSACTION_DETAILS_FAILED")
KYV_ERROR_CODE(610007, "PV_PEER_CERTIFICATE_INVALID")
KYV_ERROR_CODE(610008, "PV_PEER_CERTIFICATE_DN_MISMATCH")
KYV_ERROR_CODE(610009, "PV_PEER_CERTIFICATE_UNKNOWN")
KYV_ERROR_CODE(610010, "PV_PEER_FAILED_VERIFICATION")
KYV_ERROR_CODE(611000, "PC_GENERAL_ERROR")
KYV_ERROR_CODE(611001, "PC_TOKEN_INVALID")
KYV_ERROR_CODE(611002, "PC_INVALID_USE_CASE")
KYV_ERROR_CODE(611003, "PC_SIGN_FAILED")
KYV_ERROR_CODE(611004, "PC_SEND_FAILED")
KYV_ERROR_CODE(611005, "PC_INVALID_SERVER_RESPONSE")
KYV_ERROR_CODE(611006, "PC_ACCOUNT_INVALID")
KYV_ERROR_CODE(611007, "PC_CHALLENGE_EXPIRED")
KYV_ERROR_CODE(611008, "PC_REQUEST_INVALID")
KYV_ERROR_CODE(611009, "PC_SIGNATURE_INVALID")
KYV_ERROR_CODE(611010, "PC_BUSINESS_TRANSACTION_EXPIRED")
KYV_ERROR_CODE(611011, "PC_NO_PUSH_DEVICE_FOUND")
KYV_ERROR_CODE(611012, "PC_CHALLENGE_MISMATCH")
KYV_ERROR_CODE(611013, "PC_UNKNOWN_CLIENT_ID")
KYV_ERROR_CODE(611014, "PC_TRANSACTION_DATA_NOT_FOUND")
KYV_ERROR_CODE(611015, "PC_PUSHDEVICE_ID_NOT_FOUND")
KYV_ERROR_CODE(611016, "PC_IDENTITY_MANAGEMENT_ERROR")
KYV_ERROR_CODE(611017, "PC_BUSINESS_TRANSACTION_NOT_VALID")
KYV_ERROR_CODE(611018, "PC_MISSING_PARAMETER")
KYV_ERROR_CODE(611019, "PC_INVALID_PARAMETER")
KYV_ERROR_CODE(611020, "PC_INVALID_SECURITY_LEVEL")
KYV_ERROR_CODE(611021, "PC_AMBIGUOUS_PUSH_TOKEN")
KYV_ERROR_CODE(611022, "PC_INVALID_CLIENT_ID")
KYV_ERROR_CODE(611023, "PC_SECRET_VERIFICATION_FAILED")
KYV_ERROR_CODE(611024, "PC_DUPLICATE_CLIENT_ID")
KYV_ERROR_CODE(611025, "PC_BUSINESS_TRANSACTION_QUERIES_EXCEEDED")
KYV_ERROR_CODE(611026, "PC_BUSINESS_TRANSACTION_PENDING")
KYV_ERROR_CODE(611027, "PC_PUSH_EXCEPTION")
KYV_ERROR_CODE(611028, "PC_CANCELLED_BY_USER")
KYV_ERROR_CODE(611029, "PC_BUSINESS_TRANSACTION_ERROR")
KYV_ERROR_CODE(611030, "PC_BUSINESS_TRANSACTION_FAILED")
KYV_ERROR_CODE(611031, "PC_BUSINESS_TRANSACTION_LOCKED")
KYV_ERROR_CODE(620001, "EC_PROCESSING_FAILED")
KYV_ERROR_CODE(630000, "SD_CONNECT_FAILED")
KYV_ERROR_CODE(630001, "SD_BAD_REQUEST")
KYV_ERROR_CODE(630002, "SD_SEND_ERROR")
KYV_ERROR_CODE(630003, "SD_INVALID_REQUEST")
KYV_ERROR_CODE(630004, "SD_JSON_INVALID")
KYV_ERROR_CODE(630005, "SD_JSON_MISSING_ENTRY")
KYV_ERROR_CODE(640000, "TM_GENERAL_ERROR")
KYV_ERROR_CODE(640001, "TM_TOKEN_NOT_EXIST")
KYV_ERROR_CODE(640002, "TM_TOKEN_INVALID")
KYV_ERROR_CODE(640003, "TM_TOKEN_NO_KEY")
KYV_ERROR_CODE(640004, "TM_PIN_VERIFICATION_FAILED")
KYV_ERROR_CODE(640005, "TM_STORE_FAILED")
KYV_ERROR_CODE(640006, "TM_ACTION_FAILED")
KYV_ERROR_CODE(640007, "TM_MISSING_PARAMETER")
KYV_ERROR_CODE(640008, "TM_SECURE_ELEMENT_NO_KEY")
KYV_ERROR_CODE(640009, "TM_TOKEN_SERVER_MISMATCH")
KYV_ERROR_CODE(640010, "TM_UNSUPPORTED_ACTION")
KYV_ERROR_CODE(640011, "TM_TOKEN_BLOCKED_TEMPORARY")
KYV_ERROR_CODE(640012, "TM_TOKEN_BLOCKED")
KYV_ERROR_CODE(640013, "TM_DEVICE_PASSCODE_NOT_SET")
KYV_ERROR_CODE(640014, "TM_TOKEN_ACCESS_FAILED")
KYV_ERROR_CODE(640015, "TM_PIN_LENGTH_INVALID")
KYV_ERROR_CODE(640016, "TM_TOKEN_ALREADY_REGISTERED")
KYV_ERROR_CODE(640017, "TM_PUK_BLOCKED")
KYV_ERROR_CODE(640018, "TM_PUK_VERIFICATION_FAILED")
KYV_ERROR_CODE(640019, "TM_TOKENTYPE_NOT_SUPPORTED")
KYV_ERROR_CODE(650001, "API_JSON_INVALID")
KYV_ERROR_CODE(650002, "API_EXCEPTION_CAUGHT")
KYV_ERROR_CODE(650003, "API_UNKOWN_EXCEPTION_CAUGHT")
KYV_ERROR_CODE(660004, "ST_NFC_NOT_ENABLED")
KYV_ERROR_CODE(699999, "GENERIC_ERROR")
KYV_CLIENT_ERROR_CODE(700001)
KYV_CLIENT_ERROR_CODE(700002)
KYV_CLIENT_ERROR_CODE(700003)
KYV_CLIENT_ERROR_CODE(700004)
KYV_CLIENT_ERROR_CODE(700005)
KYV_CLIENT_ERROR_CODE(700006)
KYV_CLIENT_ERROR_CODE(700007)
KYV_CLIENT_ERROR_CODE(700008)
KYV_CLIENT_ERROR_CODE(700009)
KYV_CLIENT_ERROR_CODE(700010)
KYV_ERROR_CODE(799999, "UNKNOWN_ERROR")

// Texts of their own. A title or message may hold "%s" once: the caller puts a blank and the service's
// name there, or nothing. A message usually ends "...error code:" and the caller appends the code.
KYV_ERROR_TEXT(610006, title, "Process expired", "Vorgang abgelaufen")
KYV_ERROR_TEXT(610006, message,
    "This process needs to be restarted from the service%s because it has timed out. In the case of a first-time registration, the registration process of the service must be restarted. If the problem occurs again, please contact the service's support with the following error code:",
    "Dieser Vorgang muss beim Dienst%s erneut gestartet werden, da die dafür vorgesehene Zeit überschritten wurde. Im Fall einer erstmaligen Registrierung muss der Registrierungsprozess des Dienstes neu angestoßen werden. Wenn das Problem erneut auftritt, wenden Sie sich bitte mit folgender Fehlerkennung an den Support des Dienstes:")
KYV_ERROR_TEXT(611003, title,
    "Cancelled by user, error, or timeout",
    "Abbruch durch Benutzer, Fehler oder Zeitüberschreitung")
KYV_ERROR_TEXT(611006, title,
    "Access key not accepted by the service%s",
    "Zugangsschlüssel vom Dienst%s nicht akzeptiert")
KYV_ERROR_TEXT(611006, message,
    "Please re-link this device or the hardware token, if used, to your account and try again. If the problem persists, please contact the service's support with the following error code:",
    "Bitte verknüpfen Sie dieses Gerät bzw. den ggf. verwendeten Hardware-Token erneut mit Ihrem Account und versuchen es noch einmal. Wenn das Problem weiterhin besteht, wenden Sie sich bitte mit folgender Fehlerkennung an den Support des Dienstes:")
KYV_ERROR_TEXT(611010, title, "Transaction expired", "Vorgang abgelaufen")
KYV_ERROR_TEXT(611014, title, "Transaction invalid", "Vorgang ungültig")
KYV_ERROR_TEXTS_LIKE(611017, 611014)
KYV_ERROR_TEXTS_LIKE(611025, 611014)
KYV_ERROR_TEXT(611020, title,
    "Access key not accepted for this transaction",
    "Zugangsschlüssel für diese Transaktion nicht akzeptiert")
KYV_ERROR_TEXT(611020, message,
    "If necessary, please try again with a different access key or a different device. If the problem occurs again, please contact the%s service's support with the following error code:",
    "Bitte versuchen Sie es ggf. mit einem anderen Zugangsschlüssel oder einem anderen Gerät erneut. Wenn das Problem weiterhin besteht, wenden Sie sich bitte mit folgender Fehlerkennung an den Support des Dienstes%s:")
KYV_ERROR_TEXT(611023, title, "Entry not accepted", "Eingabe nicht akzeptiert")
KYV_ERROR_TEXT(611023, message,
    "Please restart the process for the service you are using and repeat the entry with the correct data. If the problem occurs again, please contact the%s service's support with the following error code:",
    "Bitte starten Sie den Vorgang beim Dienst%s neu und wiederholen Sie die Eingabe mit den korrekten Daten. Wenn das Problem weiterhin besteht, wenden Sie sich bitte mit folgender Fehlerkennung an den Support des Dienstes:")
KYV_ERROR_TEXT(611028, title, "Transaction cancelled", "Vorgang abgebrochen")
KYV_ERROR_TEXT(611031, message,
    "This operation has already been invoked on another device. Either complete the operation on the other device or try again with this device later (the waiting time depends on the service used). If the problem still occurs, please contact the service support with the following error code:",
    "Dieser Vorgang wurde bereits an einem anderen Gerät aufgerufen. Schließen Sie den Vorgang entweder am anderen Gerät ab oder versuchen Sie es mit diesem Gerät später (die Wartezeit hängt vom genutzten Dienst ab) erneut. Wenn das Problem weiterhin auftritt, wenden Sie sich bitte mit folgender Fehlerkennung an den Support des Dienstes:")
KYV_ERROR_TEXT(630000, title, "No connection to the service%s", "Keine Verbindung zum Dienst%s")
KYV_ERROR_TEXT(630000, message,
    "Please check the internet connection and, if applicable, the proxy settings under Windows. Then try again. If the problem persists, please contact the support of the service with the following error code:",
    "Bitte prüfen Sie die Internetverbindung und unter Windows ggf. die Proxy-Einstellungen. Versuchen Sie es dann erneut. Wenn das Problem dauerhaft auftritt, wenden Sie sich bitte mit folgender Fehlerkennung an den Support des Dienstes:")
KYV_ERROR_TEXT(640001, title, "No access key for the service%s", "Kein Zugangsschlüssel für den Dienst%s")
KYV_ERROR_TEXT(640001, message,
    "Please link this device or the hardware token, if used, to your account and try again. If the problem persists, please contact the service's support with the following error code:",
    "Bitte verknüpfen Sie dieses Gerät bzw. den ggf. verwendeten Hardware-Token mit Ihrem Account und versuchen es erneut. Wenn das Problem weiterhin besteht, wenden Sie sich bitte mit folgender Fehlerkennung an den Support des Dienstes:")
KYV_ERROR_TEXT(640002, title,
    "Invalid access key for the service%s",
    "Ungültiger Zugangsschlüssel für den Dienst%s")
KYV_ERROR_TEXT(640002, message,
    "Please link this device or the hardware token, if used, to your account again. If the problem persists, please contact the service's support with the following error code:",
    "Bitte verknüpfen Sie dieses Gerät bzw. den ggf. verwendeten Hardware-Token erneut mit Ihrem Account. Wenn das Problem weiterhin besteht, wenden Sie sich bitte mit folgender Fehlerkennung an den Support des Dienstes:")
KYV_ERROR_TEXT(640004, title, "Wrong password or PIN", "Passwort bzw. PIN falsch")
KYV_ERROR_TEXT(640004, message,
    "Please restart the process completely for the service%s and try again. If you have forgotten your password or PIN, please follow the instructions from the service or contact the service's support with the following error code:",
    "Bitte starten Sie den Vorgang beim Dienst%s komplett neu und versuchen es erneut. Wenn Sie Passwort bzw. PIN vergessen haben, folgen Sie den Anweisungen beim Dienst oder wenden Sie sich bitte mit folgender Fehlerkennung an den Support des Dienstes:")
KYV_ERROR_TEXT(640004, paramTitle1, "Wrong password or PIN, still", "Passwort bzw. PIN falsch, noch")
KYV_ERROR_TEXT(640004, paramTitle2, "attempts", "Versuche")
KYV_ERROR_TEXT(640006, title,
    "Change of password or PIN failed",
    "Änderung von Passwort bzw. PIN gescheitert")
KYV_ERROR_TEXT(640006, message,
    "Please try again. If the problem persists, please contact the%s service's support with the following error code:",
    "Bitte versuchen Sie es erneut. Wenn das Problem weiterhin besteht, wenden Sie sich bitte mit folgender Fehlerkennung an den Support des Dienstes%s:")
// German: the default message.
KYV_ERROR_TEXT_EN(640011, message,
    "Please try first to restart the process completely for the service%s and try again. If the problem occurs again, please contact the service's support with the following error code:")
KYV_ERROR_TEXT(640011, paramTitle1,
    "Wrong password or PIN, try again in",
    "Passwort bzw. PIN falsch, versuchen Sie es in")
KYV_ERROR_TEXT(640011, paramTitle2, "seconds", "Sekunden erneut")
KYV_ERROR_TEXT(640012, title, "Access key blocked", "Zugangsschlüssel gesperrt")
KYV_ERROR_TEXT(640012, message,
    "Please register a new access key with the service%s.",
    "Bitte registrieren Sie einen neuen Zugangsschlüssel bei dem Dienst%s.")
KYV_ERROR_TEXT(640013, title, "Device lock not set", "Gerätesperre nicht gesetzt")
KYV_ERROR_TEXT(640013, message,
    "Please set an device lock to use this access key type.",
    "Bitte richten Sie eine Gerätesperre ein, um diesen Zugangsschlüssel-Typ zu verwenden.")
KYV_ERROR_TEXT(640016, title,
    "Access key is already registered with the service%s",
    "Zugangsschlüssel beim Dienst%s bereits registriert")
KYV_ERROR_TEXT(640016, message,
    "Start the registration again and choose another existing key or create a new one.",
    "Starten Sie die Registrierung erneut und wählen Sie einen anderen, vorhandenen Schlüssel oder erzeugen einen neuen.")
KYV_ERROR_TEXT(640016, desktopMessage,
    "Start the registration again and choose another existing key or create a new one. If an USB hardware token is inserted, it has already been used in another user account. To use it again, it must first be removed from there. Alternatively, another USB hardware token can be used. If you need assistance, please contact the service's support with the following error code:",
    "Starten Sie die Registrierung erneut und wählen Sie einen anderen, vorhandenen Schlüssel oder erzeugen einen neuen. Falls ein USB-Hardware-Token eingesteckt ist, wurde dieses bereits in einem anderen Benutzerkonto verwendet. Um es erneut zu verwenden, muss es dort entfernt werden. Alternativ kann ein anderes USB-Hardware-Token verwendet werden. Wenn Sie Unterstützung benötigen, wenden Sie sich bitte mit folgender Fehlerkennung an den Support des Dienstes:")
KYV_ERROR_TEXT(660004, title, "NFC not enabled", "NFC nicht aktiviert")
KYV_ERROR_TEXT(660004, message,
    "Please enable NFC to use the electronic health card and try again. If the problem persists, please contact the service support with the following error code:",
    "Bitte aktivieren Sie NFC, um die elektronische Gesundheitskarte zu verwenden, und versuchen es noch einmal. Wenn das Problem weiterhin besteht, wenden Sie sich bitte mit folgender Fehlerkennung an den Support des Dienstes:")
// 700001 and 700002: the desktop form of the message also speaks of hardware tokens; which form the
// catalogue holds is decided once, when its table is built.
KYV_ERROR_TEXT_LIKE(700001, title, 640001)
KYV_ERROR_PLATFORM_MESSAGE(700001,
    "You must first link this device or any hardware token used to an account on the service. If an access key has been deleted or is no longer accepted by the service, you need to re-link that device to your account.\n"
        "\n"
        "Please try again afterwards. If the problem persists, please contact the service's support with the following error code:",
    "Sie müssen dieses Gerät bzw. ggf. einen verwendeten Hardware-Token zuerst beim Dienst mit einem Account verknüpfen. Falls ein Zugangsschlüssel gelöscht wurde oder vom Dienst nicht mehr akzeptiert wird, müssen Sie dieses Gerät erneut mit Ihrem Account verknüpfen.\n"
        "\n"
        "Bitte versuchen Sie es danach erneut. Wenn das Problem weiterhin besteht, wenden Sie sich bitte mit folgender Fehlerkennung an den Support des Dienstes:",
    "You must first link this device to an account on the service. If an access key has been deleted or is no longer accepted by the service, you need to re-link that device to your account.\n"
        "\n"
        "Please try again afterwards. If the problem persists, please contact the service's support with the following error code:",
    "Sie müssen dieses Gerät zuerst beim Dienst mit einem Account verknüpfen. Falls ein Zugangsschlüssel gelöscht wurde oder vom Dienst nicht mehr akzeptiert wird, müssen Sie dieses Gerät erneut mit Ihrem Account verknüpfen.\n"
        "\n"
        "Bitte versuchen Sie es danach erneut. Wenn das Problem weiterhin besteht, wenden Sie sich bitte mit folgender Fehlerkennung an den Support des Dienstes:")
KYV_ERROR_TEXT(700002, title, "No access key", "Kein Zugangsschlüssel")
KYV_ERROR_PLATFORM_MESSAGE(700002,
    "No new access key could be generated on this device and no hardware token could be found. Please try to restart the process at the service%s. If the problem occurs again, please contact the support of the service with the following error code:",
    "Auf diesem Gerät konnte kein Zugangsschlüssel erzeugt und kein Hardware-Token gefunden werden. Bitte versuchen Sie zuerst, den Vorgang beim genutzten Dienst%s neu zu starten. Wenn das Problem erneut auftritt, wenden Sie sich bitte mit folgender Fehlerkennung an den Support des Dienstes:",
    "No new access key could be generated on this device. Please try to restart the process at the service%s. If the problem occurs again, please contact the support of the service with the following error code:",
    "Auf diesem Gerät konnte kein Zugangsschlüssel erzeugt werden. Bitte versuchen Sie zuerst, den Vorgang beim genutzten Dienst%s komplett neu zu starten. Wenn das Problem erneut auftritt, wenden Sie sich bitte mit folgender Fehlerkennung an den Support des Dienstes:")
// English: the default message.
KYV_ERROR_TEXT_DE(700003, message,
    "Bitte versuchen Sie zuerst, den Vorgang beim genutzten Dienst%s komplett neu zu starten. Wenn das Problem erneut auftritt, wenden Sie sich bitte mit folgender Fehlerkennung an den Support des Dienstes:")
KYV_ERROR_TEXTS_LIKE(700004, 640001)
KYV_ERROR_TEXT(700005, title, "Invalid QR code", "QR-Code ungültig")
KYV_ERROR_TEXT(700005, message,
    "This code either did not come from a supported web service or is buggy. If a web service has asked you to scan, please first try to restart the process completely. If the problem occurs again, please contact the service's support with the following error code:",
    "Dieser Code stammt entweder nicht von einem unterstützten Webdienst oder ist fehlerhaft. Wenn Sie ein Webdienst zum Scannen aufgefordert hat, versuchen Sie bitte zuerst, den Vorgang komplett neu zu starten. Wenn das Problem erneut auftritt, wenden Sie sich bitte mit folgender Fehlerkennung an den Support des Dienstes:")
KYV_ERROR_TEXT(700006, title,
    "Software version of this device not accepted",
    "Software-Version dieses Gerätes nicht akzeptiert")
KYV_ERROR_TEXT(700006, message,
    "The service%s has restricted the usage of this app on older devices. Try a software update or use a newer device. If the problem occurs again, please contact the service's support with the following error code:",
    "Der Dienst%s hat die Verwendung dieser App auf älteren Geräten eingeschränkt. Versuchen Sie ein Software-Update oder verwenden Sie ein aktuelleres Gerät. Wenn das Problem weiterhin besteht, wenden Sie sich bitte mit folgender Fehlerkennung an den Support des Dienstes:")
KYV_ERROR_TEXTS_LIKE(700007, 700003)
// clang-format on
