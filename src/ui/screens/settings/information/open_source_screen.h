#pragma once

#include "base/guarded_task.h"
#include "platform/kyv_client.h"
#include "ui/screens/framed_screen.h"
#include "utils/licenses/license.h"
#include "utils/licenses/oss_package.h"

#include <QList>
#include <qcoro/qcorotask.h>

class LicenseWidget;
class LoadingAnimationWidget;

// The open-source licences: the waiting animation while the list loads, then one row per licence (the
// client's own packages and the engine's), sorted by name, each followed by a divider.
class OpenSourceScreen : public FramedScreen
{
    Q_OBJECT

public:
    // `packages`: the client's own package list (tests give another).
    explicit OpenSourceScreen(bool dark = darkModeOn(), QList<OssPackage> packages = defaultPackages(),
                              QWidget *parent = nullptr);

    static QList<OssPackage> defaultPackages();

    bool isLoading() const { return _loading; }
    const QList<License> &licenses() const { return _licenses; }
    QList<LicenseWidget *> licenseWidgets() const { return _widgets; }
    LoadingAnimationWidget *loadingAnimation() const { return _loadingAnimation; }

    // The client's packages and the engine's licences together, sorted by name in lower case. Without the
    // engine (any failure there is logged) only the client's packages.
    static QCoro::Task<QList<License>> _getLicenses(QList<OssPackage> packages);
    // The engine's licences: the engine is opened, asked and closed again; any failure gives none.
    static QCoro::Task<QList<License>> _getSdkLicenses();

signals:
    void licensesLoaded();

private:
    GuardedTask<void> _load(QList<OssPackage> packages);
    void _showLicenses();

    bool _loading = true;
    QList<License> _licenses;
    QList<LicenseWidget *> _widgets;
    LoadingAnimationWidget *_loadingAnimation;
};
