#pragma once

#include "base/guarded_task.h"
#include "model/sdk/inputfields/upload_input_field.h"
#include "ui/widgets/transaction/input_fields/input_field_widget.h"

#include <QImage>
#include <QPointer>

class KyvOutlinedButton;
class QImageReader;
class QLayout;
template <typename T>
class QFuture;

// A file to attach: a PDF or JPEG picked with the file picker. The field's value becomes the JSON text
// {"contentType": "pdf" or "jpg", "value": the file's bytes in base64}; a JPEG is first decoded and encoded
// again, so that no metadata (EXIF, comments, colour profiles) leaves the device. An attached PDF shows as a
// file row (name and size), a picture as a box with the picture; both can be deleted.
// A picked file is taken by its extension in any letter case (.pdf, .jpg, .jpeg) when its first bytes are
// those of such a file; any other file (and a picture that cannot be decoded) leaves the attachment as it
// was and shows the "File format not supported" dialog. A value of another content type (from an earlier
// widget) is cleared at once with the same dialog.
//
// The upload rule decides confirmability (optional, or something attached); the widget never takes the
// host's focus and shows no info icon.
class UploadWidget : public InputFieldWidget
{
    Q_OBJECT

public:
    enum class View
    {
        Prompt,
        File,
        Picture
    };

    static constexpr qreal pictureBoxHeightFraction = 0.7;
    static constexpr qreal fileRowPaddingFraction = 0.05;
    static constexpr qreal pictureFooterPaddingFraction = 0.025;
    static constexpr int deleteIconSize = 30;

    UploadWidget(std::shared_ptr<UploadInputField> inputField, const ClientCustomization &clientCustomization,
                 QWidget *parent = nullptr);
    ~UploadWidget() override;

    std::shared_ptr<InputField> inputField() const override { return _field; }
    const std::shared_ptr<UploadInputField> &field() const { return _field; }
    bool isConfirmable() const override { return _field->isConfirmable(); }

    View view() const { return _view; }
    // The file last attached here (for a picture: its copy without metadata).
    const std::optional<QString> &file() const { return _file; }
    QString sizeText() const { return _sizeText; }

    // Asks the file picker for a .pdf, .jpg or .jpeg file and attaches it; nothing changes when the user
    // picks nothing or a file that cannot be read, sent or (for a picture) decoded.
    GuardedTask<void> chooseFile();
    // Phones: opens the camera screen and attaches the confirmed picture (without metadata, as "jpg");
    // nothing changes when the user leaves the camera without a picture or the picture cannot be decoded.
    GuardedTask<void> openCamera();
    // Removes the attachment; the prompt returns.
    void deleteAttachment();

    // "0 B" below one byte; otherwise n / 1024^i with two decimals and the unit of i (B, KB, MB, ...),
    // where 1024^i is the largest power of 1024 not above n: 1536 gives "1.50 KB".
    static QString formatFileSize(qint64 bytes);
    // The content type a picked file is sent as, by its extension in any letter case: "jpg" for .jpg and
    // .jpeg, "pdf" for .pdf; nothing for any other file.
    static std::optional<QString> contentTypeOfFile(const QString &path);
    // Whether a file's first bytes are those of `contentType`: FF D8 FF for "jpg", "%PDF-" for "pdf".
    static bool startsLike(const QByteArray &head, const QString &contentType);
    static constexpr int signatureLength = 5;
    // Decodes the picture in `file`, drops every piece of metadata and encodes it as JPEG at quality 100
    // into `directory` as "kyv_img_<milliseconds>.<the input's extension>". The input stays untouched.
    // Nothing when it cannot be decoded or written.
    static std::optional<QString> removeMetadata(const QString &file, const QString &directory,
                                                 qint64 milliseconds);
    // The same for a picture held in memory (from the camera), written as
    // "kyv_img_<milliseconds>.<extension>".
    static std::optional<QString> removeMetadata(const QByteArray &picture, const QString &extension,
                                                 const QString &directory, qint64 milliseconds);

signals:
    // An attachment is being read (true) or done (false).
    void busyChanged(bool busy);

protected:
    void _onScreenWidthChanged() override;

private:
    struct Attachment;
    static Attachment _prepare(QString path, QString directory, qint64 milliseconds);
    static Attachment _prepareTaken(QByteArray picture, QString directory, qint64 milliseconds);
    static void _readInto(Attachment &attachment, const QString &contentType);
    static std::optional<QString> _writeWithoutMetadata(QImageReader &reader, const QString &target);
    GuardedTask<void> _attachPrepared(QFuture<Attachment> preparing);

    void _attach(const Attachment &attachment);
    void _build();
    QWidget *_buildUploadPrompt();
    QWidget *_buildFileUpload();
    QWidget *_buildImageUpload();
    void _showUnsupportedFormat();
    void _removeTemporaryFile();
    void _applyScreenWidth();

    std::shared_ptr<UploadInputField> _field;
    View _view = View::Prompt;
    std::optional<QString> _file;
    QString _temporaryFile;
    QString _sizeText;
    QImage _picture;
    QWidget *_content = nullptr;
    QPointer<QLayout> _fileTextLayout;
    QPointer<QLayout> _pictureFooterLayout;
    QPointer<QWidget> _pictureBox;
    bool _choosing = false;
};
