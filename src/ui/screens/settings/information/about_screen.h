#pragma once

#include "base/guarded_task.h"
#include "platform/kyv_client.h"
#include "ui/screens/framed_screen.h"

#include <QString>

class KyvButton;
class QLabel;

// About the app: the logo and "Orvalis for Web Services" above a divider; below it, once they are known,
// the version, the build time, the rights notice and a button that opens the product's web site.
class AboutScreen : public FramedScreen
{
    Q_OBJECT

public:
    explicit AboutScreen(QString productSite, bool dark = darkModeOn(), QWidget *parent = nullptr);

    const QString &productSite() const { return _productSite; }
    // Empty until the version information has loaded.
    const QString &appVersion() const { return _appVersion; }
    const QString &buildTime() const { return _buildTime; }
    bool isVersionInformationLoaded() const { return _loaded; }

    QLabel *titleLabel() const { return _title; }
    // The part below the divider, hidden until the version information has loaded.
    QWidget *details() const { return _details; }
    QLabel *versionLabel() const { return _version; }
    QLabel *buildTimeLabel() const { return _buildTimeLabel; }
    QLabel *copyrightLabel() const { return _copyright; }
    KyvButton *moreInformationButton() const { return _moreInformation; }

signals:
    void versionInformationLoaded();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    // The version from the application's package information, the build time from the host.
    GuardedTask<void> _getVersionInformation();

    QString _productSite;
    QString _appVersion;
    QString _buildTime;
    bool _loaded = false;
    QLabel *_title;
    QWidget *_details;
    QLabel *_version;
    QLabel *_buildTimeLabel;
    QLabel *_copyright;
    KyvButton *_moreInformation;
};
