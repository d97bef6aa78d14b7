#include "ui/widgets/transaction/upload_widget.h"

#include "base/app_paths.h"
#include "base/detached_task.h"
#include "base/kyv_logger.h"
#include "base/stack_trace.h"
#include "model/sdk/inputfields/image_input_field.h"
#include "platform/kyv_client.h"
#include "ui/navigator.h"
#include "ui/screens/transaction/camera_screen.h"
#include "ui/styles/kyv_assets.h"
#include "ui/styles/kyv_colors.h"
#include "ui/styles/styles.h"
#include "ui/widgets/buttons/kyv_icon_button.h"
#include "ui/widgets/buttons/kyv_outlined_button.h"
#include "ui/widgets/dialogs/kyv_dialog.h"
#include "ui/widgets/transaction/desktop_file_picker.h"
#include "ui/widgets/transaction/upload_picture_box.h"
#include "ui/widgets/ui_texts.h"
#include "utils/app_localizations.h"

#include <QBuffer>
#include <QColorSpace>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QImageReader>
#include <QImageWriter>
#include <QLabel>
#include <QPainter>
#include <QScopeGuard>
#include <QTimer>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>
#include <qcoro/qcorofuture.h>

#include <nlohmann/json.hpp>

#include <cmath>

using namespace Qt::StringLiterals;

namespace {

const KyvLogger &logger()
{
    static const KyvLogger l = KyvLogger::getLogger(u"UploadWidget"_s);
    return l;
}

constexpr auto contentTypeKey = "contentType";
constexpr auto valueKey = "value";
constexpr int badgeSize = 40;
constexpr int badgeIconSize = 24;

// The "contentType" of an attachment's value; nothing when the value is not such a JSON object.
std::optional<QString> contentTypeOf(const QString &value)
{
    // With exceptions off, malformed text parses to a discarded value, which is not an object and
    // so ends in nullopt.
    const nlohmann::ordered_json json = nlohmann::ordered_json::parse(value.toStdString(), nullptr, false);
    if (!json.is_object())
        return std::nullopt;
    const auto it = json.find(contentTypeKey);
    if (it == json.end() || !it->is_string())
        return std::nullopt;
    return QString::fromStdString(it->get<std::string>());
}

// The attached bytes of an attachment's value; nothing when they cannot be read.
std::optional<QByteArray> bytesOf(const QString &value)
{
    const nlohmann::ordered_json json = nlohmann::ordered_json::parse(value.toStdString(), nullptr, false);
    if (!json.is_object())
        return std::nullopt;
    const auto it = json.find(valueKey);
    if (it == json.end() || !it->is_string())
        return std::nullopt;
    return ImageInputField::decodeBase64(QString::fromStdString(it->get<std::string>()));
}

QLabel *textLabel(const QString &text, const TextStyle &style, const QString &objectName)
{
    auto *label = new QLabel(text);
    label->setObjectName(objectName);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    style.applyTo(label);
    return label;
}

} // namespace

struct UploadWidget::Attachment
{
    bool ok = false;
    bool unsupported = false; // not a PDF or JPEG file that can be sent: the user is told
    QString error;            // what went wrong, for the log; never the file's content or path
    QString file;
    bool temporary = false;
    qint64 size = 0;
    // A QImage rather than a QPixmap, because it is created outside the GUI thread. Null for a
    // PDF.
    QImage picture;
    // The JSON text for the field, such as {"contentType":"pdf","value":"JVBERg=="} for a file
    // holding just the four characters %PDF.
    QString value;
};

UploadWidget::UploadWidget(std::shared_ptr<UploadInputField> inputField,
                           const ClientCustomization &clientCustomization, QWidget *parent)
    : InputFieldWidget(clientCustomization, parent), _field(std::move(inputField))
{
    setObjectName(u"uploadWidget"_s);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(_createDefectiveMessage());
    _build();
}

UploadWidget::~UploadWidget()
{
    _removeTemporaryFile();
}

GuardedTask<void> UploadWidget::chooseFile()
{
    if (_choosing)
        co_return;
    _choosing = true;
    FilePicker &picker = DesktopFilePicker::current();
    const QStringList extensions{u"jpg"_s, u"jpeg"_s, u"pdf"_s};
    QWidget *context = this;
    QCoro::Task<std::optional<QString>> picking = picker.pickFile(extensions, context);
    const std::optional<QString> picked = co_await std::move(picking);
    if (!picked || picked->isEmpty()) {
        _choosing = false;
        co_return;
    }
    const QString path = *picked;
    const QString directory = AppPaths::temporaryDirectory();
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    co_await _attachPrepared(QtConcurrent::run(&UploadWidget::_prepare, path, directory, now));
}

