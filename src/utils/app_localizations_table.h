// The screen texts of the client in English and German, one entry per key, both languages side by side:
//
//     KYV_TEXT(key, "English", "German")                  the getter is named like the key
//     KYV_TEXT_KEYED(getter, "key", "English", "German")  for keys that are no C++ name
//
// This file is an X-macro list: it has no include guard and is included only by app_localizations.h and
// app_localizations.cpp, each with the macros defined for what it builds from the list. An entry without its
// German (or English) text does not compile; app_localizations.cpp also checks that no text is empty, that
// every key is unique and that the list holds all 265 keys.
//
// German wording: formal "Sie"; an access key is a "Zugangsschlüssel", a service a "Dienst", a transaction in
// progress a "Vorgang"; product and type names stay as they are. Some English texts are German on purpose
// (confirm_picture, confirmation, password_pin_changed_successfully) and stay so.

// clang-format off
// Token type display names (getTokenDisplayName): the key is the type's number, the getter tokenType_<number>.
KYV_TEXT_KEYED(tokenType_10000001, "10000001", "Username / Password", "Benutzername / Passwort")
KYV_TEXT_KEYED(tokenType_10000002, "10000002", "Soft-Token", "Soft-Token")
KYV_TEXT_KEYED(tokenType_20000001, "20000001", "USB Crypto Key", "USB-Kryptoschlüssel")
KYV_TEXT_KEYED(tokenType_20000003, "20000003", "Access key CNG", "Zugangsschlüssel CNG")
KYV_TEXT_KEYED(tokenType_20000004, "20000004", "USB Crypto Key", "USB-Kryptoschlüssel")
KYV_TEXT_KEYED(tokenType_30000003, "30000003", "Hard-Token", "Hard-Token")
KYV_TEXT_KEYED(tokenType_30000004, "30000004", "Hard-Token Biometric", "Hard-Token Biometrie")
KYV_TEXT_KEYED(tokenType_30000005, "30000005", "Hard-Token PIN", "Hard-Token PIN")
KYV_TEXT_KEYED(tokenType_40000001, "40000001", "Electronic Health Card", "Elektronische Gesundheitskarte")
KYV_TEXT_KEYED(tokenType_70000002, "70000002", "Soft-Token Plus", "Soft-Token Plus")
KYV_TEXT_KEYED(tokenType_80000000, "80000000", "Auto-Token", "Auto-Token")
KYV_TEXT_KEYED(tokenType_80000001, "80000001", "Auto-Token", "Auto-Token")
KYV_TEXT_KEYED(tokenType_80000002, "80000002", "Auto-Token", "Auto-Token")
KYV_TEXT_KEYED(tokenType_80000003, "80000003", "Auto-Token", "Auto-Token")
KYV_TEXT_KEYED(tokenType_80000004, "80000004", "Auto-Token", "Auto-Token")
KYV_TEXT_KEYED(tokenType_80000005, "80000005", "Auto-Token", "Auto-Token")
KYV_TEXT_KEYED(tokenType_80000006, "80000006", "Auto-Token", "Auto-Token")
KYV_TEXT_KEYED(tokenType_80000007, "80000007", "Auto-Token", "Auto-Token")

// How an access key is protected (getTokenSecurityInformation).
KYV_TEXT(password_secured, "Password secured", "Durch Passwort gesichert")
KYV_TEXT(pin_secured_with_incorrect_input_counter,
    "PIN secured with incorrect input counter",
    "Durch PIN mit Fehleingabezähler gesichert")
KYV_TEXT(secured_by_health_card, "Secured by Health Card", "Durch Gesundheitskarte gesichert")
KYV_TEXT(highest_possible_security_on_this_device,
    "Highest possible security on this device",
    "Höchstmögliche Sicherheit auf diesem Gerät")
KYV_TEXT(secured_by_usb_crypto_key, "Secured by USB Crypto Key", "Durch USB-Kryptoschlüssel gesichert")

// Display names of the use cases of past activities (getUseCaseDisplayName).
KYV_TEXT(registration, "Registration", "Registrierung")
KYV_TEXT(authentication, "Authentication", "Authentifizierung")
KYV_TEXT(authorization, "Authorization", "Autorisierung")
KYV_TEXT(added_access_key, "Added access key", "Zugangsschlüssel hinzugefügt")
KYV_TEXT(deleted_access_key, "Deleted access key", "Zugangsschlüssel gelöscht")
KYV_TEXT(changed_pin_password, "PIN/Password changed", "PIN/Passwort geändert")
KYV_TEXT(reset_pin_past_tense, "Reset PIN", "PIN zurückgesetzt")

// Common buttons and words.
KYV_TEXT(ok, "OK", "OK")
KYV_TEXT(cancel, "Cancel", "Abbrechen")
KYV_TEXT(confirm, "Confirm", "Bestätigen")
KYV_TEXT(close, "Close", "Schließen")
KYV_TEXT(retry, "Retry", "Erneut versuchen")
KYV_TEXT(continue_text, "Continue", "Weiter")
KYV_TEXT(skip, "Skip", "Überspringen")
KYV_TEXT(next, "Next", "Weiter")
KYV_TEXT(previous, "Previous", "Zurück")
KYV_TEXT(finish, "Finish", "Fertig")
KYV_TEXT(update, "Update", "Aktualisieren")
KYV_TEXT(error, "Error", "Fehler")
KYV_TEXT(at, "at", "bei")
KYV_TEXT(for_prefix, "for", "für")
KYV_TEXT(type, "Type", "Typ")
KYV_TEXT(id, "ID", "ID")
KYV_TEXT(date, "Date", "Datum")
KYV_TEXT(time, "Time", "Uhrzeit")
KYV_TEXT(version, "Version", "Version")

// Home screens, navigation drawer and QR code.
KYV_TEXT(orvalis, "Orvalis", "Orvalis")
KYV_TEXT(desktop_home_info,
    "Please select an action from the menu or start a transaction via your browser.",
    "Bitte wählen Sie eine Aktion im Menü aus oder starten Sie einen Vorgang über Ihren Browser.")
KYV_TEXT(home_page, "Home", "Startseite")
KYV_TEXT(access_keys, "Access keys", "Zugangsschlüssel")
KYV_TEXT(pending_transactions, "Pending transactions", "Ausstehende Vorgänge")
KYV_TEXT(activity_history, "Activity history", "Aktivitätsverlauf")
KYV_TEXT(settings, "Settings", "Einstellungen")
KYV_TEXT(back_to_home_screen, "Back to Home-Screen", "Zurück zum Startbildschirm")
KYV_TEXT(close_menu, "Close menu", "Menü schließen")
KYV_TEXT(scan_qr_code, "Scan QR-Code", "QR-Code scannen")
KYV_TEXT(scan_qr_code_button, "Scan QR-Code", "QR-Code scannen")
KYV_TEXT(qr_code_information_text,
    "Here you can scan the QR code of a web service when prompted to securely register, log in or authorize transactions.",
    "Hier können Sie den QR-Code eines Webdienstes scannen, wenn Sie dazu aufgefordert werden, um sich sicher zu registrieren, anzumelden oder Transaktionen zu autorisieren.")

