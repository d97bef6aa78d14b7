#pragma once

#include <QString>

// One open-source package that the client is built from: its name, version and licence text.
struct OssPackage
{
    QString name;
    QString version;
    QString license;
};
