#pragma once

#include "base/guarded_task.h"
#include "platform/kyv_client.h"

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
// validated), and the switch stores the authentication flag. Until the values are loaded the form is
// disabled. Field widths are fractions of the window's width, recomputed when it changes.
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

signals:
    // The stored values are shown.
    void loaded();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    GuardedTask<void> _load();
    void _watchFields();
    void _onAuthenticationToggled(bool on);
    QLineEdit *_lineField(const QString &objectName, const QString &label);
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
};