// Device lock.
KYV_TEXT(missing_screen_lock, "Missing Screen Lock", "Bildschirmsperre fehlt")
KYV_TEXT(device_lock_note,
    "There is no screen lock set up on this device, which means your digital identity is not optimally protected.",
    "Auf diesem Gerät ist keine Bildschirmsperre eingerichtet. Ihre digitale Identität ist dadurch nicht optimal geschützt.")
KYV_TEXT(device_lock_additional_note,
    "Note: Deactivating the screen lock may have invalidated biometrically secured access keys. You may therefore need to re-register this device with the respective service.",
    "Hinweis: Durch das Deaktivieren der Bildschirmsperre sind biometrisch gesicherte Zugangsschlüssel möglicherweise ungültig geworden. Gegebenenfalls müssen Sie dieses Gerät daher beim jeweiligen Dienst erneut registrieren.")
KYV_TEXT(configure_now, "Configure now", "Jetzt einrichten")
KYV_TEXT(enforce_screenlock_note,
    "A screen lock is mandatory for the service %s. Please set one up now to continue.",
    "Der Dienst %s setzt eine Bildschirmsperre voraus. Bitte richten Sie jetzt eine ein, um fortzufahren.")

// Failure dialogs.
KYV_TEXT(no_connection_info,
    "No connection possible.\n"
        "Please activate WLAN or mobile data and try again.",
    "Keine Verbindung möglich.\n"
        "Bitte aktivieren Sie WLAN oder mobile Daten und versuchen Sie es erneut.")
KYV_TEXT(update_available, "Update available", "Update verfügbar")
KYV_TEXT(update_available_info,
    "A new version of 'Orvalis' is available! Please update the app and then restart the desired process (to continue with the current version press 'Cancel').",
    "Eine neue Version von „Orvalis“ ist verfügbar! Bitte aktualisieren Sie die App und starten Sie anschließend den gewünschten Vorgang erneut (um mit der aktuellen Version fortzufahren, wählen Sie „Abbrechen“).")
KYV_TEXT(hardware_token_info,
    "If an USB hardware token is used, please make sure that it is inserted correctly.",
    "Wenn Sie ein USB-Hardware-Token verwenden, stellen Sie bitte sicher, dass es richtig eingesteckt ist.")
KYV_TEXT(no_access_key, "No access key", "Kein Zugangsschlüssel")
KYV_TEXT(no_access_key_for_this_service,
    "No access key for this service",
    "Kein Zugangsschlüssel für diesen Dienst")

// Transaction screen and input fields.
KYV_TEXT(invalid_input, "Invalid Input!", "Ungültige Eingabe!")
KYV_TEXT(pin, "PIN", "PIN")
KYV_TEXT(password, "Password", "Passwort")
KYV_TEXT(confirm_postfix, " confirm", " bestätigen")
KYV_TEXT(password_too_short, "Password too short", "Passwort zu kurz")
KYV_TEXT(file_upload, "File-Upload", "Datei-Upload")
KYV_TEXT(picture_upload, "Picture-Upload", "Bild-Upload")
KYV_TEXT(choose_file, "Choose file", "Datei auswählen")
KYV_TEXT(take_picture, "Take picture", "Foto aufnehmen")
KYV_TEXT(confirm_picture, "Foto bestätigen?", "Foto bestätigen?")
KYV_TEXT(file_format_not_supported, "File format not supported", "Dateiformat nicht unterstützt")
KYV_TEXT(file_format_not_supported_info,
    "The format of the selected file is not supported. Please choose another file (.pdf or .jpg).",
    "Das Format der ausgewählten Datei wird nicht unterstützt. Bitte wählen Sie eine andere Datei (.pdf oder .jpg).")
KYV_TEXT(enter_access_key_identifier,
    "Enter access key identifier",
    "Bezeichnung des Zugangsschlüssels eingeben")
KYV_TEXT(access_key_identifier_already_exists,
    "Access key identifier already exists",
    "Bezeichnung des Zugangsschlüssels bereits vergeben")
KYV_TEXT(please_choose_another_name_for_the_access_key,
    "Please choose another name for the access key",
    "Bitte wählen Sie eine andere Bezeichnung für den Zugangsschlüssel")

// Token choice.
KYV_TEXT(user_key_choice, "User-/Keychoice", "Benutzer-/Schlüsselauswahl")
KYV_TEXT(assigned_to_this_service, "Assigned to this Service", "Diesem Dienst zugeordnet")
KYV_TEXT(other_access_keys_by_type, "Other access keys by type", "Weitere Zugangsschlüssel nach Typ")
KYV_TEXT(choice_per_type, "Choice per Type", "Auswahl nach Typ")
KYV_TEXT(use_available_access_key, "Use available access key", "Vorhandenen Zugangsschlüssel verwenden")
KYV_TEXT(create_new_access_key, "Create new access key", "Neuen Zugangsschlüssel erstellen")
KYV_TEXT(no_suitable, "No suitable", "Keine passenden vorhanden")

// Result and return to the calling application.
KYV_TEXT(authorization_successful, "Authorization Successful", "Autorisierung erfolgreich")
KYV_TEXT(authorization_unsuccessful_or_canceled,
    "Authorization Unsuccessful or Canceled",
    "Autorisierung nicht erfolgreich oder abgebrochen")
KYV_TEXT(continue_in_orvalis, "Continue in 'Orvalis'", "Weiter in „Orvalis“")
KYV_TEXT(tap_status_bar,
    "Tap the status bar in the top left to switch back to the service you were using.",
    "Tippen Sie oben links auf die Statusleiste, um zu dem Dienst zurückzukehren, den Sie gerade verwendet haben.")

// Access keys: list, details and operations.
KYV_TEXT(access_key, "Access key", "Zugangsschlüssel")
KYV_TEXT(new_access_key, "New access key", "Neuer Zugangsschlüssel")
KYV_TEXT(search_access_key, "Search access key", "Zugangsschlüssel suchen")
KYV_TEXT(no_matching_access_key_found,
    "No matching access key found for search text",
    "Kein passender Zugangsschlüssel zum Suchtext gefunden")
KYV_TEXT(created_on, "Created on ", "Erstellt am ")
KYV_TEXT(unknown_creation_date, "Unknown creation date", "Erstellungsdatum unbekannt")
KYV_TEXT(used_at, "Used at:", "Verwendet bei:")
KYV_TEXT(unknown_access_key, "Unknown access key", "Unbekannter Zugangsschlüssel")
KYV_TEXT(egk, "eGK", "eGK")
KYV_TEXT(change_access_key_identifier,
    "Change access key identifier",
    "Bezeichnung des Zugangsschlüssels ändern")
KYV_TEXT(new_access_key_identifier, "New access key identifier", "Neue Bezeichnung des Zugangsschlüssels")
KYV_TEXT(change_password_pin, "Change Password/PIN", "Passwort/PIN ändern")
KYV_TEXT(reset_pin, "Reset PIN", "PIN zurücksetzen")
KYV_TEXT(hide_access_key, "Hide access key", "Zugangsschlüssel ausblenden")
KYV_TEXT(delete_access_key, "Delete access key", "Zugangsschlüssel löschen")
KYV_TEXT(delete_this_access_key, "Delete this access key?", "Diesen Zugangsschlüssel löschen?")
KYV_TEXT(old_pin, "Old PIN", "Alte PIN")
KYV_TEXT(new_pin, "New PIN", "Neue PIN")
KYV_TEXT(puk, "PUK", "PUK")
KYV_TEXT(confirmation, "Bestätigung", "Bestätigung")
KYV_TEXT(password_pin_changed_successfully,
    "Passwort/PIN changed successfully!",
    "Passwort/PIN erfolgreich geändert!")
