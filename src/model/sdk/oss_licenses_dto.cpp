/*
 * Parses the licence list of an answer; one bad entry fails the whole answer.
 */
#include "model/sdk/oss_licenses_dto.h"

#include "model/sdk/json_reader.h"

OssLicensesDTO OssLicensesDTO::fromString(const QString &text)
{
    OssLicensesDTO response;
    const Json map = _beginParse(text, response);
    // A missing or null key leaves the list unset, whereas [] yields a list that is present but
    // empty.
    if (!JsonReader::isAbsent(map, "oss-licenses")) {
        const Json &items = map.at("oss-licenses");
        JsonReader::requireArray(items, "'oss-licenses'");
        QList<OssLicensesInformationDTO> licenses;
        for (const Json &item : items)
            licenses.append(OssLicensesInformationDTO::fromMap(item));
        response.ossLicenses = licenses;
    }
    response._readSuccess(map);
    return response;
}
