#include "ui/widgets/dialogs/delete_token_confirmation_dialog.h"

#include "ui/navigator.h"
#include "ui/styles/styles.h"
#include "ui/widgets/buttons/filled_text_button.h"
#include "ui/widgets/buttons/outlined_text_button.h"
#include "ui/widgets/language_binding.h"
#include "ui/widgets/scroll_view_with_indicators.h"
#include "ui/widgets/token_box.h"
#include "utils/app_localizations.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {
constexpr double usedAtLineShare = 0.8;

QLabel *textLabel(const LocalizedText &text, const TextStyle &style, const QString &name)
{
    auto *label = new QLabel;
    LanguageBinding::setText(label, text);
    label->setObjectName(name);
    label->setWordWrap(true);
    label->setTextFormat(Qt::PlainText);
    style.applyTo(label);
    return label;
}
} // namespace

DeleteTokenConfirmationDialog::DeleteTokenConfirmationDialog(const ServiceUserMap &serviceUserMap, bool dark,
                                                             QWidget *parent)
    : ModalDialog(dark, parent)
    , _cancel(new OutlinedTextButton(
          &AppLocalizations::cancel, [this] { close(false); }, std::nullopt, dark))
    , _confirm(new FilledTextButton(
          &AppLocalizations::confirm, [this] { close(true); }, dark))
{
    setObjectName(u"deleteTokenConfirmationDialog"_s);
    LanguageBinding::setAccessibleName(this, &AppLocalizations::delete_this_access_key);

    auto *content = new QWidget;
    auto *contentLayout = new QVBoxLayout(content);
    contentLayout->setContentsMargins(0, 0, 0, 0);
    contentLayout->setSpacing(4);
    QLabel *question = textLabel(&AppLocalizations::delete_this_access_key, Styles::bodyMedium(dark),
                                 u"deleteTokenQuestion"_s);
    question->setAlignment(Qt::AlignCenter);
    contentLayout->addWidget(question);
    contentLayout->addSpacing(16);
    contentLayout->addWidget(
        textLabel(&AppLocalizations::used_at, Styles::tinyMedium(dark), u"deleteTokenUsedAt"_s));
    QStringList spoken;
    for (const auto &[service, user] : serviceUserMap) {
        QLabel *line = textLabel(TokenBox::usedAtLine(service, user), Styles::tiny(dark),
                                 u"deleteTokenUsedAtLine%1"_s.arg(_lines.size()));
        spoken << line->text();
        _lines << line;
        contentLayout->addWidget(line, 0, Qt::AlignLeft);
    }
    contentLayout->addSpacing(16);
    LanguageBinding::setAccessibleDescription(
        this, [spoken] { return AppLocalizations::of().used_at() + u' ' + spoken.join(u", "_s); });

    _cancel->setObjectName(u"deleteTokenCancelButton"_s);
    _confirm->setObjectName(u"deleteTokenConfirmButton"_s);

    QHBoxLayout *buttons = cancelConfirmRow(_cancel, _confirm);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 20, 20, 16);
    layout->setSpacing(0);
    layout->addWidget(new ScrollViewWithIndicators(content));
    layout->addLayout(buttons);
}

QCoro::Task<bool> DeleteTokenConfirmationDialog::ask(QWidget *context, const ServiceUserMap &serviceUserMap,
                                                     bool dark)
{
    Navigator *navigator = Navigator::of(context);
    if (!navigator)
        co_return false;
    const std::optional<QVariant> answer =
        co_await navigator->showDialog(new DeleteTokenConfirmationDialog(serviceUserMap, dark));
    co_return answer && answer->toBool();
}

QStringList DeleteTokenConfirmationDialog::usedAtLines() const
{
    QStringList lines;
    for (const QLabel *label : _lines)
        lines << label->text();
    return lines;
}

void DeleteTokenConfirmationDialog::resizeEvent(QResizeEvent *event)
{
    ModalDialog::resizeEvent(event);
    const int lineWidth = qRound(width() * usedAtLineShare);
    for (QLabel *line : std::as_const(_lines))
        line->setFixedWidth(lineWidth);
}

void DeleteTokenConfirmationDialog::onBack()
{
    close(false);
}

void DeleteTokenConfirmationDialog::onAccept()
{
    close(true);
}

QWidget *DeleteTokenConfirmationDialog::initialFocusWidget()
{
    return _cancel;
}