KYV_TEXT(pin_reset_successfully, "PIN reset successfully!", "PIN erfolgreich zurückgesetzt!")

// Pending transactions.
KYV_TEXT(pending_transaction, "Pending transaction", "Ausstehender Vorgang")
KYV_TEXT(no_pending_transactions, "No pending transactions", "Keine ausstehenden Vorgänge")
KYV_TEXT(delete_pending_transactions, "Delete pending transactions?", "Ausstehende Vorgänge löschen?")
// German: always shown after "bei" (at), hence the dative.
KYV_TEXT(unknown_service, "unknown service", "unbekanntem Dienst")

// Activity history.
KYV_TEXT(user_id, "User ID", "Benutzer-ID")
KYV_TEXT(error_code, "Error code", "Fehlercode")
KYV_TEXT(unknown_action, "Unknown action", "Unbekannte Aktion")
KYV_TEXT(delete_activity_history, "Delete activity history?", "Aktivitätsverlauf löschen?")

// Settings and proxy.
KYV_TEXT(proxy, "Proxy", "Proxy")
KYV_TEXT(proxy_none, "No proxy", "Kein Proxy")
KYV_TEXT(proxy_system, "Use system proxy settings", "Proxy-Einstellungen des Systems verwenden")
KYV_TEXT(proxy_manual, "Manual proxy configuration", "Manuelle Proxy-Konfiguration")
KYV_TEXT(use_proxy_server, "Use a proxy server", "Proxyserver verwenden")
KYV_TEXT(address, "Address", "Adresse")
KYV_TEXT(port, "Port", "Port")
KYV_TEXT(username, "Username", "Benutzername")
KYV_TEXT(enable_proxy_authentication, "Enable proxy authentication", "Proxy-Authentifizierung aktivieren")
KYV_TEXT(proxy_info,
    "The address must be specified in the format \"<protocol>://<address>\" (without quotes).",
    "Die Adresse muss im Format \"<Protokoll>://<Adresse>\" (ohne Anführungszeichen) angegeben werden.")
KYV_TEXT(no_proxy_info,
    "Do not use proxy server for the following addresses. Separate each entry with a comma (,).",
    "Für die folgenden Adressen keinen Proxyserver verwenden. Trennen Sie die einzelnen Einträge jeweils durch ein Komma (,).")
KYV_TEXT(proxy_settings_not_saved,
    "Your last change could not be saved, so the proxy settings saved before stay in use. Please check that there is free space on the disk and try again.",
    "Ihre letzte Änderung konnte nicht gespeichert werden, daher bleiben die zuvor gespeicherten Proxy-Einstellungen in Gebrauch. Bitte prüfen Sie, ob auf dem Datenträger Platz frei ist, und versuchen Sie es erneut.")
KYV_TEXT(proxy_password_not_stored,
    "The password was not stored: the system's keyring cannot be reached. The proxy is used without a password until the keyring is available and you enter the password again.",
    "Das Passwort wurde nicht gespeichert: Der Schlüsselbund des Systems ist nicht erreichbar. Der Proxy wird ohne Passwort verwendet, bis der Schlüsselbund verfügbar ist und Sie das Passwort erneut eingeben.")
KYV_TEXT(accessibility, "Accessibility", "Barrierefreiheit")
KYV_TEXT(accessibility_info_1,
    "To increase security, screen capturing by other apps is blocked by default during authorization processes. This prevents the capture of screenshots, among other things.",
    "Zur Erhöhung der Sicherheit ist die Bildschirmaufnahme durch andere Apps während Autorisierungsvorgängen standardmäßig gesperrt. Dadurch wird unter anderem das Erstellen von Screenshots verhindert.")
KYV_TEXT(accessibility_info_2,
    "You can enable the screen capture here for the use of Android operating aids.",
    "Hier können Sie die Bildschirmaufnahme für die Nutzung von Android-Bedienungshilfen zulassen.")
KYV_TEXT(screen_capture, "Screen Capture", "Bildschirmaufnahme")
KYV_TEXT(advanced, "Advanced", "Erweitert")
KYV_TEXT(connectivity_check, "Connectivity check", "Verbindungsprüfung")
KYV_TEXT(disable_connectivity_check_info,
    "The app performs a connectivity check for each transaction. Depending on the environment and (proxy) configuration, this may fail despite the server being reachable. If you observe such a problem, you can try disabling the check here.",
    "Die App führt bei jedem Vorgang eine Verbindungsprüfung durch. Je nach Umgebung und (Proxy-)Konfiguration kann diese fehlschlagen, obwohl der Server erreichbar ist. Sollten Sie ein solches Problem beobachten, können Sie die Prüfung hier versuchsweise deaktivieren.")
KYV_TEXT(setting_not_saved, "Setting not saved", "Einstellung nicht gespeichert")
KYV_TEXT(setting_not_saved_info,
    "The setting could not be saved, so the previous value stays in effect. Please check that there is free space on the disk and try again.",
    "Die Einstellung konnte nicht gespeichert werden, daher bleibt der bisherige Wert gültig. Bitte prüfen Sie, ob auf dem Datenträger Platz frei ist, und versuchen Sie es erneut.")
// Support.
KYV_TEXT(support, "Support", "Support")
KYV_TEXT(what_do_you_need_support_with,
    "What do you need support with?",
    "Wobei benötigen Sie Unterstützung?")
KYV_TEXT(installation_and_configuration, "Installation & configuration", "Installation & Konfiguration")
KYV_TEXT(use_with, "Use with", "Nutzung mit")
KYV_TEXT(support_for, "Support for", "Support für")
KYV_TEXT(support_installation_and_configuration,
    "Support installation & configuration",
    "Support für Installation & Konfiguration")
KYV_TEXT(you_need_support_with_installation_or_configuration_of_this_application,
    "You need support with installation or configuration of this application?",
    "Benötigen Sie Unterstützung bei der Installation oder Konfiguration dieser Anwendung?")
KYV_TEXT(do_you_need_assistance_in_using_this_service,
    "Do you need assistance in using this service?",
    "Benötigen Sie Hilfe bei der Nutzung dieses Dienstes?")
KYV_TEXT(hotline, "Hotline", "Hotline")
KYV_TEXT(hotline_info,
    "To receive telephone support, please call the following number:",
    "Telefonische Unterstützung erhalten Sie unter der folgenden Nummer:")
KYV_TEXT(call_hotline, "Call hotline", "Hotline anrufen")
KYV_TEXT(call_hotline_semantic_label,
    "Call hotline, opens phone application",
    "Hotline anrufen, öffnet die Telefon-App")
KYV_TEXT(frequently_asked_questions, "Frequently asked questions", "Häufig gestellte Fragen")
KYV_TEXT(frequently_asked_questions_semantic_label,
    "Frequently asked questions, opens web page of the service used in the browser",
    "Häufig gestellte Fragen, öffnet die Webseite des genutzten Dienstes im Browser")
