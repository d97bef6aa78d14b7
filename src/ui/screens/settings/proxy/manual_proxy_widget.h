#pragma once

#include "base/guarded_task.h"
#include "platform/kyv_client.h"
#include "utils/localized_text.h"

#include <QHash>
#include <QSet>
#include <QWidget>

class InputEntryFrame;
class KyvSwitch;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class SwitchRow;

// The form of a manual proxy: a hint on the address's format, the address and port fields, a hint and
// the field of the addresses that bypass the proxy (up to two lines), the proxy authentication switch
// and, while it is on, the user name and password fields (characters hidden).
//
// When made it loads the stored values and only then starts watching its fields, so that filling them
// in saves nothing; from then on every change of a field's text is stored at once, as typed (nothing is
// validated), and the switch stores the authentication flag. A change the store could not keep is
// shown below the fields in red until a later change of that field is kept: a password not stored
// because the keyring cannot be reached (it is stored nowhere else), any other value not saved (the
// store keeps the values saved before). Until the values are loaded the form is disabled. Field widths are
// fractions of the window's width, recomputed when it changes.
class ManualProxyWidget : public QWidget
{
    Q_OBJECT

public:
    static constexpr qreal addressWidthFraction = 0.45;
    static constexpr qreal portWidthFraction = 0.40;
    static constexpr qreal credentialWidthFraction = 0.425;
    static constexpr int noproxyLines = 2;
    static constexpr QChar passwordCharacter = u'\u2022';

    explicit ManualProxyWidget(bool dark = darkModeOn(), QWidget *parent = nullptr);

    // The stored values are shown and the fields are watched.
    bool isLoaded() const { return _loaded; }
    // The authentication flag: false until the stored value is loaded.
    bool isAuthenticationEnabled() const { return _authentication; }

    QLineEdit *addressField() const { return _address; }
    QLineEdit *portField() const { return _port; }
    QPlainTextEdit *noproxyField() const { return _noproxy; }
    KyvSwitch *authenticationSwitch() const;
    QLineEdit *usernameField() const { return _username; }
    QLineEdit *passwordField() const { return _password; }
    // The row of the user name and password fields, shown only while authentication is on.
    QWidget *credentialsRow() const { return _credentialsRow; }
    // The messages that a password was not stored, and that another change was not saved.
    QLabel *passwordNotStoredMessage() const { return _passwordNotStored; }
    QLabel *notSavedMessage() const { return _notSaved; }

signals:
    // The stored values are shown.
    void loaded();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    GuardedTask<void> _load();
    void _watchFields();
    void _onAuthenticationToggled(bool on);
    // Stores a field's new value without waiting for the store, and shows the outcome of its latest change.
    void _save(QCoro::Task<bool> saving, const QString &field);
    GuardedTask<void> _noteOutcome(QCoro::Task<bool> saving, QString field, int attempt);
    QLineEdit *_lineField(const QString &objectName, const LocalizedText &label);
    // Two fields side by side, the first at the left and the second at the right edge.
    QWidget *_pairRow(InputEntryFrame *first, InputEntryFrame *second);
    void _layoutPairRow(QWidget *row) const;

    bool _dark;
    bool _loaded = false;
    bool _authentication = false;
    QLineEdit *_address;
    QLineEdit *_port;
    QPlainTextEdit *_noproxy;
    SwitchRow *_authenticationRow;
    QLineEdit *_username;
    QLineEdit *_password;
    QWidget *_addressRow;
    QWidget *_credentialsRow;
    QLabel *_passwordNotStored;
    QLabel *_notSaved;
    QHash<QString, int> _attempts;
    QSet<QString> _unsaved;
};
