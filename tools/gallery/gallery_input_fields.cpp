#include "gallery_input_fields.h"

#include "gallery_steps.h"

#include "model/client_customization.h"
#include "model/sdk/inputfields/image_input_field.h"
#include "model/sdk/inputfields/input_field.h"
#include "model/sdk/inputfields/password_input_field.h"
#include "model/sdk/inputfields/upload_input_field.h"
#include "platform/file_picker.h"
#include "ui/main_window.h"
#include "ui/navigator.h"
#include "ui/styles/kyv_colors.h"
#include "ui/widgets/page_frame.h"
#include "ui/widgets/transaction/input_fields/date_picker_dialog.h"
#include "ui/widgets/transaction/input_fields/input_field_widget.h"
#include "ui/widgets/transaction/upload_widget.h"
#include "utils/app_localizations.h"

#include <QApplication>
#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include <nlohmann/json.hpp>

using namespace Qt::StringLiterals;

namespace {

// Dark pictures need a customization with the dark variants.
ClientCustomization customization()
{
    ClientCustomization::Fields fields;
    fields.baseColor = QColor::fromRgba(0xFF0277A6);
    fields.baseColorDark = QColor::fromRgba(0xFF4FC3F7);
    // One byte makes each of the four backgrounds non-empty without being a picture that could be
    // drawn.
    fields.verticalBackground = QByteArray(1, '\0');
    fields.horizontalBackground = QByteArray(1, '\0');
    fields.verticalBackgroundDark = QByteArray(1, '\0');
    fields.horizontalBackgroundDark = QByteArray(1, '\0');
    return ClientCustomization(fields);
}

std::shared_ptr<InputField> field(const char *item)
{
    // fromMaps takes a list, so the single object is wrapped: {"type": "_spacing_"} is parsed as
    // [{"type": "_spacing_"}]. Malformed JSON throws, and first() needs the list to hold at least
    // one field.
    return InputField::fromMaps(InputField::Json::parse("[" + std::string(item) + "]")).first();
}

QByteArray picture(const QSize &size, const char *format)
{
    // The new image holds undefined pixels until the gradient covers all of it. The format has no
    // alpha channel, which suits JPEG as well as PNG.
    QImage image(size, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient gradient(0, 0, size.width(), size.height());
    gradient.setColorAt(0, QColor(0x02, 0x77, 0xA6));
    gradient.setColorAt(1, QColor(0xF0, 0xC0, 0x40));
    painter.fillRect(image.rect(), gradient);
    painter.setPen(Qt::white);
    // The font size follows the picture by integer division: a height of 160 gives 26 points, one
    // of 400 gives 66.
    painter.setFont(QFont(u"Roboto"_s, size.height() / 6));
    painter.drawText(image.rect(), Qt::AlignCenter, u"Demo Bank"_s);
    // Painting has to be finished before the image is encoded, and the painter must let go of the
    // image before the image is destroyed.
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // The encoded file goes into bytes through the buffer. If Qt cannot write the format, save
    // fails and the result stays empty.
    image.save(&buffer, format);
    return bytes;
}

// Answers one prepared file, as if the user had picked it.
class PreparedFilePicker : public FilePicker
{
public:
    explicit PreparedFilePicker(QString path) : _path(std::move(path)) {}
    // Ignores the file types and the parent widget and finishes without suspending, so the caller
    // has its path at once.
    QCoro::Task<std::optional<QString>> pickFile(QStringList, QWidget *) override
    {
        co_return std::optional<QString>(_path);
    }

private:
    QString _path;
};

// Attaches `bytes` as the file `name` through the widget's own file picking.
void attachFile(InputFieldWidget *widget, const QString &name, const QByteArray &bytes)
{
    static QTemporaryDir directory;
    const QString path = directory.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return;
    file.write(bytes);
    file.close();
    auto *upload = qobject_cast<UploadWidget *>(widget);
    if (!upload)
        return;
    PreparedFilePicker picker(path);
    FilePicker::install(&picker);
    // The picker is asked at once; reading the file goes on in the background.
    GuardedTask<void> choosing = upload->chooseFile();
    FilePicker::install(nullptr);
    spinUntil([upload] { return upload->view() != UploadWidget::View::Prompt; }, 3000);
}

// Makes the JSON text that an upload field holds as its value, the bytes in Base64 form. The
// ordered type keeps contentType in front of value. The 1536 bytes used below become 2048
// characters.
QString attachment(const char *contentType, const QByteArray &bytes)
{
    nlohmann::ordered_json json;
    json["contentType"] = contentType;
    json["value"] = bytes.toBase64().toStdString();
    return QString::fromStdString(json.dump());
}

// The data fields in a column on the transaction body's background, as the transaction screen shows them.
QWidget *column(const QList<InputFieldWidget *> &widgets, bool dark)
{
    auto *content = new QWidget;
    auto *layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(15);
    for (InputFieldWidget *widget : widgets)
        layout->addWidget(widget);
    // The stretch at the end takes the spare height, so a few fields stay at the top instead of
    // being spread down the page.
    layout->addStretch(1);
    Q_UNUSED(dark);
    return content;
}

PageFrame *page(const QString &title, bool dark, QWidget *content)
{
    auto *frame = new PageFrame(title, dark);
    frame->setScrollableContent(content);
    return frame;
}

// Both flags matter to the new password scene alone; the other scenes use the defaults. The model
// is shared with the widget, so what a scene wants to set on it comes before this call.
InputFieldWidget *make(const std::shared_ptr<InputField> &f, bool newPassword = false,
                       bool strengthBar = true)
{
    return InputFieldWidget::fromInputField(f, customization(), {}, newPassword, strengthBar);
}

template <typename T>
T *findIn(MainWindow &window, const QString &name)
{
    return window.findChild<T *>(name);
}

} // namespace

QList<GalleryScene> inputFieldScenes()
{
    return {
        {u"input_fields_display"_s,
         [](MainWindow &w, bool dark) {
             auto image = field(R"({"type": "_image_", "label": "Your card"})");
             std::static_pointer_cast<ImageInputField>(image)->imageBytes = picture({300, 160}, "PNG");
             w.setRootWidget(page(
                 u"Display fields"_s, dark,
                 column(
                     {make(field(R"({"type": "_header_", "label": "Confirm the transfer"})")),
                      make(field(
                          R"({"type": "_fixedtext_", "label": "Please check the details of the transfer below before you confirm it with your access key."})")),
                      make(field(
                          R"({"type": "_text_", "label": "Recipient", "value": "Ada Lovelace", "tooltip": "The account holder"})")),
                      make(field(R"({"type": "_numeric_", "label": "Amount in EUR", "value": "1,250.00"})")),
                      make(field(R"({"type": "_date_", "label": "Execution date", "value": "1709766000"})")),
                      make(
                          field(R"({"type": "_password_", "label": "Reference code", "value": "X7-21-93"})")),
                      make(field(R"({"type": "_spacing_"})")),
                      make(field(
                          R"({"type": "_link_", "label": "Terms and conditions", "value": "https:\/\/bank.example\/terms"})")),
                      make(image), make(field(R"({"type": "_hidden_", "value": "h"})")),
                      make(field(R"({"type": "_bogus_"})"))},
                     dark)));
         }},
        {u"input_fields_editable"_s,
         [](MainWindow &w, bool dark) {
             auto filled = field(
                 R"({"type": "_textarea_", "label": "Message to the bank", "readOnly": false, "tooltip": "Optional note", "value": "Please process this transfer before Friday.\nThank you!"})");
             QList<InputFieldWidget *> widgets{
                 make(field(
                     R"({"type": "_text_", "label": "User name", "readOnly": false, "optional": false, "tooltip": "The name you registered with"})")),
                 make(field(
                     R"({"type": "_text_", "label": "E-mail", "readOnly": false, "value": "ada@example.org"})")),
                 make(field(
                     R"({"type": "_numeric_", "label": "Customer number", "readOnly": false, "maxLength": 8})")),
                 make(field(
                     R"({"type": "_password_", "label": "Password", "readOnly": false, "value": "secret", "tooltip": "Your online banking password"})")),
                 make(field(
                     R"({"type": "_date_", "label": "Date of birth", "readOnly": false, "value": "0"})")),
                 make(filled)};
             widgets[0]->setDefectiveMessageText(AppLocalizations::of().invalid_input());
             w.setRootWidget(page(u"Editable fields"_s, dark, column(widgets, dark)));
             QApplication::processEvents();
             widgets[1]->requestFocus();
         }},
        {u"input_fields_new_password"_s,
         [](MainWindow &w, bool dark) {
             auto weak = std::static_pointer_cast<PasswordInputField>(
                 field(R"({"type": "_password_", "label": "New PIN", "optional": false})"));
             weak->minLength = 6;
             auto strong = std::static_pointer_cast<PasswordInputField>(
                 field(R"({"type": "_password_", "optional": false, "tooltip": "Choose a long password"})"));
             auto plain = field(R"({"type": "_password_", "label": "Token password", "optional": false})");
             InputFieldWidget *first = make(weak, true);
             InputFieldWidget *second = make(strong, true);
             InputFieldWidget *third = make(plain, true, false);
             second->setDefectiveMessageText(AppLocalizations::of().invalid_input());
             w.setRootWidget(page(u"New password"_s, dark, column({first, second, third}, dark)));
             if (auto *entry = first->findChild<QLineEdit *>(u"passwordEntry"_s))
                 entry->setText(u"abc"_s);
             if (auto *entry = second->findChild<QLineEdit *>(u"passwordEntry"_s))
                 entry->setText(u"horse1staple"_s);
             if (auto *entry = third->findChild<QLineEdit *>(u"passwordEntry"_s))
                 entry->setText(u"kX8#pQ2z"_s);
             if (auto *entry = third->findChild<QLineEdit *>(u"confirmationEntry"_s))
                 entry->setText(u"kX8#pQ2z"_s);
             third->switchObscurity();
         }},
        {u"input_fields_upload"_s,
         [](MainWindow &w, bool dark) {
             auto prompt = field(R"({"type": "upload", "label": "Copy of your ID card", "optional": false})");
             auto restored = std::static_pointer_cast<UploadInputField>(
                 field(R"({"type": "upload", "label": "Contract"})"));
             restored->value = attachment("pdf", QByteArray(1536, 'x'));
             InputFieldWidget *first = make(prompt);
             first->setDefectiveMessageText(AppLocalizations::of().invalid_input());
             InputFieldWidget *pdf = make(field(R"({"type": "upload", "label": "Contract"})"));
             InputFieldWidget *jpg = make(field(R"({"type": "upload", "label": "Photo"})"));
             w.setRootWidget(page(u"Upload"_s, dark, column({first, pdf, make(restored), jpg}, dark)));
             QByteArray contract = QByteArrayLiteral("%PDF-1.7\n");
             contract.resize(2'500'000, 'x');
             attachFile(pdf, u"Loan contract 2024.pdf"_s, contract);
             // As cameras name their pictures.
             attachFile(jpg, u"IMG_0042.JPG"_s, picture({640, 400}, "JPEG"));
         }},
        {u"input_fields_date_picker"_s,
         [](MainWindow &w, bool dark) {
             w.setRootWidget(page(
                 u"Date"_s, dark,
                 column(
                     {make(field(
                         R"({"type": "_date_", "label": "Date of birth", "readOnly": false, "value": "1709766000"})"))},
                     dark)));
             const QColor accent = customization().getBaseColor();
             w.navigator()->showDialog(new DatePickerDialog(
                 QDate(2024, 3, 7), QDate(1970, 1, 1), QDate::currentDate().addDays(36500), dark, accent));
         }},
        // The month of today, which is marked, with another day of it chosen.
        {u"input_fields_date_picker_today"_s,
         [](MainWindow &w, bool dark) {
             w.setRootWidget(page(u"Date"_s, dark, column({}, dark)));
             const QDate today = QDate::currentDate();
             const QDate chosen = today.addDays(today.day() > 15 ? -4 : 4);
             const QColor accent = customization().getBaseColor();
             w.navigator()->showDialog(
                 new DatePickerDialog(chosen, QDate(1970, 1, 1), today.addDays(36500), dark, accent));
         }},
    };
}