KYV_TEXT(create_mail_with_log_data, "Create E-Mail with log data", "E-Mail mit Protokolldaten erstellen")
KYV_TEXT(create_mail_with_log_data_semantic_label,
    "Create E-Mail with log data, opens E-Mail application",
    "E-Mail mit Protokolldaten erstellen, öffnet die E-Mail-App")
KYV_TEXT(support_request, "Support-Request", "Support-Anfrage")
KYV_TEXT(mail_body, "Please describe your problem: ", "Bitte beschreiben Sie Ihr Problem: ")
KYV_TEXT(log_support_info_1,
    "Here you have the possibility to send your log data to the support, so that errors can be investigated more closely. The log data does not contain any passwords or pins. However, activities such as login or confirmation processes are visible. This may also contain personal data.",
    "Hier haben Sie die Möglichkeit, Ihre Protokolldaten an den Support zu senden, damit Fehler genauer untersucht werden können. Die Protokolldaten enthalten keine Passwörter oder PINs. Sichtbar sind jedoch Aktivitäten wie Anmelde- oder Bestätigungsvorgänge. Dabei können auch personenbezogene Daten enthalten sein.")
KYV_TEXT(log_support_info_2,
    "To send a support request, please proceed as follows:",
    "Um eine Support-Anfrage zu senden, gehen Sie bitte wie folgt vor:")
KYV_TEXT(log_support_step_1,
    "Save the log data by clicking on the hyperlink ",
    "Speichern Sie die Protokolldaten mit einem Klick auf den Link ")
KYV_TEXT(log_support_step_1_export, "export", "Exportieren")
KYV_TEXT(log_support_step_2,
    "Open your mail program by clicking on the hyperlink ",
    "Öffnen Sie Ihr E-Mail-Programm mit einem Klick auf den Link ")
KYV_TEXT(log_support_step_3,
    "Drag the zip file with the log data as an attachment into the appropriate area of your mail client",
    "Ziehen Sie die ZIP-Datei mit den Protokolldaten als Anhang in den dafür vorgesehenen Bereich Ihres E-Mail-Programms")
KYV_TEXT(log_support_step_4,
    "Send the support request with your mail program to the given address",
    "Senden Sie die Support-Anfrage mit Ihrem E-Mail-Programm an die angegebene Adresse")
KYV_TEXT(exported_successfully, "Exported successfully", "Export erfolgreich")
KYV_TEXT(exported_successfully_info_1,
    "A zip file with the log data was saved as:",
    "Eine ZIP-Datei mit den Protokolldaten wurde gespeichert unter:")
KYV_TEXT(exported_successfully_info_2,
    "Please add this file to the attachment of your e-mail.",
    "Bitte fügen Sie diese Datei Ihrer E-Mail als Anhang hinzu.")
KYV_TEXT(export_failed, "Export failed", "Export fehlgeschlagen")
KYV_TEXT(export_failed_info,
    "Please check if the following file is already opened in another application and close it if so:",
    "Bitte prüfen Sie, ob die folgende Datei bereits in einer anderen Anwendung geöffnet ist, und schließen Sie sie gegebenenfalls:")
KYV_TEXT(reset_service, "Reset service", "Dienst zurücksetzen")
KYV_TEXT(reset_this_service, "Reset this service?", "Diesen Dienst zurücksetzen?")

// Information screens.
KYV_TEXT(information, "Information", "Informationen")
KYV_TEXT(about, "About", "Über diese App")
KYV_TEXT(orvalis_for_web_services, "Orvalis for Web Services", "Orvalis für Webdienste")
KYV_TEXT(more_information, "More information", "Weitere Informationen")
KYV_TEXT(imprint, "Imprint", "Impressum")
KYV_TEXT(publisher, "Publisher", "Herausgeber")
KYV_TEXT(privacy, "Privacy", "Datenschutz")
KYV_TEXT(open_source, "Open Source", "Open Source")
KYV_TEXT(introduction, "Introduction", "Einführung")
KYV_TEXT(orvalis_for_web_services_text,
    "This app makes it possible to register, log in and authorize transactions with certain services in a particularly secure and convenient way.",
    "Mit dieser App können Sie sich bei bestimmten Diensten besonders sicher und bequem registrieren, anmelden und Transaktionen autorisieren.")
KYV_TEXT(easy_to_use, "Easy to use", "Einfach zu bedienen")
KYV_TEXT(easy_to_use_text,
    "All user interactions are controlled by the respective service. The app is launched for this from the web browser, via a push message, or by scanning a QR code.",
    "Alle Interaktionen werden vom jeweiligen Dienst gesteuert. Die App wird dazu aus dem Webbrowser, über eine Push-Nachricht oder durch das Scannen eines QR-Codes gestartet.")
KYV_TEXT(protecting_your_digital_identity,
    "Protecting your digital Identity",
    "Schutz Ihrer digitalen Identität")
KYV_TEXT(protecting_your_digital_identity_text,
    "Developed in Germany for the highest requirements for security and data protection. Your access data is usually only stored on this device.",
    "Entwickelt in Deutschland für höchste Anforderungen an Sicherheit und Datenschutz. Ihre Zugangsdaten werden in der Regel ausschließlich auf diesem Gerät gespeichert.")

// Texts that no screen shows at present.
KYV_TEXT(change_puk, "Change PUK", "PUK ändern")
KYV_TEXT(continue_with_current_version, "Continue with current version", "Mit aktueller Version fortfahren")
KYV_TEXT(edit_access_key, "Edit access key", "Zugangsschlüssel bearbeiten")
KYV_TEXT(exit, "Exit", "Beenden")
KYV_TEXT(id_on_assignment, "ID on assignment", "ID bei Zuordnung")
KYV_TEXT(information_open_source,
    "Information about free and open source software",
    "Informationen zu freier und quelloffener Software")
KYV_TEXT(information_privacy,
    "Information on the processing of personal data according to article 13 and article 14 EU DSGVO",
    "Informationen zur Verarbeitung personenbezogener Daten gemäß Art. 13 und Art. 14 EU-DSGVO")
KYV_TEXT(load_system_proxy, "Load system proxy", "System-Proxy laden")
KYV_TEXT(login, "Login", "Anmeldung")
KYV_TEXT(no_system_proxy_found, "No system proxy found!", "Kein System-Proxy gefunden!")
KYV_TEXT(no_user_information,
    "No user is known to the service for this access key",
    "Dem Dienst ist zu diesem Zugangsschlüssel kein Benutzer bekannt")
KYV_TEXT(password_pin_current, "Password/PIN current", "Passwort/PIN aktuell")
KYV_TEXT(password_pin_new, "Passwort/PIN new", "Passwort/PIN neu")
KYV_TEXT_KEYED(register_, "register", "Registration", "Registrierung")
KYV_TEXT(remaining_retries, "Remaining retries", "Verbleibende Versuche")
KYV_TEXT(reset_services, "Reset Services", "Dienste zurücksetzen")
KYV_TEXT(step_1, "Step one", "Schritt eins")
KYV_TEXT(step_2, "Step two", "Schritt zwei")
KYV_TEXT(step_3, "Step three", "Schritt drei")
KYV_TEXT(transaction, "Transaction", "Transaktion")
KYV_TEXT(without_account_id, "Without Account-ID", "Ohne Account-ID")

