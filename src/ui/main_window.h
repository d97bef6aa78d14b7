#pragma once

#include "base/guarded_task.h"

#include <QWidget>

class Navigator;

// The client's one top-level window. Screens and dialogs are stacked inside it by its navigator. When the
// user closes it while a screen has installed an "onClose" handler, the window waits for that handler
// before it closes.
class MainWindow : public QWidget
{
    Q_OBJECT

public:
    static constexpr int defaultWidth = 550;
    static constexpr int defaultHeight = 700;

    explicit MainWindow(QWidget *parent = nullptr);

    // Shows `root` as the bottom screen of the stack.
    void setRootWidget(QWidget *root);
    Navigator *navigator() const { return _navigator; }

signals:
    void closing();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    Navigator *_navigator;
    bool _closeHandled = false;
    bool _closeRunning = false;
    bool _insideCloseEvent = false;

    void _acceptClose(QCloseEvent *event);
    // Runs the host's close handler, then closes the window.
    GuardedTask<void> _runCloseHandler();
};