GuardedTask<void> UploadWidget::openCamera()
{
    if (_choosing)
        co_return;
    Navigator *navigator = Navigator::of(this);
    if (!navigator)
        co_return;
    _choosing = true;
    const std::optional<QVariant> result =
        co_await navigator->push(new CameraScreen(darkModeOn(), baseColor()));
    const QByteArray picture = CameraScreen::pictureOf(result);
    if (picture.isEmpty()) {
        _choosing = false;
        co_return;
    }
    const QString directory = AppPaths::temporaryDirectory();
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    co_await _attachPrepared(QtConcurrent::run(&UploadWidget::_prepareTaken, picture, directory, now));
}

GuardedTask<void> UploadWidget::_attachPrepared(QFuture<Attachment> preparing)
{
    // A copy prepared for a widget that is gone by then is removed again. The coroutine ends only after
    // the preparation finished, so that its result is there.
    auto unclaimed = qScopeGuard([preparing] {
        if (!preparing.isFinished() || preparing.resultCount() == 0)
            return;
        const Attachment attachment = preparing.result();
        if (attachment.temporary)
            QFile::remove(attachment.file);
    });
    emit busyChanged(true);
    const Attachment attachment = co_await preparing;
    unclaimed.dismiss();
    _choosing = false;
    emit busyChanged(false);
    if (!attachment.ok) {
        logger().error(u"Unable to attach the chosen file: "_s + attachment.error);
        // What is attached stays; a file the client cannot send is told to the user.
        if (attachment.unsupported)
            _showUnsupportedFormat();
        co_return;
    }
    _attach(attachment);
}

std::optional<QString> UploadWidget::contentTypeOfFile(const QString &path)
{
    const QString extension = QFileInfo(path).suffix().toLower();
    if (extension == u"jpg"_s || extension == u"jpeg"_s)
        return u"jpg"_s;
    if (extension == u"pdf"_s)
        return u"pdf"_s;
    return std::nullopt;
}

bool UploadWidget::startsLike(const QByteArray &head, const QString &contentType)
{
    if (contentType == u"jpg"_s)
        return head.startsWith("\xFF\xD8\xFF");
    if (contentType == u"pdf"_s)
        return head.startsWith("%PDF-");
    return false;
}

UploadWidget::Attachment UploadWidget::_prepare(QString path, QString directory, qint64 milliseconds)
{
    Attachment attachment;
    attachment.file = path;
    // Chosen by the extension in any letter case, and only when the file begins as such a file does.
    const std::optional<QString> contentType = contentTypeOfFile(path);
    if (!contentType) {
        attachment.unsupported = true;
        attachment.error = u"the file is neither a PDF nor a JPEG file"_s;
        return attachment;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        attachment.error = u"the file cannot be read"_s;
        return attachment;
    }
    const QByteArray head = file.read(signatureLength);
    file.close();
    if (!startsLike(head, *contentType)) {
        attachment.unsupported = true;
        attachment.error = u"the content does not match the file's extension"_s;
        return attachment;
    }
    if (*contentType == u"jpg"_s) {
        const std::optional<QString> cleaned = removeMetadata(path, directory, milliseconds);
        if (!cleaned) {
            attachment.unsupported = true;
            attachment.error = u"the picture cannot be decoded"_s;
            return attachment;
        }
        attachment.file = *cleaned;
        attachment.temporary = true;
    }
    _readInto(attachment, *contentType);
    return attachment;
}

UploadWidget::Attachment UploadWidget::_prepareTaken(QByteArray picture, QString directory,
                                                     qint64 milliseconds)
{
    // The camera writes JPEG files.
    const QString contentType = u"jpg"_s;
    Attachment attachment;
    const std::optional<QString> cleaned = removeMetadata(picture, contentType, directory, milliseconds);
    if (!cleaned) {
        attachment.error = u"the picture cannot be decoded"_s;
        return attachment;
    }
    attachment.file = *cleaned;
    attachment.temporary = true;
    _readInto(attachment, contentType);
    return attachment;
}

