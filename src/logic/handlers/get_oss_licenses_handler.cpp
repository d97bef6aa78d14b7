/*
 * Fetches the licence texts through KyvSdk and throws, with no service name, when the answer
 * reports failure.
 */
#include "logic/handlers/get_oss_licenses_handler.h"

QCoro::Task<OssLicensesDTO> GetOssLicensesHandler::handle() const
{
    return [](KyvSdk &sdk, KyvLogger logger) -> QCoro::Task<OssLicensesDTO> {
        auto answer = co_await sdk.getOssLicenses();
        co_return checked(std::move(answer), std::nullopt, logger);
    }(_sdk, _logger);
}
