#include "ui/screens/transaction/back_to_application.h"

#include "ui/styles/kyv_assets.h"
#include "ui/styles/kyv_colors.h"
#include "ui/styles/styles.h"
#include "ui/widgets/buttons/kyv_button.h"
#include "ui/widgets/language_binding.h"
#include "utils/app_localizations.h"

#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

BackToApplication::BackToApplication(bool success, QWidget *parent) : Screen(parent), _success(success)
{
    setObjectName(u"backToApplication"_s);
    const LocalizedText headline = _success ? &AppLocalizations::authorization_successful
                                            : &AppLocalizations::authorization_unsuccessful_or_canceled;
    LanguageBinding::setAccessibleName(this, headline);
    const QColor white = KyvColors::color(KyvColors::white);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(15, 0, 15, 15);
    layout->setSpacing(0);

    // Top part (2 of 5): the arrow at the top left, under the status bar's link back.
    auto *top = new QWidget(this);
    auto *topLayout = new QVBoxLayout(top);
    topLayout->setContentsMargins(0, 0, 0, 0);
    auto *arrow = new QLabel(top);
    arrow->setObjectName(u"backToApplicationArrow"_s);
    arrow->setPixmap(
        KyvAssets::pixmap(u"assets/icons/arrow_upward.svg"_s, QSize(50, 50), white, devicePixelRatioF()));
    topLayout->addWidget(arrow, 0, Qt::AlignLeft | Qt::AlignTop);
    topLayout->addStretch(1);
    layout->addWidget(top, 2);

    // Lower part (3 of 5): headline, hint, button, spread from top to bottom.
    auto *lower = new QWidget(this);
    auto *lowerLayout = new QVBoxLayout(lower);
    lowerLayout->setContentsMargins(0, 0, 0, 0);
    lowerLayout->setSpacing(0);
    _headline = new QLabel(lower);
    LanguageBinding::setText(_headline, headline);
    _headline->setObjectName(u"backToApplicationHeadline"_s);
    _headline->setAlignment(Qt::AlignCenter);
    _headline->setWordWrap(true);
    Styles::h1HeaderWhite().applyTo(_headline);
    lowerLayout->addWidget(_headline);
    lowerLayout->addStretch(1);
    auto *hint = new QLabel(lower);
    LanguageBinding::setText(hint, &AppLocalizations::tap_status_bar);
    hint->setObjectName(u"backToApplicationHint"_s);
    hint->setAlignment(Qt::AlignCenter);
    hint->setWordWrap(true);
    Styles::bodyWhite().applyTo(hint);
    lowerLayout->addSpacing(20);
    lowerLayout->addWidget(hint);
    lowerLayout->addSpacing(20);
    lowerLayout->addStretch(1);
    _continue = new KyvButton(
        &AppLocalizations::continue_in_orvalis, [this] { close(QVariant(false)); }, lower);
    _continue->setObjectName(u"backToApplicationContinue"_s);
    _continue->setLook({white, KyvColors::color(KyvColors::darkBlueGrey), white});
    _continue->setCornerRadius(5);
    lowerLayout->addWidget(_continue);
    layout->addWidget(lower, 3);
}

void BackToApplication::onBack()
{
    // Only its button leaves the page.
}

void BackToApplication::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // An opacity of 0.85 lets 15 percent of what was painted beneath show through.
    painter.fillRect(rect(), KyvColors::withOpacity(KyvColors::black, 0.85));
}
