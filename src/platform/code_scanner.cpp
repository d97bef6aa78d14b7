#include "platform/code_scanner.h"

namespace {
// The desktops' scanner: no camera, no codes.
class AbsentCodeScanner : public CodeScanner
{
public:
    void start() override { _running = true; }
    void stop() override { _running = false; }
    bool isRunning() const override { return _running; }
    QWidget *createPreview(QWidget *) override { return nullptr; }

private:
    bool _running = false;
};

CodeScanner *installedScanner = nullptr;
} // namespace

CodeScanner &CodeScanner::current()
{
    static AbsentCodeScanner absent;
    return installedScanner ? *installedScanner : absent;
}

void CodeScanner::install(CodeScanner *scanner)
{
    installedScanner = scanner;
}
