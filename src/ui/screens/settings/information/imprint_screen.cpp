#include "ui/screens/settings/information/imprint_screen.h"

#include "ui/styles/kyv_assets.h"
#include "ui/styles/styles.h"
#include "ui/widgets/accessible_role.h"
#include "ui/widgets/language_binding.h"
#include "ui/widgets/page_frame.h"
#include "ui/widgets/wrapped_label.h"
#include "utils/app_localizations.h"

#include <QLabel>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {
constexpr auto logoAsset = "assets/images/morvane_logo.svg";
constexpr double logoShare = 0.6;
} // namespace

ImprintScreen::ImprintScreen(bool dark, QWidget *parent)
    : FramedScreen(&AppLocalizations::imprint, dark, TitleBar::Leading::Back, parent)
    , _heading(new WrappedLabel(&AppLocalizations::publisher, Styles::h1Header(dark), u"imprintHeading"_s))
    , _data(new WrappedLabel(QString(), Styles::body(dark), u"imprintData"_s))
    , _logo(new QLabel)
{
    setObjectName(u"imprintScreen"_s);
    frame()->titleBar()->setCentred(false);
    AccessibleRole::set(_heading, QAccessible::Heading);

    LanguageBinding::setText(_data, [] {
        const AppLocalizations &texts = AppLocalizations::of();
        // The data lines in blocks, an empty line between two blocks.
        const QList<QStringList> blocks{
            {texts.publisher_name(), texts.publisher_street(), texts.publisher_city()},
            {texts.board_of_management()},
            {texts.publisher_telephone(), texts.publisher_fax(), texts.publisher_email(),
             texts.publisher_web()},
            {texts.local_court(), texts.vat_id(), texts.tax_no(), texts.lei_no(), texts.weee_reg_no()},
        };
        QStringList lines;
        for (const QStringList &block : blocks)
            lines << block.join(u'\n');
        return lines.join(u"\n\n"_s);
    });
    _data->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    _data->setTextInteractionFlags(Qt::TextSelectableByMouse);

    _logo->setObjectName(u"imprintLogo"_s);
    LanguageBinding::setAccessibleName(_logo, &AppLocalizations::publisher_name);

    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    const int line = _data->fontMetrics().lineSpacing();
    column->addWidget(_heading);
    column->addSpacing(line);
    column->addWidget(_data);
    column->addSpacing(2 * line);
    column->addWidget(_logo, 0, Qt::AlignLeft);
    frame()->setScrollableContent(content);
}

void ImprintScreen::resizeEvent(QResizeEvent *event)
{
    FramedScreen::resizeEvent(event);
    const QString asset = QString::fromLatin1(logoAsset);
    const int width = qMax(1, qRound(this->width() * logoShare));
    const QSize natural = KyvAssets::naturalSize(asset);
    const int height = natural.isEmpty() ? width / 4 : qMax(1, width * natural.height() / natural.width());
    _logo->setFixedSize(width, height);
    _logo->setPixmap(KyvAssets::pixmap(asset, QSize(width, height), std::nullopt, devicePixelRatioF()));
}
