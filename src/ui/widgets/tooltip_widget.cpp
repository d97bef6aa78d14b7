#include "ui/widgets/tooltip_widget.h"

#include "ui/styles/kyv_colors.h"
#include "ui/styles/styles.h"
#include "ui/widgets/buttons/kyv_button.h"
#include "ui/widgets/scroll_view_with_indicators.h"
#include "ui/widgets/ui_texts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

TooltipWidget::TooltipWidget(const QString &tooltip, const QColor &color, QWidget *parent)
    : ModalDialog(false, parent)
    , _text(new QLabel(tooltip))
    , _confirm(new KyvButton(UiTexts::confirm, [this] { closeWithoutResult(); }))
{
    setObjectName(u"tooltipWidget"_s);
    setAccessibleName(tooltip);
    setBackgroundColor(KyvColors::color(KyvColors::white));
    DialogOptions options;
    options.widthFraction = 0.75;
    options.barrierDismissible = true;
    setDialogOptions(options);

    _text->setObjectName(u"tooltipText"_s);
    _text->setWordWrap(true);
    _text->setTextFormat(Qt::PlainText);
    _text->setTextInteractionFlags(Qt::TextSelectableByMouse);
    Styles::tinyGray().applyTo(_text);

    _confirm->setObjectName(u"tooltipConfirmButton"_s);
    _confirm->setStretch(false);
    _confirm->setContentPadding({16, 8, 16, 8});
    _confirm->setLook(
        {.background = color, .foreground = KyvColors::color(KyvColors::white), .outline = color});

    auto *row = new QHBoxLayout;
    row->setContentsMargins(0, 10, 0, 0);
    row->addStretch(1);
    row->addWidget(_confirm);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 10, 10, 10);
    layout->setSpacing(0);
    layout->addWidget(new ScrollViewWithIndicators(_text));
    layout->addLayout(row);
}

void TooltipWidget::onAccept()
{
    closeWithoutResult();
}

QWidget *TooltipWidget::initialFocusWidget()
{
    // Focus starts on the button, not on the text.
    return _confirm;
}