// Privacy statement: 00 title, 01 subtitle, 02 introduction, then headings and paragraphs; 33 closes it.
// PLACEHOLDER: the contact data in data_protection_04 (address, telephone, e-mail, web) are placeholders
// until the publisher supplies its real data; keep them identical to the imprint lines below.
KYV_TEXT(data_protection_00,
    "Data Protection Statement for the Orvalis App",
    "Datenschutzerklärung für die App Orvalis")
KYV_TEXT(data_protection_01,
    "Information on the processing of personal data in accordance with Articles 13 and 14 of the EU General Data Protection Regulation (GDPR)",
    "Informationen zur Verarbeitung personenbezogener Daten gemäß Art. 13 und 14 der EU-Datenschutz-Grundverordnung (DSGVO)")
KYV_TEXT(data_protection_02,
    "The protection of your personal data is important to us. This statement explains which personal data is processed when you use the Orvalis app, for which purposes and on which legal bases this happens, and which rights you have. It applies to the app on smartphones (Android, iOS) and on desktop computers (Windows, Linux).",
    "Der Schutz Ihrer personenbezogenen Daten ist uns ein wichtiges Anliegen. Diese Erklärung informiert Sie darüber, welche personenbezogenen Daten bei der Nutzung der App Orvalis verarbeitet werden, zu welchen Zwecken und auf welchen Rechtsgrundlagen dies geschieht und welche Rechte Ihnen zustehen. Sie gilt für die App auf Smartphones (Android, iOS) und auf Desktop-Computern (Windows, Linux).")
KYV_TEXT(data_protection_03,
    "1. Controller for data processing",
    "1. Verantwortlicher für die Datenverarbeitung")
KYV_TEXT(data_protection_04,
    "The controller for the processing of personal data by the app within the meaning of Art. 4 No. 7 GDPR is:\n"
        "\n"
        "Morvane AG\n"
        "Musterstraße 1\n"
        "12345 Musterstadt, Germany\n"
        "\n"
        "Phone: +49 30 0000000-0\n"
        "E-mail: info@morvane.example\n"
        "Web: https://www.morvane.example\n"
        "\n"
        "You can reach our data protection officer at the postal address above with the addition \"Data Protection Officer\" or by e-mail at privacy@morvane.example.\n"
        "\n"
        "The operator of the service with which you use the app (for example your bank, your health insurance fund or your employer) is responsible for the processing that takes place on its side; its own data protection information applies to it.",
    "Verantwortlicher für die Verarbeitung personenbezogener Daten durch die App im Sinne von Art. 4 Nr. 7 DSGVO ist:\n"
        "\n"
        "Morvane AG\n"
        "Musterstraße 1\n"
        "12345 Musterstadt, Deutschland\n"
        "\n"
        "Telefon: +49 30 0000000-0\n"
        "E-Mail: info@morvane.example\n"
        "Web: https://www.morvane.example\n"
        "\n"
        "Unseren Datenschutzbeauftragten erreichen Sie unter der oben genannten Postanschrift mit dem Zusatz „Datenschutzbeauftragter“ oder per E-Mail an datenschutz@morvane.example.\n"
        "\n"
        "Für die Verarbeitung auf seiner Seite ist der Betreiber des Dienstes verantwortlich, mit dem Sie die App nutzen (zum Beispiel Ihre Bank, Ihre Krankenkasse oder Ihr Arbeitgeber); hierfür gelten dessen eigene Datenschutzhinweise.")
KYV_TEXT(data_protection_05, "2. Context and function of the app", "2. Kontext und Funktion der App")
KYV_TEXT(data_protection_06,
    "Orvalis is the client of the Tarvossa multi-factor authentication system. Online services (\"services\") that use Tarvossa hand you a request as a link in the web browser, as a QR code or as a push message. The app opens this request, shows you what the service sends, asks for the entries that the service requires, lets you choose one of the access keys on this device and answers the request in a cryptographically secured way. In this way you can register with a service, log in and authorize transactions.\n"
        "\n"
        "The access keys (cryptographic keys) are kept on your device, on a USB hardware token or on your electronic health card. The app has no user account of its own, and Morvane AG does not operate a central server through which your requests pass: the app communicates directly with the authentication server of the respective service.",
    "Orvalis ist der Client des Multi-Faktor-Authentifizierungssystems Tarvossa. Online-Dienste („Dienste“), die Tarvossa einsetzen, übergeben Ihnen eine Anfrage als Link im Webbrowser, als QR-Code oder als Push-Nachricht. Die App öffnet diese Anfrage, zeigt Ihnen an, was der Dienst übermittelt, fragt die vom Dienst benötigten Eingaben ab, lässt Sie einen der Zugangsschlüssel auf diesem Gerät auswählen und beantwortet die Anfrage kryptografisch gesichert. So können Sie sich bei einem Dienst registrieren, anmelden und Transaktionen autorisieren.\n"
        "\n"
        "Die Zugangsschlüssel (kryptografische Schlüssel) werden auf Ihrem Gerät, auf einem USB-Hardware-Token oder auf Ihrer elektronischen Gesundheitskarte aufbewahrt. Die App hat kein eigenes Benutzerkonto, und die Morvane AG betreibt keinen zentralen Server, über den Ihre Anfragen laufen: Die App kommuniziert direkt mit dem Authentifizierungsserver des jeweiligen Dienstes.")
KYV_TEXT(data_protection_07, "3. Personal data", "3. Personenbezogene Daten")
KYV_TEXT(data_protection_08,
    "Personal data is any information relating to an identified or identifiable natural person (Art. 4 No. 1 GDPR). When you use the app, the following categories of personal data may be processed:\n"
        "• device and installation data (device model, operating system and its version, app version and, on smartphones, the registration identifier for push messages);\n"
        "• access key data (identifiers, types, the names you give them, creation times and the public part of cryptographic keys);\n"
        "• service and account data (the services you use and your user or account name with them);\n"
        "• content data that a service displays or requests during a transaction (for example names, amounts, dates, uploaded files or photos);\n"
        "• activity data (date, time, kind and result of past transactions and key operations);\n"
        "• log data (technical records of the processes in the app, see section 5.3).\n"
        "The app never stores passwords, PINs or PUKs in readable form and never writes them to the log data.",
    "Personenbezogene Daten sind alle Informationen, die sich auf eine identifizierte oder identifizierbare natürliche Person beziehen (Art. 4 Nr. 1 DSGVO). Bei der Nutzung der App können folgende Kategorien personenbezogener Daten verarbeitet werden:\n"
        "• Geräte- und Installationsdaten (Gerätemodell, Betriebssystem und dessen Version, App-Version sowie auf Smartphones die Registrierungskennung für Push-Nachrichten);\n"
        "• Daten der Zugangsschlüssel (Kennungen, Typen, die von Ihnen vergebenen Bezeichnungen, Erstellungszeitpunkte und der öffentliche Teil kryptografischer Schlüssel);\n"
        "• Dienst- und Kontodaten (die von Ihnen genutzten Dienste und Ihr dortiger Benutzer- bzw. Accountname);\n"
        "• Inhaltsdaten, die ein Dienst während eines Vorgangs anzeigt oder abfragt (zum Beispiel Namen, Beträge, Datumsangaben, hochgeladene Dateien oder Fotos);\n"
        "• Aktivitätsdaten (Datum, Uhrzeit, Art und Ergebnis vergangener Vorgänge und Schlüsseloperationen);\n"
        "• Protokolldaten (technische Aufzeichnungen der Abläufe in der App, siehe Abschnitt 5.3).\n"
        "Passwörter, PINs und PUKs speichert die App niemals in lesbarer Form und schreibt sie niemals in die Protokolldaten.")
