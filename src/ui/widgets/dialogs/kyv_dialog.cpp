#include "ui/widgets/dialogs/kyv_dialog.h"

#include "ui/navigator.h"
#include "ui/styles/kyv_colors.h"
#include "ui/styles/styles.h"
#include "ui/widgets/accessible_role.h"
#include "ui/widgets/buttons/kyv_button.h"
#include "ui/widgets/language_binding.h"
#include "ui/widgets/scroll_view_with_indicators.h"
#include "ui/widgets/ui_texts.h"

#include <QLabel>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

KyvDialog::KyvDialog(const LocalizedText &title, const LocalizedText &message, bool darkMode,
                     std::optional<QColor> buttonColor, QWidget *parent)
    : ModalDialog(darkMode, parent)
    , _title(new QLabel)
    , _message(new QLabel)
    , _ok(new KyvButton(UiTexts::ok, [this] { closeWithoutResult(); }))
{
    setObjectName(u"kyvDialog"_s);
    // Screen readers announce the message when it shows, with its title and text.
    AccessibleRole::set(this, QAccessible::AlertMessage);
    LanguageBinding::follow(this, [this, title, message] {
        _title->setText(title.text());
        _message->setText(message.text());
        setAccessibleName(_title->text());
        setAccessibleDescription(_message->text());
    });

    _title->setObjectName(u"kyvDialogTitle"_s);
    _title->setAlignment(Qt::AlignCenter);
    _title->setWordWrap(true);
    _title->setTextFormat(Qt::PlainText);
    Styles::h1Header(darkMode).applyTo(_title);

    _message->setObjectName(u"kyvDialogMessage"_s);
    _message->setAlignment(Qt::AlignCenter);
    _message->setWordWrap(true);
    _message->setTextFormat(Qt::PlainText);
    _message->setTextInteractionFlags(Qt::TextSelectableByMouse);
    Styles::tiny(darkMode).applyTo(_message);

    const QColor fill = buttonColor.value_or(KyvColors::accent(darkMode));
    _ok->setObjectName(u"kyvDialogOkButton"_s);
    _ok->setLook({.background = fill, .foreground = KyvColors::onAccent(darkMode), .outline = fill});

    auto *content = new QWidget;
    _contentLayout = new QVBoxLayout(content);
    _contentLayout->setContentsMargins(0, 0, 0, 0);
    _contentLayout->setSpacing(0);
    _contentLayout->addWidget(_title);
    _contentLayout->addSpacing(20);
    _contentLayout->addWidget(_message);
    _contentLayout->addSpacing(20);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 24, 20, 16);
    layout->setSpacing(0);
    layout->addWidget(new ScrollViewWithIndicators(content));
    layout->addWidget(_ok);
}

QCoro::Task<void> KyvDialog::showAndWait(QWidget *context, const LocalizedText &title,
                                         const LocalizedText &message, bool darkMode,
                                         std::optional<QColor> buttonColor)
{
    QCoro::Task<void> shown =
        showOver(context, new KyvDialog(title, message, darkMode, std::move(buttonColor)));
    co_await std::move(shown);
}

QCoro::Task<void> KyvDialog::showOver(QWidget *context, KyvDialog *dialog)
{
    Navigator *navigator = Navigator::of(context);
    if (!navigator) {
        delete dialog;
        co_return;
    }
    const std::optional<DialogOptions> options = dialog->dialogOptions();
    QCoro::Task<std::optional<QVariant>> shown = navigator->showDialog(dialog, options);
    co_await std::move(shown);
}

void KyvDialog::addContent(QWidget *widget, int spaceAfter)
{
    _contentLayout->addWidget(widget);
    _contentLayout->addSpacing(spaceAfter);
    // Tab still reaches the button last: after the widget and everything inside it.
    QWidget *last = widget;
    for (QWidget *next = widget->nextInFocusChain(); widget->isAncestorOf(next);
         next = next->nextInFocusChain())
        last = next;
    QWidget::setTabOrder(last, _ok);
}

void KyvDialog::onAccept()
{
    closeWithoutResult();
}

QWidget *KyvDialog::initialFocusWidget()
{
    return _ok;
}
