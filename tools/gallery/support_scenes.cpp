#include "support_scenes.h"

#include "gallery_steps.h"

#include "model/database/kyv_database.h"
#include "ui/main_window.h"
#include "ui/navigator.h"
#include "ui/screens/settings/support/service_support_screen.h"
#include "ui/screens/settings/support/support_screen.h"
#include "ui/widgets/dialogs/exported_successfully_dialog.h"
#include "ui/widgets/dialogs/support_hotline_dialog.h"
#include "ui/widgets/dialogs/support_mail_dialog.h"
#include "ui/widgets/dialogs/unopened_link_dialog.h"
#include "ui/widgets/selectable_text.h"
#include "utils/settings/app_settings.h"

#include <QCoreApplication>
#include <QTimer>
#include <qcoro/qcorotask.h>

#include <nlohmann/json.hpp>

using namespace Qt::StringLiterals;
using Json = nlohmann::ordered_json;

namespace {
const Service nordbank(u"nordbank"_s, u"Nordbank Online"_s);
const Service civitas(u"civitas"_s, u"Civitas Bürgerportal"_s);

const SupportContacts nordbankContacts{
    u"Our customer service is there for you Monday to Friday from 8 am to 8 pm."_s,
    u"support@nordbank.example"_s, u"+49 40 5550 100"_s, u"https://www.nordbank.example/help/faq"_s};

Json serverConfig(const QString &name)
{
    const QString lines =
        u"lumex.baseColor = #0277A6\nlumex.verticalBackground = AAAA\nlumex.horizontalBackground = AAAA\n"_s;
    Json config = Json::object();
    config["name"] = name.toStdString();
    config["clientCustomization"] = lines.toUtf8().toBase64().toStdString();
    return config;
}

// Two services the database knows and one it does not, stored as the engine's configuration.
void storeServices()
{
    Json config = Json::object();
    config["server"] = Json::object();
    config["server"]["nordbank"] = serverConfig(nordbank.serviceName);
    config["server"]["civitas"] = serverConfig(civitas.serviceName);
    config["server"]["tarvossa-portal"] = serverConfig(u"Tarvossa Portal"_s);
    QCoro::waitFor(KyvDatabase::instance().insertOrUpdateService(nordbank));
    QCoro::waitFor(KyvDatabase::instance().insertOrUpdateService(civitas));
    QCoro::waitFor(AppSettings::saveEncodedConfig(QString::fromStdString(config.dump())));
}

// The service's support page with a dialog over it.
void servicePageWith(MainWindow &w, Route *dialog)
{
    showScreen(w, new ServiceSupportScreen(nordbank, nordbankContacts));
    w.navigator()->showDialog(dialog);
}
} // namespace

QList<GalleryScene> supportScenes()
{
    return {
        {u"support_screen"_s,
         [](MainWindow &w, bool) {
             storeServices();
             auto *screen = new SupportScreen();
             showScreen(w, screen);
             spinUntil([screen] { return !screen->isLoading(); });
         }},
        {u"support_service_page"_s,
         [](MainWindow &w, bool) {
             showScreen(w, new ServiceSupportScreen(nordbank, nordbankContacts));
         }},
        {u"support_installation_page"_s,
         [](MainWindow &w, bool) {
             showScreen(w, new ServiceSupportScreen(std::nullopt));
         }},
        // The keyboard starts on the export link.
        {u"support_mail_dialog"_s,
         [](MainWindow &w, bool) {
             servicePageWith(w, new SupportMailDialog(nordbankContacts.supportMail.value(),
                                                      u"Nordbank Online: Support-Request"_s,
                                                      u"/tmp/kyv_app.log"_s, u"/tmp/kyv_sdk.log"_s));
         }},
        {u"support_hotline_dialog"_s,
         [](MainWindow &w, bool) {
             servicePageWith(w, new SupportHotlineDialog(nordbankContacts.supportHotline.value()));
         }},
        {u"support_exported_dialog"_s,
         [](MainWindow &w, bool) {
             servicePageWith(w,
                             new ExportedSuccessfullyDialog(u"/home/anna.berg/Documents/OrvalisLog.zip"_s));
         }},
        // The keyboard on the path, to copy it.
        {u"support_exported_dialog_focus"_s,
         [](MainWindow &w, bool) {
             auto *dialog = new ExportedSuccessfullyDialog(u"/home/anna.berg/Documents/OrvalisLog.zip"_s);
             servicePageWith(w, dialog);
             QTimer::singleShot(50, dialog, [dialog] { dialog->pathText()->setFocus(Qt::TabFocusReason); });
         }},
        // A long mail link, which breaks anywhere to stay inside the dialog.
        {u"support_unopened_link_dialog"_s,
         [](MainWindow &w, bool) {
             servicePageWith(w, new UnopenedLinkDialog(SupportMailDialog::mailtoLink(
                                    u"support@nordbank.example"_s, u"Nordbank Online: Support-Request"_s,
                                    u"Please describe your problem: "_s)));
         }},
    };
}
