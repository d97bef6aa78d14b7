#include "ui/widgets/dialogs/confirmation_dialog.h"

#include "ui/navigator.h"
#include "ui/styles/kyv_colors.h"
#include "ui/styles/styles.h"
#include "ui/widgets/buttons/filled_text_button.h"
#include "ui/widgets/buttons/outlined_text_button.h"
#include "ui/widgets/language_binding.h"
#include "ui/widgets/scroll_view_with_indicators.h"
#include "ui/widgets/ui_texts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

ConfirmationDialog::ConfirmationDialog(const LocalizedText &question, bool dark, QWidget *parent)
    : ModalDialog(dark, parent)
    , _question(new QLabel)
    , _cancel(new OutlinedTextButton(
          UiTexts::cancel, [this] { close(false); }, std::nullopt, dark))
    , _confirm(new FilledTextButton(
          UiTexts::confirm, [this] { close(true); }, dark))
{
    setObjectName(u"confirmationDialog"_s);
    LanguageBinding::follow(this, [this, question] {
        _question->setText(question.text());
        setAccessibleName(_question->text());
    });

    const TextStyle questionStyle = Styles::bodyMedium(dark);
    _question->setObjectName(u"confirmationDialogQuestion"_s);
    _question->setAlignment(Qt::AlignCenter);
    _question->setWordWrap(true);
    _question->setTextFormat(Qt::PlainText);
    questionStyle.applyTo(_question);

    _cancel->setObjectName(u"confirmationDialogCancelButton"_s);
    _confirm->setObjectName(u"confirmationDialogConfirmButton"_s);

    auto *content = new QWidget;
    auto *contentLayout = new QVBoxLayout(content);
    contentLayout->setContentsMargins(0, 0, 0, 0);
    contentLayout->setSpacing(0);
    contentLayout->addWidget(_question);
    // An empty line of the question's style.
    contentLayout->addSpacing(QFontMetrics(questionStyle.font()).height());

    QHBoxLayout *buttons = cancelConfirmRow(_cancel, _confirm);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 15, 10, 10);
    layout->setSpacing(0);
    layout->addWidget(new ScrollViewWithIndicators(content));
    layout->addLayout(buttons);
}

QCoro::Task<bool> ConfirmationDialog::ask(QWidget *context, const LocalizedText &question, bool dark)
{
    Navigator *navigator = Navigator::of(context);
    if (!navigator)
        co_return false;
    const std::optional<QVariant> answer =
        co_await navigator->showDialog(new ConfirmationDialog(question, dark));
    co_return answer && answer->toBool();
}

void ConfirmationDialog::onBack()
{
    close(false);
}

void ConfirmationDialog::onAccept()
{
    close(true);
}

QWidget *ConfirmationDialog::initialFocusWidget()
{
    // Every question it asks is about deleting something: one Enter must not do that.
    return _cancel;
}
