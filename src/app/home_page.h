#pragma once

#include <QStringList>
#include <QWidget>
#include <qcoro/qcorotask.h>

// The root screen. Runs the start-up sequence and, on a desktop started with a request link,
// handles that request.
class HomePage : public QWidget
{
    Q_OBJECT

public:
    explicit HomePage(QStringList commandLineArguments, QWidget *parent = nullptr);

    const QStringList &commandLineArguments() const { return _commandLineArguments; }

    // Runs the start-up sequence; the application starts it without waiting for it.
    QCoro::Task<void> _initApplication();

private:
    QStringList _commandLineArguments;
};
