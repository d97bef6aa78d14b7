#include "ui/main_window.h"

#include "ui/navigator.h"

#include "base/detached_task.h"
#include "base/kyv_logger.h"
#include "utils/utils_channel.h"

#include <QCloseEvent>
#include <QPointer>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {
const KyvLogger &logger()
{
    static const KyvLogger l = KyvLogger::getLogger(u"MainWindow"_s);
    return l;
}
} // namespace

MainWindow::MainWindow(QWidget *parent) : QWidget(parent), _navigator(new Navigator(this))
{
    setObjectName(u"mainWindow"_s);
    setWindowTitle(u"Orvalis"_s);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(_navigator);
    resize(defaultWidth, defaultHeight);
}

void MainWindow::setRootWidget(QWidget *root)
{
    _navigator->setRoot(root);
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    UtilsChannel &channel = UtilsChannel::instance();
    if (_closeHandled || !channel.hasOnCloseHandler()) {
        _acceptClose(event);
        return;
    }
    event->ignore();
    if (_closeRunning)
        return;
    _closeRunning = true;
    _insideCloseEvent = true;
    QPointer<MainWindow> self(this);
    startDetached(_runCloseHandler(), logger(), u"Closing the window"_s);
    if (!self)
        return;
    _insideCloseEvent = false;
    if (_closeHandled)
        _acceptClose(event);
}

GuardedTask<void> MainWindow::_runCloseHandler()
{
    try {
        co_await UtilsChannel::instance().handleOnClose();
    } catch (const std::exception &e) {
        logger().error(u"Close handler failed: "_s + QString::fromUtf8(e.what()));
    }
    _closeHandled = true;
    // A handler whose engine calls had already finished completes before closeEvent() returns, and
    // a close() from inside it would be dropped: closeEvent() accepts the event itself then.
    if (!_insideCloseEvent)
        close();
}

void MainWindow::_acceptClose(QCloseEvent *event)
{
    // A window shown again later asks its close handler again.
    _closeHandled = false;
    _closeRunning = false;
    emit closing();
    event->accept();
}
