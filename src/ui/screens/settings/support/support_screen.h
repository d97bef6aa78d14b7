#pragma once

#include "base/guarded_task.h"
#include "model/service.h"
#include "ui/screens/framed_screen.h"
#include "ui/screens/settings/support/support_contacts.h"

#include <QList>
#include <qcoro/qcorotask.h>

#include <optional>

class MenuRow;

// Where the user finds support: one row per service that the engine's stored configuration knows, in
// the configuration's order and named as the database knows the service (by its identifier when the
// database does not), and last a row for installation and configuration. A row opens the support page of
// its service; when that page closes, the list is read again, so a service that was reset is gone. A
// configuration that is missing or cannot be read leaves only the installation row. The back action
// closes the screen.
class SupportScreen : public FramedScreen
{
    Q_OBJECT

public:
    explicit SupportScreen(QWidget *parent = nullptr);

    // True until the list of services is read for the first time.
    bool isLoading() const { return _loading; }
    const QList<Service> &services() const { return _services; }
    // One row per service, then the installation row; empty while loading.
    const QList<MenuRow *> &rows() const { return _rows; }

    QWidget *initialFocusWidget() override;

signals:
    // The list of services was read and is shown.
    void servicesLoaded();

private:
    GuardedTask<void> _reload();
    static QCoro::Task<QList<Service>> _loadServices();
    GuardedTask<void> _openServiceSupportScreen(std::optional<Service> service);
    static QCoro::Task<SupportContacts> _loadSupportContacts(Service service);
    void _showServices(const QList<Service> &services);
    MenuRow *_row(const LocalizedText &text, const QString &icon, const QString &name,
                  std::optional<Service> service);

    bool _loading = true;
    bool _opening = false;
    // Counts the loads begun, so that only the latest one is shown.
    int _loads = 0;
    QList<Service> _services;
    QList<MenuRow *> _rows;
};