KYV_TEXT(data_protection_09,
    "4. Permissions required on smartphones",
    "4. Erforderliche Berechtigungen auf Smartphones")
KYV_TEXT(data_protection_10,
    "On smartphones the app requests only the permissions that it needs for its functions. Where the operating system asks for your consent, you can refuse it or withdraw it at any time in the device settings; the function concerned is then not available.\n"
        "• Internet access: to communicate with the authentication servers of the services.\n"
        "• Camera: to scan QR codes and, when a service asks for it, to take photos for upload. Pictures are only processed when you take them yourself.\n"
        "• Notifications: to announce pending transactions by push message.\n"
        "• NFC: to read the electronic health card, if you use it as an access key.\n"
        "• Biometrics (fingerprint or face recognition): to unlock biometrically secured access keys. The biometric data remains in the protected area of your device; the app only receives the result of the check.\n"
        "• Vibration: to signal incoming push messages.",
    "Auf Smartphones fordert die App nur die Berechtigungen an, die sie für ihre Funktionen benötigt. Wo das Betriebssystem Ihre Zustimmung einholt, können Sie diese verweigern oder jederzeit in den Geräteeinstellungen widerrufen; die betreffende Funktion steht dann nicht zur Verfügung.\n"
        "• Internetzugriff: für die Kommunikation mit den Authentifizierungsservern der Dienste.\n"
        "• Kamera: zum Scannen von QR-Codes und, wenn ein Dienst dies anfordert, zum Aufnehmen von Fotos für den Upload. Bilder werden nur verarbeitet, wenn Sie sie selbst aufnehmen.\n"
        "• Benachrichtigungen: zur Ankündigung ausstehender Vorgänge per Push-Nachricht.\n"
        "• NFC: zum Auslesen der elektronischen Gesundheitskarte, sofern Sie diese als Zugangsschlüssel verwenden.\n"
        "• Biometrie (Fingerabdruck oder Gesichtserkennung): zum Entsperren biometrisch gesicherter Zugangsschlüssel. Die biometrischen Daten verbleiben im geschützten Bereich Ihres Geräts; die App erhält nur das Ergebnis der Prüfung.\n"
        "• Vibration: zur Signalisierung eingehender Push-Nachrichten.")
KYV_TEXT(data_protection_11,
    "5. Purposes, legal bases and categories of data",
    "5. Zwecke, Rechtsgrundlagen und Datenkategorien")
KYV_TEXT(data_protection_12, "5.1 Download and installation", "5.1 Download und Installation")
KYV_TEXT(data_protection_13,
    "You obtain the app from an app store (Google Play, Apple App Store) or, for desktop computers, as an installation package from the service or from Morvane AG. When you download it from an app store, the store operator processes the data required for this (in particular your account with the store, the device identifier and the time of the download) under its own responsibility. Morvane AG does not receive this data in a form that identifies you. To find out whether a newer version is available, the app may retrieve its public entry in the store; in doing so, the store operator receives your IP address. Legal basis: Art. 6 (1) (f) GDPR (legitimate interest in providing current and secure software).",
    "Die App erhalten Sie über einen App-Store (Google Play, Apple App Store) oder, für Desktop-Computer, als Installationspaket vom Dienst oder von der Morvane AG. Beim Download aus einem App-Store verarbeitet dessen Betreiber in eigener Verantwortung die dafür erforderlichen Daten (insbesondere Ihr Konto beim Store, die Gerätekennung und den Zeitpunkt des Downloads). Die Morvane AG erhält diese Daten nicht in einer Form, die Sie identifiziert. Um festzustellen, ob eine neuere Version verfügbar ist, kann die App ihren öffentlichen Eintrag im Store abrufen; dabei erhält der Store-Betreiber Ihre IP-Adresse. Rechtsgrundlage: Art. 6 Abs. 1 lit. f DSGVO (berechtigtes Interesse an der Bereitstellung aktueller und sicherer Software).")
KYV_TEXT(data_protection_14, "5.2 Interaction with services", "5.2 Interaktion mit Diensten")
KYV_TEXT(data_protection_15,
    "5.2.1 Usage data sent to the service's authentication server",
    "5.2.1 Nutzungsdaten an den Authentifizierungsserver des Dienstes")
KYV_TEXT(data_protection_16,
    "To carry out a registration, login or authorization, the app transmits the data required for it to the authentication server of the respective service: the identifier and type of the access key used, cryptographic signatures and public keys, the versions of the app and of the operating system, on smartphones the registration identifier for push messages and, for technical reasons, your IP address. Before each transaction the app also checks whether the service's server can be reached by resolving its name (this check can be switched off in the settings).\n"
        "Purpose: your secure authentication towards the service and protection against misuse. Legal basis: Art. 6 (1) (b) GDPR (performance of the contract of use) and Art. 6 (1) (f) GDPR (legitimate interest in a secure authentication procedure). The operator of the service is responsible for the processing on its servers.",
    "Zur Durchführung einer Registrierung, Anmeldung oder Autorisierung übermittelt die App die dafür erforderlichen Daten an den Authentifizierungsserver des jeweiligen Dienstes: Kennung und Typ des verwendeten Zugangsschlüssels, kryptografische Signaturen und öffentliche Schlüssel, die Versionen von App und Betriebssystem, auf Smartphones die Registrierungskennung für Push-Nachrichten sowie, technisch bedingt, Ihre IP-Adresse. Vor jedem Vorgang prüft die App zudem durch Auflösen des Servernamens, ob der Server des Dienstes erreichbar ist (diese Prüfung lässt sich in den Einstellungen abschalten).\n"
        "Zweck: Ihre sichere Authentifizierung gegenüber dem Dienst und der Schutz vor Missbrauch. Rechtsgrundlage: Art. 6 Abs. 1 lit. b DSGVO (Erfüllung des Nutzungsvertrags) und Art. 6 Abs. 1 lit. f DSGVO (berechtigtes Interesse an einem sicheren Authentifizierungsverfahren). Für die Verarbeitung auf seinen Servern ist der Betreiber des Dienstes verantwortlich.")
KYV_TEXT(data_protection_17,
    "5.2.2 Content data requested by services",
    "5.2.2 Von Diensten angeforderte Inhaltsdaten")
