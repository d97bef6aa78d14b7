#include "app/home_page.h"

#include "utils/helpers/information_logger.h"
#include "utils/helpers/kyv_logger.h"

#include <QVBoxLayout>

using namespace Qt::StringLiterals;

HomePage::HomePage(QStringList commandLineArguments, QWidget *parent)
    : QWidget(parent), _commandLineArguments(std::move(commandLineArguments))
{
    setObjectName(u"homePage"_s);
    setAutoFillBackground(true);
}

QCoro::Task<void> HomePage::_initApplication()
{
    co_await InformationLogger::logAppAndDeviceInformation();
}
