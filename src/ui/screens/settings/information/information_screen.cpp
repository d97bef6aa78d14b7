#include "ui/screens/settings/information/information_screen.h"

#include "base/detached_task.h"
#include "base/kyv_logger.h"
#include "base/url_opener.h"
#include "ui/navigator.h"
#include "ui/screens/settings/information/about_screen.h"
#include "ui/screens/settings/information/imprint_screen.h"
#include "ui/screens/settings/information/introduction_screen.h"
#include "ui/screens/settings/information/open_source_screen.h"
#include "ui/screens/settings/information/privacy_screen.h"
#include "ui/widgets/page_frame.h"
#include "utils/app_localizations.h"

#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {
const KyvLogger &logger()
{
    static const KyvLogger l = KyvLogger::getLogger(u"InformationScreen"_s);
    return l;
}
} // namespace

InformationScreen::InformationScreen(int indent, bool dark, QWidget *parent)
    : FramedScreen(&AppLocalizations::information, dark, TitleBar::Leading::Back, parent), _indent(indent)
{
    setObjectName(u"informationScreen"_s);
    _rows = {
        _row(&AppLocalizations::introduction, u"introductionRow"_s,
             [dark] { return new IntroductionScreen(dark); }),
        _row(&AppLocalizations::about, u"aboutRow"_s,
             [dark] { return new AboutScreen(QString::fromLatin1(UrlOpener::productWebSite), dark); }),
        _row(&AppLocalizations::open_source, u"openSourceRow"_s,
             [dark] { return new OpenSourceScreen(dark); }),
        _row(&AppLocalizations::privacy, u"privacyRow"_s, [dark] { return new PrivacyScreen(dark); }),
        _row(&AppLocalizations::imprint, u"imprintRow"_s, [dark] { return new ImprintScreen(dark); }),
    };
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    for (MenuRow *row : std::as_const(_rows))
        column->addWidget(row);
    frame()->setScrollableContent(content, QMargins());
}

MenuRow *InformationScreen::_row(const LocalizedText &text, const QString &name,
                                 std::function<Screen *()> page)
{
    auto *row = new MenuRow(text, isDark(), _indent);
    row->setObjectName(name);
    connect(row, &QAbstractButton::clicked, this, [this, page = std::move(page), name] {
        Navigator *navigator = Navigator::of(this);
        if (!navigator)
            return;
        const auto shown = [](QCoro::Task<std::optional<QVariant>> route) -> QCoro::Task<void> {
            co_await std::move(route);
        };
        startDetached(shown(navigator->push(page())), logger(), u"Opening "_s + name);
    });
    return row;
}
