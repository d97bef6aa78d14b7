#include "ui/widgets/token_information_widget.h"

#include "ui/styles/kyv_colors.h"
#include "ui/widgets/language_binding.h"
#include "utils/app_localizations.h"

using namespace Qt::StringLiterals;

TokenInformationWidget::TokenInformationWidget(Token token, ServiceUserMap serviceUserMap, bool showDetails,
                                               bool dark, QWidget *parent)
    : TokenBox(token, describe(token, showDetails), KyvColors::foreground(dark), KyvColors::accent(dark),
               dark, parent)
    , _token(std::move(token))
    , _serviceUserMap(std::move(serviceUserMap))
    , _showDetails(showDetails)
{
    setObjectName(u"tokenInformationWidget"_s);
    LanguageBinding::onChange(this, [this] { setLines(describe(_token, _showDetails)); });
    if (_showDetails)
        setUsedAt(_serviceUserMap);
}

void TokenInformationWidget::setTokenName(const QString &name)
{
    _token.tokenName = name;
    setLine(0, name);
}

QStringList TokenInformationWidget::describe(const Token &token, bool showDetails)
{
    const AppLocalizations &texts = AppLocalizations::of();
    QStringList lines;
    lines << token.tokenName;
    lines << texts.type() + u": "_s + texts.getTokenDisplayName(token.tokenType);
    if (showDetails)
        lines << texts.id() + u": "_s + token.getShortenedTokenId();
    if (hasCreationLine(token))
        lines << creationLine(token);
    return lines;
}
