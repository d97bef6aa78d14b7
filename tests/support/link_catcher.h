#pragma once

#include <QDesktopServices>
#include <QList>
#include <QObject>
#include <QString>
#include <QUrl>

// While it lives, takes the links of one scheme that the client hands to the platform's handler
// (QDesktopServices::openUrl), instead of opening them.
class LinkCatcher : public QObject
{
    Q_OBJECT

public:
    explicit LinkCatcher(QString scheme = QStringLiteral("https")) : _scheme(std::move(scheme))
    {
        QDesktopServices::setUrlHandler(_scheme, this, "open");
    }
    ~LinkCatcher() override { QDesktopServices::unsetUrlHandler(_scheme); }

    QList<QUrl> opened;

public slots:
    void open(const QUrl &url) { opened.append(url); }

private:
    QString _scheme;
};
