/*
 * Shows the dialogs and the device lock warning of a request without running one. Each scene first
 * installs a request page with a frozen waiting animation as the root widget, then lays a dialog
 * or a pushed screen over it through the navigator. Where a dialog takes a service's look, it
 * comes from made-up customization data, so neither an engine nor a database is used here.
 */
#include "request_dialog_scenes.h"

#include "model/client_customization.h"
#include "ui/main_window.h"
#include "ui/navigator.h"
#include "ui/screens/device_lock_warning_screen.h"
#include "ui/styles/styles.h"
#include "ui/widgets/dialogs/hardware_token_dialog.h"
#include "ui/widgets/dialogs/no_connection_dialog.h"
#include "ui/widgets/dialogs/update_dialog.h"
#include "ui/widgets/loading_animation_widget.h"
#include "ui/widgets/page_frame.h"
#include "utils/app_localizations.h"

#include <QLabel>

using namespace Qt::StringLiterals;

namespace {

// A service with a purple base colour and an amber one for dark mode.
ClientCustomization demoService()
{
    // Each background is a single zero byte, so the four arrays are non-empty without holding a
    // picture.
    ClientCustomization::Fields fields;
    fields.baseColor = QColor::fromRgb(0x8E, 0x24, 0xAA);
    fields.baseColorDark = QColor::fromRgb(0xFF, 0xC1, 0x07);
    fields.verticalBackground = QByteArray(1, '\0');
    fields.horizontalBackground = QByteArray(1, '\0');
    fields.verticalBackgroundDark = QByteArray(1, '\0');
    fields.horizontalBackgroundDark = QByteArray(1, '\0');
    return ClientCustomization(std::move(fields));
}

// The request screen behind the dialogs: the waiting animation on the page background.
QWidget *requestPage(bool dark)
{
    auto *frame = new PageFrame(u"Request"_s, dark, TitleBar::Leading::None);
    auto *animation = new LoadingAnimationWidget;
    // A running animation would make the picture depend on the moment it is taken; a fixed
    // position keeps it the same.
    animation->freezeAt(0.3);
    frame->setContent(animation);
    return frame;
}

} // namespace

QList<GalleryScene> requestDialogScenes()
{
    return {
        {u"no_connection_dialog"_s,
         [](MainWindow &w, bool dark) {
             w.setRootWidget(requestPage(dark));
             w.navigator()->showDialog(new NoConnectionDialog(dark));
         }},
        {u"update_dialog"_s,
         [](MainWindow &w, bool dark) {
             w.setRootWidget(requestPage(dark));
             // The palette flag goes only to the page behind; the dialog gets the customization,
             // which carries a base colour for light and one for dark.
             w.navigator()->showDialog(new UpdateDialog(demoService()));
         }},
        {u"hardware_token_dialog"_s,
         [](MainWindow &w, bool dark) {
             w.setRootWidget(requestPage(dark));
             w.navigator()->showDialog(new HardwareTokenDialog(demoService(), true));
         }},
        {u"hardware_token_dialog_plain"_s,
         [](MainWindow &w, bool dark) {
             w.setRootWidget(requestPage(dark));
             w.navigator()->showDialog(new HardwareTokenDialog(false));
         }},
        {u"device_lock_warning"_s,
         [](MainWindow &w, bool dark) {
             w.setRootWidget(requestPage(dark));
             w.navigator()->push(new DeviceLockWarningScreen(std::nullopt, false, dark));
         }},
        {u"device_lock_warning_cancel_note"_s,
         [](MainWindow &w, bool dark) {
             w.setRootWidget(requestPage(dark));
             QString note = AppLocalizations::of().enforce_screenlock_note();
             // Works on the local copy and fills every %s in the translated note; a translation
             // without the mark would be shown unchanged.
             note.replace(u"%s"_s, u"Demo Bank"_s);
             w.navigator()->push(new DeviceLockWarningScreen(note, true, dark));
         }},
        {u"device_lock_warning_long_note"_s,
         [](MainWindow &w, bool dark) {
             w.setRootWidget(requestPage(dark));
             QString note = AppLocalizations::of().device_lock_additional_note();
             // One note plus four more gives five paragraphs with blank lines between them, enough
             // text to show how the screen copes with a long note.
             for (int i = 0; i < 4; ++i)
                 note += u"\n\n"_s + AppLocalizations::of().device_lock_additional_note();
             w.navigator()->push(new DeviceLockWarningScreen(note, false, dark));
         }},
    };
}
