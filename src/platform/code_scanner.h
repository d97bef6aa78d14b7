#pragma once

#include <QObject>
#include <QString>

class QWidget;

// The phone camera's code scanner: while started it watches the camera picture and reports the text of
// every code it detects; the screen that starts it stops it when it closes. While started the device is
// held in portrait orientation; stopping allows portrait-up, landscape-left and landscape-right again.
//
// One process-wide instance (`current()`): on desktops an absent scanner without camera that never
// detects anything. The phone platforms' code installs its own; tests install a double.
class CodeScanner : public QObject
{
    Q_OBJECT

public:
    ~CodeScanner() override = default;

    virtual void start() = 0;
    virtual void stop() = 0;
    virtual bool isRunning() const = 0;
    // The live camera picture as a widget in `parent`, or nullptr when there is no camera: the screen then
    // shows its dark preview area.
    virtual QWidget *createPreview(QWidget *parent) = 0;

    // The installed scanner, else the absent one.
    static CodeScanner &current();
    // Installs `scanner` (not owned; nullptr restores the absent scanner). UI thread only.
    static void install(CodeScanner *scanner);

signals:
    // One detected code; `text` is null for a code that carries no text.
    void codeDetected(const QString &text);

protected:
    explicit CodeScanner(QObject *parent = nullptr) : QObject(parent) {}
};
