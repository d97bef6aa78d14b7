#pragma once

#include "platform/code_scanner.h"

#include <QLabel>
#include <QStringList>
#include <QTimer>

// The simulated phone's code scanner: a code the script "scans" is detected at once while the scanner
// runs; one scanned before it is started waits and is detected when it starts. Its preview is a plain
// dark area that names itself.
class ScriptedCodeScanner : public CodeScanner
{
public:
    void start() override
    {
        _running = true;
        QTimer::singleShot(0, this, [this] {
            while (_running && !_waiting.isEmpty())
                emit codeDetected(_waiting.takeFirst());
        });
    }
    void stop() override { _running = false; }
    bool isRunning() const override { return _running; }
    QWidget *createPreview(QWidget *parent) override
    {
        auto *preview = new QLabel(QStringLiteral("Simulated camera: codes come from the script"), parent);
        preview->setObjectName(QStringLiteral("simulatedScannerPreview"));
        preview->setAlignment(Qt::AlignCenter);
        preview->setWordWrap(true);
        preview->setStyleSheet(QStringLiteral("color: #9e9e9e;"));
        return preview;
    }

    void scan(const QString &text)
    {
        if (_running)
            emit codeDetected(text);
        else
            _waiting.append(text);
    }

private:
    bool _running = false;
    QStringList _waiting;
};