void UploadWidget::_readInto(Attachment &attachment, const QString &contentType)
{
    QFile file(attachment.file);
    if (!file.open(QIODevice::ReadOnly)) {
        attachment.error = u"the file cannot be read"_s;
        if (attachment.temporary)
            QFile::remove(attachment.file);
        return;
    }
    const QByteArray bytes = file.readAll();
    file.close();
    attachment.size = bytes.size();
    if (attachment.temporary)
        attachment.picture = QImage::fromData(bytes, "JPEG");
    try {
        nlohmann::ordered_json json = nlohmann::ordered_json::object();
        json[contentTypeKey] = contentType.toStdString();
        json[valueKey] = bytes.toBase64().toStdString();
        attachment.value = QString::fromStdString(json.dump());
    } catch (const std::exception &) {
        attachment.error = u"the file name cannot be encoded"_s;
        if (attachment.temporary)
            QFile::remove(attachment.file);
        return;
    }
    attachment.ok = true;
}

std::optional<QString> UploadWidget::removeMetadata(const QString &file, const QString &directory,
                                                    qint64 milliseconds)
{
    QImageReader reader(file);
    const QString target =
        QDir(directory).filePath(u"kyv_img_%1.%2"_s.arg(milliseconds).arg(QFileInfo(file).suffix()));
    return _writeWithoutMetadata(reader, target);
}

std::optional<QString> UploadWidget::removeMetadata(const QByteArray &picture, const QString &extension,
                                                    const QString &directory, qint64 milliseconds)
{
    QBuffer buffer;
    buffer.setData(picture);
    if (!buffer.open(QIODevice::ReadOnly))
        return std::nullopt;
    QImageReader reader(&buffer);
    const QString target = QDir(directory).filePath(u"kyv_img_%1.%2"_s.arg(milliseconds).arg(extension));
    return _writeWithoutMetadata(reader, target);
}

std::optional<QString> UploadWidget::_writeWithoutMetadata(QImageReader &reader, const QString &target)
{
    // The orientation recorded in the metadata goes into the pixels, since the metadata goes away.
    reader.setAutoTransform(true);
    QImage image = reader.read();
    if (image.isNull())
        return std::nullopt;
    if (image.colorSpace().isValid() && image.colorSpace() != QColorSpace(QColorSpace::SRgb))
        image.convertToColorSpace(QColorSpace::SRgb);
    image = image.convertToFormat(QImage::Format_RGB32);
    // A fresh image of the same pixels: no text keys, no colour profile, no resolution from the input.
    const QImage clean =
        QImage(image.constBits(), image.width(), image.height(), image.bytesPerLine(), image.format()).copy();
    if (clean.isNull())
        return std::nullopt;
    QImageWriter writer(target, "jpeg");
    writer.setQuality(100);
    if (!writer.write(clean)) {
        QFile::remove(target);
        return std::nullopt;
    }
    return target;
}

// The former cleaned copy goes first, while `_temporaryFile` still holds its path. The value is
// set before changed() is emitted, so receivers read the new one, and _build() comes last because
// it reads all of this state.
void UploadWidget::_attach(const Attachment &attachment)
{
    _removeTemporaryFile();
    _file = attachment.file;
    if (attachment.temporary)
        _temporaryFile = attachment.file;
    _sizeText = formatFileSize(attachment.size);
    _picture = attachment.picture;
    _field->value = attachment.value;
    emit changed();
    _build();
}

// Leaves an empty string, not an unset value, in the field, and _build() then falls back to the
// prompt. The file the user picked stays on disk.
void UploadWidget::deleteAttachment()
{
    _field->value = QString();
    _removeTemporaryFile();
    _file.reset();
    _sizeText.clear();
    _picture = QImage();
    emit changed();
    _build();
}

void UploadWidget::_removeTemporaryFile()
{
    if (_temporaryFile.isEmpty())
        return;
    QFile::remove(_temporaryFile);
    _temporaryFile.clear();
}

// Selects the view from the value: `pdf` gives the file row, `jpg` the picture box. An empty
// value, another type or unreadable JSON gives the prompt, which also discards what it cannot use.
void UploadWidget::_build()
{
    const QString value = _field->value.value_or(QString());
    View view = View::Prompt;
    if (!value.isEmpty()) {
        const std::optional<QString> contentType = contentTypeOf(value);
        if (contentType == u"pdf"_s)
            view = View::File;
        else if (contentType == u"jpg"_s)
            view = View::Picture;
    }
    // A value that was in the field before this widget has no decoded picture yet: the picture and
    // its size are recovered from the base64.
    if (view == View::Picture && _picture.isNull()) {
        if (const std::optional<QByteArray> bytes = bytesOf(value)) {
            _picture = QImage::fromData(*bytes);
            if (_sizeText.isEmpty())
                _sizeText = formatFileSize(bytes->size());
        }
    }
    if (view == View::File && _sizeText.isEmpty() && !_file) {
        if (const std::optional<QByteArray> bytes = bytesOf(value))
            _sizeText = formatFileSize(bytes->size());
    }

    if (_content) {
        // The old view may be handling the click that led here: it goes once that is over.
        _content->hide();
        // Taking the parent away also removes the old view from the layout, so it does not share
        // the space with the new one until it is deleted.
        _content->setParent(nullptr);
        _content->deleteLater();
    }
    _view = view;
    switch (view) {
    case View::File:
        _content = _buildFileUpload();
        break;
    case View::Picture:
        _content = _buildImageUpload();
        break;
    case View::Prompt:
        _content = _buildUploadPrompt();
        break;
    }
    layout()->addWidget(_content);
    _applyScreenWidth();
}

