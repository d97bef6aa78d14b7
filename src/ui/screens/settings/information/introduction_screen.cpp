#include "ui/screens/settings/information/introduction_screen.h"

#include "base/kyv_logger.h"
#include "ui/styles/kyv_colors.h"
#include "ui/widgets/buttons/button_pair_row.h"
#include "ui/widgets/buttons/filled_text_button.h"
#include "ui/widgets/buttons/outlined_text_button.h"
#include "ui/widgets/information/introduction_page.h"
#include "ui/widgets/language_binding.h"
#include "ui/widgets/page_indicator.h"
#include "ui/widgets/page_view.h"
#include "utils/app_localizations.h"

#include <QShortcut>
#include <QVBoxLayout>

#include <cmath>

using namespace Qt::StringLiterals;

namespace {
const KyvLogger &logger()
{
    static const KyvLogger l = KyvLogger::getLogger(u"IntroductionScreen"_s);
    return l;
}

constexpr int barInset = 10;
} // namespace

IntroductionScreen::IntroductionScreen(bool dark, QWidget *parent)
    : Screen(parent)
    , _pager(new PageView)
    , _indicator(new PageIndicator(3, dark))
    , _left(new OutlinedTextButton(
          QString(),
          [this] {
              if (_leftButtonAction)
                  _leftButtonAction();
          },
          std::nullopt, dark))
    , _right(new FilledTextButton(
          QString(),
          [this] {
              if (_rightButtonAction)
                  _rightButtonAction();
          },
          dark))
{
    setObjectName(u"introductionScreen"_s);
    LanguageBinding::setAccessibleName(this, &AppLocalizations::introduction);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, KyvColors::pageBackground(dark));
    setPalette(pal);

    _pager->setObjectName(u"introductionPager"_s);
    _left->setObjectName(u"introductionLeftButton"_s);
    _right->setObjectName(u"introductionRightButton"_s);
    _pages = {
        new IntroductionPage(u"assets/images/tarvossa_logo.png"_s, u"assets/images/tarvossa_logo_white.png"_s,
                             &AppLocalizations::orvalis_for_web_services,
                             &AppLocalizations::orvalis_for_web_services_text, dark),
        new IntroductionPage(u"assets/images/protection.png"_s, u"assets/images/protection_white.png"_s,
                             &AppLocalizations::protecting_your_digital_identity,
                             &AppLocalizations::protecting_your_digital_identity_text, dark),
        new IntroductionPage(u"assets/images/easy_to_use.png"_s, u"assets/images/easy_to_use_white.png"_s,
                             &AppLocalizations::easy_to_use, &AppLocalizations::easy_to_use_text, dark),
    };
    for (IntroductionPage *page : std::as_const(_pages))
        _pager->addPage(page);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(_pager, 1);
    layout->addSpacing(barInset);
    layout->addWidget(_indicator, 0, Qt::AlignHCenter);
    layout->addWidget(new ButtonPairRow(_left, _right, QMargins(barInset, barInset, barInset, barInset)));

    connect(_pager, &PageView::positionChanged, this, [this](qreal position) {
        _indicator->setPosition(position);
        _updateButtonBarTextsAndActions();
        // Once the pager rests on a page: what a test driving the real binary waits for.
        if (position == std::round(position))
            logger().debug(u"Introduction on page "_s + QString::number(qRound(position) + 1));
    });
    // The arrow keys turn the pages wherever the focus is on the screen (a page's scroll area would
    // take them otherwise).
    auto *previous = new QShortcut(QKeySequence(Qt::Key_Left), this);
    previous->setContext(Qt::WidgetWithChildrenShortcut);
    connect(previous, &QShortcut::activated, this, &IntroductionScreen::_previousPage);
    auto *next = new QShortcut(QKeySequence(Qt::Key_Right), this);
    next->setContext(Qt::WidgetWithChildrenShortcut);
    connect(next, &QShortcut::activated, this, &IntroductionScreen::_nextPage);

    // The button texts follow the language.
    LanguageBinding::follow(this, [this] { _updateButtonBarTextsAndActions(); });
}

void IntroductionScreen::_updateButtonBarTextsAndActions()
{
    const AppLocalizations &texts = AppLocalizations::of();
    const qreal position = _pager->position();
    const qreal last = _pager->count() - 1;
    if (position == 0) {
        _leftButtonText = texts.skip();
        _leftButtonAction = [this] {
            _close();
        };
    } else {
        _leftButtonText = texts.previous();
        _leftButtonAction = [this] {
            _previousPage();
        };
    }
    if (position == last) {
        _rightButtonText = texts.finish();
        _rightButtonAction = [this] {
            _close();
        };
    } else {
        _rightButtonText = texts.next();
        _rightButtonAction = [this] {
            _nextPage();
        };
    }
    if (_left->text() != _leftButtonText)
        _left->setButtonText(_leftButtonText);
    if (_right->text() != _rightButtonText)
        _right->setButtonText(_rightButtonText);
}

void IntroductionScreen::_previousPage()
{
    _pager->animateToPage(_pager->targetPage() - 1, pageAnimationMs);
}

void IntroductionScreen::_nextPage()
{
    _pager->animateToPage(_pager->targetPage() + 1, pageAnimationMs);
}

void IntroductionScreen::_close()
{
    close(true);
}

void IntroductionScreen::onBack()
{
    if (_pager->targetPage() > 0)
        _previousPage();
}

void IntroductionScreen::onAccept()
{
    if (_rightButtonAction)
        _rightButtonAction();
}

QWidget *IntroductionScreen::initialFocusWidget()
{
    return _right;
}

void IntroductionScreen::resizeEvent(QResizeEvent *event)
{
    Screen::resizeEvent(event);
    for (IntroductionPage *page : std::as_const(_pages))
        page->setScreenHeight(height());
}
