#include "utils/licenses/license.h"

#include <algorithm>

using namespace Qt::StringLiterals;

License::License(QString name, QString version, QString license)
    : name(std::move(name)), version(std::move(version)), license(std::move(license))
{}

License License::fromPackage(const OssPackage &package)
{
    return {package.name, package.version, package.license};
}

License License::fromOssLicensesInformationDTO(const OssLicensesInformationDTO &information)
{
    return {information.name, information.version, information.text};
}

QList<License> License::sortedByName(QList<License> licenses)
{
    std::ranges::stable_sort(
        licenses, [](const License &a, const License &b) { return a.name.toLower() < b.name.toLower(); });
    return licenses;
}

QString License::toString() const
{
    return u"{name: "_s + name + u", version: "_s + version + u", license: "_s + license + u"}"_s;
}
