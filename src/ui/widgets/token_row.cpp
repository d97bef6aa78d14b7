#include "ui/widgets/token_row.h"

#include "base/detached_task.h"
#include "base/kyv_logger.h"
#include "logic/token_list_loader.h"
#include "ui/styles/kyv_assets.h"
#include "ui/styles/kyv_colors.h"
#include "ui/widgets/accessible_role.h"
#include "ui/widgets/language_binding.h"
#include "utils/app_localizations.h"

#include <QLabel>

using namespace Qt::StringLiterals;

namespace {
const KyvLogger &logger()
{
    static const KyvLogger l = KyvLogger::getLogger(u"TokenRow"_s);
    return l;
}

constexpr int checkSize = 40;

QColor iconTint(const ClientCustomization &customization, bool dark)
{
    return dark ? KyvColors::serviceColor(customization.baseColorDark().value_or(customization.baseColor()),
                                          true)
                : customization.baseColor();
}
} // namespace

TokenRow::TokenRow(Token token, bool isPersonalized, bool isSelected, bool useDarkColors,
                   ClientCustomization clientCustomization, QWidget *parent)
    : TokenBox(token, describe(token, isPersonalized), iconTint(clientCustomization, useDarkColors),
               KyvColors::serviceColor(clientCustomization.getBaseColor(), useDarkColors), useDarkColors,
               parent)
    , _token(std::move(token))
    , _isPersonalized(isPersonalized)
    , _isSelected(isSelected)
    , _clientCustomization(std::move(clientCustomization))
{
    setObjectName(u"tokenRow"_s);
    LanguageBinding::onChange(this, [this] { setLines(describe(_token, _isPersonalized)); });
    // A tap or Enter chooses the key: a button to screen readers.
    AccessibleRole::set(this, QAccessible::Button);
    if (_isSelected) {
        auto *check = new QLabel;
        check->setObjectName(u"tokenRowSelectedMark"_s);
        check->setFixedSize(checkSize, checkSize);
        check->setPixmap(KyvAssets::pixmap(u"assets/icons/check.svg"_s, QSize(checkSize, checkSize),
                                           KyvColors::foreground(useDarkColors), devicePixelRatioF()));
        addTrailingWidget(check);
    }
    if (_isPersonalized)
        startDetached(_loadServiceUserMap(), logger(), u"Reading the key's services"_s);
}

QStringList TokenRow::describe(const Token &token, bool isPersonalized)
{
    const AppLocalizations &texts = AppLocalizations::of();
    QStringList lines;
    if (!isPersonalized) {
        lines << displayNameOrReader(token);
        // A stick token with a non-empty reader name shows that name as its second line; a missing
        // or empty name falls back to the security information, so there are two lines either way.
        if (token.isStickToken() && token.readerName && !token.readerName->isEmpty())
            lines << *token.readerName;
        else
            lines << texts.getTokenSecurityInformation(token);
        return lines;
    }
    lines << token.tokenName;
    lines << texts.type() + u": "_s + displayNameOrReader(token);
    if (!token.isElectronicHealthCard())
        lines << texts.id() + u": "_s + token.getShortenedTokenId();
    if (hasCreationLine(token))
        lines << creationLine(token);
    return lines;
}

GuardedTask<void> TokenRow::_loadServiceUserMap()
{
    ServiceUserMap map;
    try {
        map = co_await TokenListLoader::getServicesUsersMap(_token);
    } catch (const std::exception &e) {
        logger().error(u"Unable to read the key's services: "_s + QString::fromUtf8(e.what()));
        co_return;
    }
    setUsedAt(map);
}
