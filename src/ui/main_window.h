#pragma once

#include <QWidget>

class QStackedLayout;

// The client's one top-level window. Screens are stacked inside it. When the user closes it while a
// screen has installed an "onClose" handler, the window waits for that handler before it closes.
class MainWindow : public QWidget
{
    Q_OBJECT

public:
    static constexpr int defaultWidth = 550;
    static constexpr int defaultHeight = 700;

    explicit MainWindow(QWidget *parent = nullptr);

    // Shows `root` as the bottom screen of the stack.
    void setRootWidget(QWidget *root);
    QStackedLayout *stack() const { return _stack; }

signals:
    void closing();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    QStackedLayout *_stack;
    bool _closeHandled = false;
    bool _closeRunning = false;
};
