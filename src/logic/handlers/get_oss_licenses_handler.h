/*
 * Declares a handler without inputs: handle() asks the engine on each call and caches no licences
 * here.
 */
#pragma once

#include "logic/handlers/operation_handler.h"
#include "model/sdk/oss_licenses_dto.h"

// The engine's open-source licences.
class GetOssLicensesHandler : public OperationHandler
{
public:
    GetOssLicensesHandler() : OperationHandler(QStringLiteral("GetOssLicensesHandler")) {}

    QCoro::Task<OssLicensesDTO> handle() const;
};
