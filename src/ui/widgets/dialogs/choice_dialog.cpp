#include "ui/widgets/dialogs/choice_dialog.h"

#include "ui/styles/kyv_colors.h"
#include "ui/styles/styles.h"
#include "ui/widgets/buttons/kyv_button.h"
#include "ui/widgets/buttons/outlined_text_button.h"
#include "ui/widgets/language_binding.h"
#include "ui/widgets/scroll_view_with_indicators.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

ChoiceDialog::ChoiceDialog(const LocalizedText &title, const LocalizedText &message,
                           const LocalizedText &declineText, const LocalizedText &acceptText, bool dark,
                           std::optional<QColor> buttonColor, QWidget *parent)
    : ModalDialog(dark, parent)
    , _title(new QLabel)
    , _message(new QLabel)
    , _decline(new OutlinedTextButton(
          declineText, [this] { decide(false); }, buttonColor, dark))
    , _accept(new KyvButton(acceptText, [this] { decide(true); }))
{
    LanguageBinding::follow(this, [this, title, message] {
        _title->setText(title.text());
        _message->setText(message.text());
        setAccessibleName(_title->text());
        setAccessibleDescription(_message->text());
    });

    _title->setAlignment(Qt::AlignCenter);
    _title->setWordWrap(true);
    _title->setTextFormat(Qt::PlainText);
    Styles::h1Header(dark).applyTo(_title);

    _message->setAlignment(Qt::AlignCenter);
    _message->setWordWrap(true);
    _message->setTextFormat(Qt::PlainText);
    _message->setTextInteractionFlags(Qt::TextSelectableByMouse);
    Styles::tiny(dark).applyTo(_message);

    const QColor fill = buttonColor.value_or(KyvColors::accent(dark));
    _accept->setLook({.background = fill, .foreground = KyvColors::onAccent(dark), .outline = fill});

    auto *content = new QWidget;
    auto *contentLayout = new QVBoxLayout(content);
    contentLayout->setContentsMargins(0, 0, 0, 0);
    contentLayout->setSpacing(0);
    contentLayout->addWidget(_title);
    contentLayout->addSpacing(20);
    contentLayout->addWidget(_message);
    contentLayout->addSpacing(20);

    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(15);
    buttons->addWidget(_decline, 1);
    buttons->addWidget(_accept, 1);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 24, 20, 16);
    layout->setSpacing(0);
    layout->addWidget(new ScrollViewWithIndicators(content));
    layout->addLayout(buttons);
}

void ChoiceDialog::decide(bool accepted)
{
    close(resultValue(accepted));
}

void ChoiceDialog::onBack()
{
    decide(false);
}

void ChoiceDialog::onAccept()
{
    decide(true);
}

QWidget *ChoiceDialog::initialFocusWidget()
{
    return _accept;
}

QVariant ChoiceDialog::resultValue(bool accepted) const
{
    return accepted;
}
