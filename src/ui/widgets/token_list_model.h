#pragma once

#include "model/token_map.h"

#include <QAbstractListModel>
#include <QList>
#include <QString>
#include <QStringList>

// The keys of the access keys list as rows: the keys of a token map that match the search text, in the
// map's order. Each row gives the lines of the key's information box (the key's name first), its icon
// and, for screen readers, the lines read one after the other.
class TokenListModel : public QAbstractListModel
{
    Q_OBJECT

public:
    enum Role
    {
        // The description lines, top first (QStringList).
        LinesRole = Qt::UserRole,
        // The asset of the key's icon (QString).
        IconRole,
    };

    explicit TokenListModel(QObject *parent = nullptr);

    // Lists `tokenMap` anew, filtered with the current search text.
    void setTokenMap(TokenMap tokenMap);
    // Shows the keys that match `searchText` (all of them for an empty text), without reading again.
    void setSearchText(const QString &searchText);

    const TokenMap &tokenMap() const { return _tokenMap; }
    // The key and its service-user map shown in `row`.
    const QPair<Token, ServiceUserMap> &entry(int row) const { return _tokenMap[_shown[row]]; }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

private:
    void _filter();

    TokenMap _tokenMap;
    // The description lines of each key of the map.
    QList<QStringList> _lines;
    QString _searchText;
    // The indices in the map of the keys shown, in order.
    QList<qsizetype> _shown;
};
