#include "information_scenes.h"

#include "gallery_steps.h"

#include "base/url_opener.h"
#include "ui/main_window.h"
#include "ui/screens/settings/information/about_screen.h"
#include "ui/screens/settings/information/imprint_screen.h"
#include "ui/screens/settings/information/information_screen.h"
#include "ui/screens/settings/information/introduction_screen.h"
#include "ui/screens/settings/information/open_source_screen.h"
#include "ui/screens/settings/information/privacy_screen.h"
#include "ui/widgets/information/license_widget.h"
#include "ui/widgets/menu_row.h"
#include "ui/widgets/page_view.h"

using namespace Qt::StringLiterals;

namespace {
GalleryScene introductionPage(int page)
{
    return {u"introduction_%1"_s.arg(page + 1), [page](MainWindow &w, bool dark) {
                auto *screen = new IntroductionScreen(dark);
                showScreen(w, screen);
                screen->pager()->jumpToPage(page);
            }};
}
} // namespace

QList<GalleryScene> informationScenes()
{
    return {
        // The keyboard focus on the second row.
        {u"information"_s,
         [](MainWindow &w, bool dark) {
             auto *screen = new InformationScreen(MenuRow::defaultIndent, dark);
             showScreen(w, screen);
             spinUntil([screen] { return screen->isVisible(); });
             focusAsByTab(w, screen->rows()[1]);
         }},
        {u"about"_s,
         [](MainWindow &w, bool dark) {
             auto *screen = new AboutScreen(QString::fromLatin1(UrlOpener::productWebSite), dark);
             showScreen(w, screen);
             spinUntil([screen] { return screen->isVersionInformationLoaded(); });
         }},
        {u"open_source"_s,
         [](MainWindow &w, bool dark) {
             auto *screen = new OpenSourceScreen(dark);
             showScreen(w, screen);
             spinUntil([screen] { return !screen->isLoading(); });
             for (LicenseWidget *widget : screen->licenseWidgets()) {
                 if (widget->license().name == u"QCoro"_s)
                     widget->setExpanded(true);
             }
         }},
        {u"privacy"_s,
         [](MainWindow &w, bool dark) {
             showScreen(w, new PrivacyScreen(dark));
         }},
        {u"imprint"_s,
         [](MainWindow &w, bool dark) {
             showScreen(w, new ImprintScreen(dark));
         }},
        introductionPage(0),
        introductionPage(1),
        introductionPage(2),
    };
}