QWidget *UploadWidget::_buildUploadPrompt()
{
    if (!_field->value.value_or(QString()).isEmpty()) {
        // An attachment of a type that cannot be sent. The value (the file itself) is not logged.
        const std::optional<QString> contentType = contentTypeOf(*_field->value);
        logger().error(u"Unsupported file format in: "_s + _field->name.value_or(u"upload"_s) +
                           u" (content type: "_s + contentType.value_or(u"unreadable"_s).left(16) + u")"_s,
                       StackTrace::current());
        _field->value = QString();
        _removeTemporaryFile();
        _file.reset();
        _sizeText.clear();
        _picture = QImage();
        emit changed();
        QTimer::singleShot(0, this, &UploadWidget::_showUnsupportedFormat);
    }
    auto *prompt = new QWidget;
    prompt->setObjectName(u"uploadPrompt"_s);
    auto *layout = new QVBoxLayout(prompt);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    QLabel *label = textLabel(_field->label, labelStyle(), u"label"_s);
    label->setVisible(!_field->label.isEmpty());
    layout->addWidget(label);
    layout->addSpacing(15);
    const QColor background = KyvColors::color(darkModeOn() ? KyvColors::darkBlueGrey : KyvColors::white);
    auto *choose = new KyvOutlinedButton(
        u"assets/icons/attach_file.svg"_s, &AppLocalizations::choose_file, baseColor(), background,
        [this] { startDetached(chooseFile(), logger(), u"Choosing a file"_s); });
    choose->setObjectName(u"chooseFileButton"_s);
    choose->setAccessibleDescription(_field->label);
    // Phones add a second button for the camera after one part of space; desktops pick files only.
    auto *buttons = new QHBoxLayout;
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->setSpacing(0);
    buttons->addWidget(choose, 8);
    if (KyvClient::isMobileClient()) {
        auto *take = new KyvOutlinedButton(
            u"assets/icons/take_picture.svg"_s, &AppLocalizations::take_picture, baseColor(), background,
            [this] { startDetached(openCamera(), logger(), u"Taking a picture"_s); });
        take->setObjectName(u"takePictureButton"_s);
        take->setAccessibleDescription(_field->label);
        buttons->addStretch(1);
        buttons->addWidget(take, 8);
    }
    layout->addLayout(buttons);
    _setFocusNode(choose);
    return prompt;
}

QWidget *UploadWidget::_buildFileUpload()
{
    const AppLocalizations &texts = AppLocalizations::of();
    auto *row = new QWidget;
    row->setObjectName(u"fileUpload"_s);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    // The round badge with the document symbol.
    const qreal dpr = devicePixelRatioF();
    QPixmap badge(QSize(badgeSize, badgeSize) * dpr);
    badge.setDevicePixelRatio(dpr);
    badge.fill(Qt::transparent);
    {
        QPainter painter(&badge);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(KyvColors::color(darkModeOn() ? KyvColors::panelGrey : KyvColors::lightGrey));
        painter.drawEllipse(QRectF(0, 0, badgeSize, badgeSize));
        const int inset = (badgeSize - badgeIconSize) / 2;
        painter.drawPixmap(QRect(inset, inset, badgeIconSize, badgeIconSize),
                           KyvAssets::pixmap(u"assets/icons/description.svg"_s,
                                             QSize(badgeIconSize, badgeIconSize), baseColor(), dpr));
    }
    auto *badgeLabel = new QLabel;
    badgeLabel->setObjectName(u"fileBadge"_s);
    badgeLabel->setPixmap(badge);
    badgeLabel->setAlignment(Qt::AlignCenter);
    layout->addWidget(badgeLabel, 3);

    auto *textColumn = new QWidget;
    auto *column = new QVBoxLayout(textColumn);
    column->setSpacing(5);
    column->addWidget(textLabel(texts.file_upload(), labelStyle(), u"fileUploadTitle"_s));
    const QString name = _file ? QFileInfo(*_file).fileName() : QString();
    QLabel *nameLabel = textLabel(name, textStyle(), u"fileName"_s);
    // A value kept from an earlier widget comes without its file's name.
    nameLabel->setVisible(!name.isEmpty());
    column->addWidget(nameLabel);
    column->addWidget(textLabel(_sizeText, labelStyle(), u"fileSize"_s));
    _fileTextLayout = column;
    layout->addWidget(textColumn, 20);

    auto *remove = new KyvIconButton(u"assets/icons/delete.svg"_s, UiTexts::deleteAttachment, baseColor(),
                                     [this] { deleteAttachment(); });
    remove->setObjectName(u"deleteUploadButton"_s);
    remove->setPictureSize(deleteIconSize);
    remove->setAreaSize({deleteIconSize, deleteIconSize});
    layout->addWidget(remove, 2, Qt::AlignCenter);
    _setFocusNode(remove);
    return row;
}