KYV_TEXT(data_protection_18,
    "During a transaction the service may display data to you (for example the details of a transaction) and request entries from you (for example user names, passwords, PINs, numbers, dates, files or photos). These entries are transmitted in encrypted form only to the service that requested them and are not stored permanently by the app. Photos are transmitted without the metadata embedded in them (for example location data). Which data a service requests, and for which purpose, is determined by the service; its data protection information applies.\n"
        "Locally on your device the app stores the services you use, your account names with them, the names of your access keys, pending transactions and an activity history, so that you can manage your access keys and keep track of your transactions. Legal basis: Art. 6 (1) (b) GDPR.",
    "Während eines Vorgangs kann Ihnen der Dienst Daten anzeigen (zum Beispiel die Einzelheiten einer Transaktion) und Eingaben von Ihnen anfordern (zum Beispiel Benutzernamen, Passwörter, PINs, Zahlen, Datumsangaben, Dateien oder Fotos). Diese Eingaben werden ausschließlich verschlüsselt an den anfragenden Dienst übermittelt und von der App nicht dauerhaft gespeichert. Fotos werden ohne die darin eingebetteten Metadaten (zum Beispiel Standortdaten) übermittelt. Welche Daten ein Dienst zu welchem Zweck anfordert, legt der Dienst fest; es gelten seine Datenschutzhinweise.\n"
        "Lokal auf Ihrem Gerät speichert die App die von Ihnen genutzten Dienste, Ihre dortigen Accountnamen, die Bezeichnungen Ihrer Zugangsschlüssel, ausstehende Vorgänge und einen Aktivitätsverlauf, damit Sie Ihre Zugangsschlüssel verwalten und Ihre Vorgänge nachvollziehen können. Rechtsgrundlage: Art. 6 Abs. 1 lit. b DSGVO.")
KYV_TEXT(data_protection_19,
    "5.3 Sending in log files to technical support",
    "5.3 Übermittlung von Protokolldateien an den technischen Support")
KYV_TEXT(data_protection_20,
    "The app records its technical processes in a log file on your device (for example the start of the app, the steps of a transaction and error codes). The log file contains no passwords, PINs or contents of data fields, but it does show activities such as logins and confirmations and may therefore contain personal data such as service names, account names and identifiers of access keys.\n"
        "The log file is only transmitted if you decide to do so yourself: on the support page you can create an e-mail with the log data and send it to the support address of the respective service or to the support of Morvane AG. Purpose: analysis and correction of errors. Legal basis: your consent under Art. 6 (1) (a) GDPR, which you give by sending the e-mail and which you can withdraw at any time with effect for the future.",
    "Die App zeichnet ihre technischen Abläufe in einer Protokolldatei auf Ihrem Gerät auf (zum Beispiel den Start der App, die Schritte eines Vorgangs und Fehlercodes). Die Protokolldatei enthält keine Passwörter, PINs oder Inhalte von Datenfeldern, zeigt aber Aktivitäten wie Anmeldungen und Bestätigungen und kann daher personenbezogene Daten wie Dienstnamen, Accountnamen und Kennungen von Zugangsschlüsseln enthalten.\n"
        "Die Protokolldatei wird nur übermittelt, wenn Sie sich selbst dafür entscheiden: Auf der Support-Seite können Sie eine E-Mail mit den Protokolldaten erstellen und an die Support-Adresse des jeweiligen Dienstes oder an den Support der Morvane AG senden. Zweck: Analyse und Behebung von Fehlern. Rechtsgrundlage: Ihre Einwilligung gemäß Art. 6 Abs. 1 lit. a DSGVO, die Sie durch das Absenden der E-Mail erteilen und jederzeit mit Wirkung für die Zukunft widerrufen können.")
KYV_TEXT(data_protection_21, "6. Recipients", "6. Empfänger")
KYV_TEXT(data_protection_22,
    "Personal data is passed on only to the following recipients, and only to the extent necessary for the purposes named:\n"
        "• the operators of the services you use and their authentication servers (section 5.2);\n"
        "• on smartphones, the push services of Google (Firebase Cloud Messaging) on Android and of Apple (Apple Push Notification service) on iOS, which deliver push messages about pending transactions;\n"
        "• the support recipients you choose yourself when you send log data (section 5.3);\n"
        "• the operators of the app stores during the download and the check for updates (section 5.1).\n"
        "Morvane AG itself receives no personal data from your use of the app unless you contact our support.",
    "Personenbezogene Daten werden nur an folgende Empfänger weitergegeben, und nur soweit dies für die genannten Zwecke erforderlich ist:\n"
        "• die Betreiber der von Ihnen genutzten Dienste und deren Authentifizierungsserver (Abschnitt 5.2);\n"
        "• auf Smartphones die Push-Dienste von Google (Firebase Cloud Messaging) unter Android und von Apple (Apple Push Notification Service) unter iOS, die Push-Nachrichten zu ausstehenden Vorgängen zustellen;\n"
        "• die von Ihnen selbst gewählten Support-Empfänger beim Versand von Protokolldaten (Abschnitt 5.3);\n"
        "• die Betreiber der App-Stores beim Download und bei der Suche nach Updates (Abschnitt 5.1).\n"
        "Die Morvane AG selbst erhält aus Ihrer Nutzung der App keine personenbezogenen Daten, es sei denn, Sie wenden sich an unseren Support.")
KYV_TEXT(data_protection_23, "7. Automated decision-making", "7. Automatisierte Entscheidungsfindung")
KYV_TEXT(data_protection_24,
    "The app does not carry out automated decision-making, including profiling, within the meaning of Art. 22 GDPR. Whether a login or a transaction is accepted is decided by the respective service.",
    "Die App führt keine automatisierte Entscheidungsfindung einschließlich Profiling im Sinne von Art. 22 DSGVO durch. Ob eine Anmeldung oder eine Transaktion angenommen wird, entscheidet der jeweilige Dienst.")
KYV_TEXT(data_protection_25, "8. Duration of storage", "8. Speicherdauer")
KYV_TEXT(data_protection_26,
    "The data stored locally by the app (services, account names, access keys, pending transactions, activity history) remains on your device until you delete it in the app (for example by deleting an access key, the pending transactions or the activity history, or by resetting a service) or until you remove the app together with its data. The log file is limited to a size of about 5 MB; when new entries are added, the oldest ones are deleted automatically. Data transmitted to a service or to support is stored there according to the deletion rules of the respective recipient.",
    "Die von der App lokal gespeicherten Daten (Dienste, Accountnamen, Zugangsschlüssel, ausstehende Vorgänge, Aktivitätsverlauf) verbleiben auf Ihrem Gerät, bis Sie sie in der App löschen (zum Beispiel durch Löschen eines Zugangsschlüssels, der ausstehenden Vorgänge oder des Aktivitätsverlaufs oder durch Zurücksetzen eines Dienstes) oder bis Sie die App mitsamt ihren Daten entfernen. Die Protokolldatei ist auf eine Größe von etwa 5 MB begrenzt; kommen neue Einträge hinzu, werden die ältesten automatisch gelöscht. An einen Dienst oder an den Support übermittelte Daten werden dort nach den Löschregeln des jeweiligen Empfängers gespeichert.")
