#include "ui/widgets/information/introduction_page.h"

#include "ui/styles/styles.h"
#include "ui/widgets/accessible_role.h"
#include "ui/widgets/logo_disc.h"
#include "ui/widgets/scroll_view_with_indicators.h"
#include "ui/widgets/wrapped_label.h"

#include <QLabel>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {
constexpr int inset = 10;
constexpr double discShare = 0.3;
constexpr double pictureShare = 0.2;

QLabel *centredLabel(const LocalizedText &text, const TextStyle &style, const QString &name)
{
    auto *label = new WrappedLabel(text, style, name);
    label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    return label;
}
} // namespace

IntroductionPage::IntroductionPage(const QString &lightPicture, const QString &darkPicture,
                                   const LocalizedText &title, const LocalizedText &text, bool dark,
                                   QWidget *parent)
    : QWidget(parent)
    , _lightPicture(lightPicture)
    , _darkPicture(darkPicture)
    , _disc(new LogoDisc(dark ? darkPicture : lightPicture, dark))
    , _title(centredLabel(title, Styles::h1Header(dark), u"introductionPageTitle"_s))
    , _text(centredLabel(text, Styles::body(dark), u"introductionPageText"_s))
    , _scroll(nullptr)
{
    setObjectName(u"introductionPage"_s);
    _disc->setObjectName(u"introductionPageDisc"_s);
    AccessibleRole::set(_title, QAccessible::Heading);

    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(inset, inset, inset, inset);
    column->setSpacing(0);
    const int gap = 2 * Styles::h1Header(dark).pixelSize;
    column->addStretch(1);
    column->addWidget(_disc, 0, Qt::AlignHCenter);
    column->addSpacing(gap);
    column->addWidget(_title);
    column->addSpacing(gap);
    column->addWidget(_text);
    column->addStretch(1);
    _scroll = new ScrollViewWithIndicators(content);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(_scroll);
}

QString IntroductionPage::title() const
{
    return _title->text();
}

QString IntroductionPage::text() const
{
    return _text->text();
}

void IntroductionPage::setScreenHeight(int height)
{
    _disc->setSizes(qRound(height * discShare), qRound(height * pictureShare));
}
