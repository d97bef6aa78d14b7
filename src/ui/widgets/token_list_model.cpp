#include "ui/widgets/token_list_model.h"

#include "logic/token_map_filter.h"
#include "ui/widgets/token_information_widget.h"

using namespace Qt::StringLiterals;

TokenListModel::TokenListModel(QObject *parent) : QAbstractListModel(parent) {}

void TokenListModel::setTokenMap(TokenMap tokenMap)
{
    beginResetModel();
    _tokenMap = std::move(tokenMap);
    _lines.clear();
    _lines.reserve(_tokenMap.size());
    for (const auto &[token, serviceUserMap] : _tokenMap)
        _lines << TokenInformationWidget::describe(token, false);
    _filter();
    endResetModel();
}

void TokenListModel::setSearchText(const QString &searchText)
{
    beginResetModel();
    _searchText = searchText;
    _filter();
    endResetModel();
}

void TokenListModel::_filter()
{
    _shown.clear();
    for (qsizetype i = 0; i < _tokenMap.size(); ++i) {
        if (TokenMapFilter::matches(_tokenMap[i].first, _tokenMap[i].second, _searchText))
            _shown << i;
    }
}

int TokenListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(_shown.size());
}

QVariant TokenListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= _shown.size())
        return {};
    const qsizetype i = _shown[index.row()];
    switch (role) {
    case Qt::DisplayRole:
        return _lines[i].join(u'\n');
    case Qt::AccessibleTextRole:
        return _lines[i].join(u", "_s);
    case LinesRole:
        return _lines[i];
    case IconRole:
        return _tokenMap[i].first.getTokenIcon();
    default:
        return {};
    }
}