KYV_TEXT(data_protection_27, "9. Security measures", "9. Sicherheitsmaßnahmen")
KYV_TEXT(data_protection_28,
    "The app protects your data with technical and organizational measures in line with the state of the art (Art. 32 GDPR), in particular:\n"
        "• cryptographic keys are kept, where the device offers it, in its protected hardware area (for example a secure element) and cannot be read out;\n"
        "• access keys are protected by a password, a PIN with an incorrect input counter, biometrics or the device lock;\n"
        "• all communication with the authentication servers is encrypted;\n"
        "• passwords, PINs and the contents of data fields are never written to log files;\n"
        "• on Android, screen capturing by other apps is blocked by default during transactions.",
    "Die App schützt Ihre Daten durch technische und organisatorische Maßnahmen nach dem Stand der Technik (Art. 32 DSGVO), insbesondere:\n"
        "• kryptografische Schlüssel werden, soweit das Gerät dies ermöglicht, in dessen geschütztem Hardwarebereich (zum Beispiel einem Secure Element) aufbewahrt und können nicht ausgelesen werden;\n"
        "• Zugangsschlüssel sind durch ein Passwort, eine PIN mit Fehleingabezähler, Biometrie oder die Gerätesperre geschützt;\n"
        "• die gesamte Kommunikation mit den Authentifizierungsservern erfolgt verschlüsselt;\n"
        "• Passwörter, PINs und Inhalte von Datenfeldern werden niemals in Protokolldateien geschrieben;\n"
        "• unter Android ist die Bildschirmaufnahme durch andere Apps während eines Vorgangs standardmäßig gesperrt.")
KYV_TEXT(data_protection_29, "10. Data transfer to third countries", "10. Datenübermittlung in Drittländer")
KYV_TEXT(data_protection_30,
    "The app itself does not transfer personal data to countries outside the European Union or the European Economic Area. Such a transfer may, however, take place through the push services of Google and Apple and through the app stores, whose operators may also process data in the United States of America. For the USA, the European Commission has adopted an adequacy decision for companies certified under the EU-U.S. Data Privacy Framework (Art. 45 GDPR); apart from this, the transfer is based on the EU standard contractual clauses (Art. 46 (2) (c) GDPR). Where a service you use transfers data to third countries, its data protection information applies.",
    "Die App selbst übermittelt keine personenbezogenen Daten in Länder außerhalb der Europäischen Union oder des Europäischen Wirtschaftsraums. Eine solche Übermittlung kann jedoch über die Push-Dienste von Google und Apple sowie über die App-Stores erfolgen, deren Betreiber Daten auch in den Vereinigten Staaten von Amerika verarbeiten können. Für die USA hat die Europäische Kommission einen Angemessenheitsbeschluss für Unternehmen gefasst, die nach dem EU-US Data Privacy Framework zertifiziert sind (Art. 45 DSGVO); im Übrigen stützt sich die Übermittlung auf die EU-Standardvertragsklauseln (Art. 46 Abs. 2 lit. c DSGVO). Soweit ein von Ihnen genutzter Dienst Daten in Drittländer übermittelt, gelten dessen Datenschutzhinweise.")
KYV_TEXT(data_protection_31, "11. Rights of data subjects", "11. Rechte der betroffenen Personen")
KYV_TEXT(data_protection_32,
    "You have the following rights with regard to your personal data:\n"
        "• the right of access (Art. 15 GDPR);\n"
        "• the right to rectification (Art. 16 GDPR);\n"
        "• the right to erasure (Art. 17 GDPR);\n"
        "• the right to restriction of processing (Art. 18 GDPR);\n"
        "• the right to data portability (Art. 20 GDPR);\n"
        "• the right to object to processing based on legitimate interests (Art. 21 GDPR);\n"
        "• the right to withdraw a consent at any time with effect for the future (Art. 7 (3) GDPR).\n"
        "To exercise these rights, please contact the controller named in section 1; for data processed by a service, please contact its operator. You also have the right to lodge a complaint with a data protection supervisory authority (Art. 77 GDPR), in particular in the member state of your habitual residence, your place of work or the place of the alleged infringement.",
    "Ihnen stehen hinsichtlich Ihrer personenbezogenen Daten folgende Rechte zu:\n"
        "• das Recht auf Auskunft (Art. 15 DSGVO);\n"
        "• das Recht auf Berichtigung (Art. 16 DSGVO);\n"
        "• das Recht auf Löschung (Art. 17 DSGVO);\n"
        "• das Recht auf Einschränkung der Verarbeitung (Art. 18 DSGVO);\n"
        "• das Recht auf Datenübertragbarkeit (Art. 20 DSGVO);\n"
        "• das Recht auf Widerspruch gegen eine Verarbeitung aufgrund berechtigter Interessen (Art. 21 DSGVO);\n"
        "• das Recht, eine Einwilligung jederzeit mit Wirkung für die Zukunft zu widerrufen (Art. 7 Abs. 3 DSGVO).\n"
        "Zur Ausübung dieser Rechte wenden Sie sich bitte an den in Abschnitt 1 genannten Verantwortlichen, bei Daten, die ein Dienst verarbeitet, an dessen Betreiber. Außerdem haben Sie das Recht, sich bei einer Datenschutz-Aufsichtsbehörde zu beschweren (Art. 77 DSGVO), insbesondere in dem Mitgliedstaat Ihres gewöhnlichen Aufenthaltsorts, Ihres Arbeitsplatzes oder des Orts des mutmaßlichen Verstoßes.")
KYV_TEXT(data_protection_33, "Morvane AG", "Morvane AG")

// Imprint lines and the rights notice of the about screen.
// PLACEHOLDER: every address, name, number and register entry below is a placeholder (the ".example" domain
// is reserved, all numbers are zeros) until the publisher supplies its real data.
KYV_TEXT(publisher_name, "Morvane AG", "Morvane AG")
KYV_TEXT(publisher_street, "Musterstraße 1", "Musterstraße 1")
KYV_TEXT(publisher_city, "12345 Musterstadt, Germany", "12345 Musterstadt, Deutschland")
KYV_TEXT(board_of_management,
    "Board of Management: Max Mustermann (Chair), Erika Mustermann",
    "Vorstand: Max Mustermann (Vorsitzender), Erika Mustermann")
KYV_TEXT(local_court,
    "Register court: Local Court Musterstadt, HRB 00000",
    "Registergericht: Amtsgericht Musterstadt, HRB 00000")
KYV_TEXT(vat_id, "VAT ID: DE000000000", "USt-IdNr.: DE000000000")
KYV_TEXT(tax_no, "Tax number: 000/000/00000", "Steuernummer: 000/000/00000")
KYV_TEXT(lei_no, "LEI: 00000000000000000000", "LEI: 00000000000000000000")
KYV_TEXT(weee_reg_no, "WEEE Reg. No.: DE 00000000", "WEEE-Reg.-Nr.: DE 00000000")
KYV_TEXT(publisher_telephone, "Phone: +49 30 0000000-0", "Telefon: +49 30 0000000-0")
KYV_TEXT(publisher_fax, "Fax: +49 30 0000000-9", "Fax: +49 30 0000000-9")
KYV_TEXT(publisher_email, "E-mail: info@morvane.example", "E-Mail: info@morvane.example")
KYV_TEXT(publisher_web, "Web: https://www.morvane.example", "Web: https://www.morvane.example")
KYV_TEXT(copyright_morvane, "© Morvane AG", "© Morvane AG")
// clang-format on
