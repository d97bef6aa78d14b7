#include "ui/widgets/transaction/desktop_file_picker.h"

#include <QFileDialog>
#include <qcoro/qcorosignal.h>

#include <memory>

using namespace Qt::StringLiterals;

QCoro::Task<std::optional<QString>> DesktopFilePicker::pickFile(QStringList extensions, QWidget *context)
{
    QCoro::Task<std::optional<QString>> picking = _run(std::move(extensions), context, false, QString());
    co_return co_await std::move(picking);
}

QCoro::Task<std::optional<QString>> DesktopFilePicker::pickSaveFile(QString suggestedPath,
                                                                    QStringList extensions, QWidget *context)
{
    QCoro::Task<std::optional<QString>> picking =
        _run(std::move(extensions), context, true, std::move(suggestedPath));
    co_return co_await std::move(picking);
}

QCoro::Task<std::optional<QString>> DesktopFilePicker::_run(QStringList extensions, QWidget *context,
                                                            bool save, QString suggestedPath)
{
    QStringList patterns;
    for (const QString &extension : extensions)
        patterns << u"*."_s + extension;
    // Not parented to `context`: the dialog outlives a widget that goes away while it is open.
    auto dialog =
        std::make_unique<QFileDialog>(nullptr, QString(), QString(), u"(%1)"_s.arg(patterns.join(u' ')));
    dialog->setObjectName(save ? u"desktopSaveFilePicker"_s : u"desktopFilePicker"_s);
    if (save) {
        dialog->setFileMode(QFileDialog::AnyFile);
        dialog->setAcceptMode(QFileDialog::AcceptSave);
        if (!extensions.isEmpty())
            dialog->setDefaultSuffix(extensions.first());
        dialog->selectFile(suggestedPath);
    } else {
        dialog->setFileMode(QFileDialog::ExistingFile);
        dialog->setAcceptMode(QFileDialog::AcceptOpen);
    }
    dialog->setWindowModality(Qt::ApplicationModal);
    if (context && context->window())
        dialog->setWindowTitle(context->window()->windowTitle());
    dialog->open();
    QFileDialog *shown = dialog.get();
    auto finishedSignal = &QDialog::finished;
    QCoro::Task<int> finishing = qCoro(shown, finishedSignal);
    const int outcome = co_await std::move(finishing);
    if (outcome != QDialog::Accepted)
        co_return std::nullopt;
    const QStringList files = dialog->selectedFiles();
    if (files.isEmpty() || files.first().isEmpty())
        co_return std::nullopt;
    co_return std::optional<QString>(files.first());
}

FilePicker &DesktopFilePicker::current()
{
    // The installed picker is looked up on each call, so one installed later still takes
    // precedence over the static fallback.
    if (FilePicker *picker = FilePicker::installed())
        return *picker;
    static DesktopFilePicker desktop;
    return desktop;
}
