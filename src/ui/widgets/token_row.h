#pragma once

#include "model/client_customization.h"
#include "model/service.h"
#include "model/token.h"
#include "model/user.h"

#include <QList>
#include <QPair>
#include <QWidget>

class QLabel;
class QVBoxLayout;

// One key in a list to choose from: a bordered box with the key's icon in a round badge, the lines that
// describe the key and, for the selected key, a check mark at the end. For a personalized key the
// services and accounts the key is used at follow once read from the database. A tap or Enter emits
// tapped().
class TokenRow : public QWidget
{
    Q_OBJECT

public:
    using ServiceUserList = QList<QPair<Service, std::optional<User>>>;

    TokenRow(Token token, bool isPersonalized, bool isSelected, bool useDarkColors,
             ClientCustomization clientCustomization, QWidget *parent = nullptr);

    const Token &token() const { return _token; }
    bool isPersonalized() const { return _isPersonalized; }
    bool isSelected() const { return _isSelected; }
    // The description lines, top first.
    QStringList lines() const;
    // The Used-at section; nullptr until the key's services are known (and for new keys).
    QWidget *usedAtSection() const { return _usedAt; }

    // The lines that describe `token`.
    static QStringList describe(const Token &token, bool isPersonalized);

    QSize sizeHint() const override;

signals:
    void tapped();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void _loadServiceUserMap();
    void _showUsedAt(const ServiceUserList &map);

    Token _token;
    bool _isPersonalized;
    bool _isSelected;
    bool _dark;
    ClientCustomization _clientCustomization;
    QList<QLabel *> _lineLabels;
    QVBoxLayout *_column = nullptr;
    QWidget *_usedAt = nullptr;
};