QWidget *UploadWidget::_buildImageUpload()
{
    const AppLocalizations &texts = AppLocalizations::of();
    auto *footer = new QWidget;
    footer->setObjectName(u"pictureFooter"_s);
    auto *row = new QHBoxLayout(footer);
    row->setSpacing(10);
    auto *column = new QVBoxLayout;
    column->setSpacing(0);
    column->addWidget(textLabel(texts.picture_upload(), textStyle(), u"pictureUploadTitle"_s));
    column->addWidget(textLabel(_sizeText, labelStyle(), u"fileSize"_s));
    row->addLayout(column, 1);
    auto *remove = new KyvIconButton(u"assets/icons/delete.svg"_s, UiTexts::deleteAttachment, baseColor(),
                                     [this] { deleteAttachment(); });
    remove->setObjectName(u"deleteUploadButton"_s);
    remove->setPictureSize(deleteIconSize);
    remove->setAreaSize({deleteIconSize, deleteIconSize});
    row->addWidget(remove, 0, Qt::AlignVCenter);
    _pictureFooterLayout = row;

    auto *box = new UploadPictureBox(_picture, darkModeOn(), footer);
    box->setAccessibleName(texts.picture_upload());
    _pictureBox = box;
    _setFocusNode(remove);
    return box;
}

void UploadWidget::_showUnsupportedFormat()
{
    const AppLocalizations &texts = AppLocalizations::of();
    const QString title = texts.file_format_not_supported();
    const QString message = texts.file_format_not_supported_info();
    const bool dark = darkModeOn();
    const std::optional<QColor> color = baseColor();
    startDetached(KyvDialog::showAndWait(this, title, message, dark, color), logger(),
                  u"Showing the unsupported format dialog"_s);
}

void UploadWidget::_onScreenWidthChanged()
{
    _applyScreenWidth();
}

// Sets the sizes that follow the screen width rather than the widget's own. It runs after every
// build, since a new view starts without them, and on every change of that width.
void UploadWidget::_applyScreenWidth()
{
    const int width = screenWidth();
    if (_fileTextLayout) {
        const int padding = qRound(width * fileRowPaddingFraction);
        _fileTextLayout->setContentsMargins(padding, 0, padding, 0);
    }
    if (_pictureFooterLayout) {
        const int padding = qRound(width * pictureFooterPaddingFraction);
        _pictureFooterLayout->setContentsMargins(padding, padding, padding, padding);
    }
    // Without a picture box the cast gives null and the height is skipped.
    if (auto *box = qobject_cast<UploadPictureBox *>(_pictureBox.data()))
        box->setBoxHeight(qRound(width * pictureBoxHeightFraction));
}

// For 1536 bytes one division leaves 1, so the unit is KB and the result 1.50 KB, while 1023 stays
// 1023.00 B. Zero and negative sizes give 0 B.
QString UploadWidget::formatFileSize(qint64 bytes)
{
    if (bytes < 1)
        return u"0 B"_s;
    static const char *const units[] = {"B", "KB", "MB", "GB", "TB", "PB", "EB", "ZB", "YB"};
    // The largest power of 1024 not above the size, counted exactly rather than through logarithms.
    int i = 0;
    qint64 rest = bytes;
    // The bound of 8 keeps the index inside the nine units; a qint64 gets no further than 6, which
    // is EB.
    while (rest >= 1024 && i < 8) {
        rest /= 1024;
        ++i;
    }
    const double scaled = static_cast<double>(bytes) / std::pow(1024.0, i);
    return QString::number(scaled, 'f', 2) + u' ' + QString::fromLatin1(units[i]);
}
