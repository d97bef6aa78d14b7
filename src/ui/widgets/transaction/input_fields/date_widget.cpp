#include "ui/widgets/transaction/input_fields/date_widget.h"

#include "base/detached_task.h"
#include "base/kyv_logger.h"
#include "ui/navigator.h"
#include "ui/widgets/buttons/kyv_icon_button.h"
#include "ui/widgets/transaction/input_fields/date_picker_dialog.h"
#include "ui/widgets/transaction/input_fields/input_entry_frame.h"
#include "ui/widgets/ui_texts.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

const KyvLogger &logger()
{
    static const KyvLogger l = KyvLogger::getLogger(u"DateWidget"_s);
    return l;
}

// The range of moments a date field can name: 100 000 000 days either side of 1970-01-01.
constexpr qint64 maxAbsoluteSeconds = 8'640'000'000'000;
// Right-hand padding of an editable entry; the wider one leaves room for the info icon.
constexpr int paddingWithoutIcons = 15;
constexpr int paddingForOneIcon = 48;

} // namespace

DateWidget::DateWidget(std::shared_ptr<DateInputField> inputField,
                       const ClientCustomization &clientCustomization, QWidget *parent)
    : InputFieldWidget(clientCustomization, parent), _field(std::move(inputField))
{
    setObjectName(u"dateWidget"_s);
    _date = QDateTime::currentDateTime();
    if (_field->value) {
        if (const std::optional<QDateTime> parsed = parseValue(*_field->value))
            _date = *parsed;
        else
            // The value came from the service; it is not written to the log.
            logger().error(u"Unable to convert unix timestamp: "_s +
                           QString::fromLatin1(InputField::maskedValue));
    }

    const bool readOnly = _field->isReadOnly();
    const QString label = _field->label.value_or(QString());
    const bool hasTooltip = _field->tooltip && !_field->tooltip->isEmpty();

    _entry = new QLineEdit;
    _entry->setObjectName(u"entry"_s);
    _entry->setAccessibleName(label.isEmpty() ? _field->name.value_or(QString()) : label);
    _entry->setFrame(false);
    _entry->setReadOnly(true);
    _styleEntry(_entry);
    _entry->installEventFilter(this);

    _frame = new InputEntryFrame(_entry);
    _frame->setObjectName(u"entryFrame"_s);
    if (hasTooltip) {
        _tooltipIcon = _createTooltipIcon(_entry->accessibleName());
        _frame->addTrailingWidget(_tooltipIcon);
    }

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(_createDefectiveMessage());
    if (readOnly) {
        _readOnlyLabel = _createReadOnlyLabel(label);
        layout->addWidget(_readOnlyLabel);
        _frame->setOutlined(false);
        _frame->setContentPadding({0, 0, hasTooltip ? iconAreaSize.width() : 0, 0});
        _entry->setFocusPolicy(Qt::NoFocus);
        setFocusPolicy(Qt::NoFocus);
    } else {
        _outlineEditable(_frame, label);
        _frame->setContentPadding({editableInputDecoration().contentPadding.left(), 0,
                                   hasTooltip ? paddingForOneIcon : paddingWithoutIcons, 0});
        _entry->setFocusPolicy(Qt::StrongFocus);
        _entry->setCursor(Qt::PointingHandCursor);
        _entry->setAccessibleDescription(UiTexts::chooseDate());
        _setFocusNode(_entry);
    }
    layout->addWidget(_frame);
    _setDate(_date);
}

// The one place that changes the date after its initial setup. It does not emit changed(), so the
// constructor can normalise the value without reporting an edit.
void DateWidget::_setDate(const QDateTime &date)
{
    _date = date;
    _entry->setText(displayTextOf(_date));
    _field->value = valueOf(_date);
}

GuardedTask<void> DateWidget::pickDate()
{
    if (_field->isReadOnly() || _picking)
        co_return;
    Navigator *navigator = Navigator::of(this);
    if (!navigator)
        co_return;
    _picking = true;
    const QDate today = QDate::currentDate();
    const QDate first(1970, 1, 1);
    const QDate last = today.addDays(latestDayOffset);
    auto *dialog = new DatePickerDialog(_date.date(), first, last, darkModeOn(), baseColor());
    const std::optional<DialogOptions> options = dialog->dialogOptions();
    QCoro::Task<std::optional<QVariant>> showing = navigator->showDialog(dialog, options);
    const std::optional<QVariant> picked = co_await std::move(showing);
    _picking = false;
    if (!picked || !picked->canConvert<QDate>())
        co_return;
    const QDate day = picked->toDate();
    if (!day.isValid())
        co_return;
    _setDate(day.startOfDay());
    emit changed();
}

bool DateWidget::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == _entry && !_field->isReadOnly()) {
        bool open = false;
        if (event->type() == QEvent::MouseButtonRelease) {
            open = static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton;
        } else if (event->type() == QEvent::KeyPress) {
            const auto *key = static_cast<QKeyEvent *>(event);
            open = (key->key() == Qt::Key_Space && key->modifiers() == Qt::NoModifier) ||
                   key->key() == Qt::Key_F4 ||
                   (key->key() == Qt::Key_Down && (key->modifiers() & Qt::AltModifier));
        }
        if (open) {
            startDetached(pickDate(), logger(), u"Picking a date"_s);
            // Consuming the event keeps the line edit from handling the same click or key as well.
            return true;
        }
    }
    return InputFieldWidget::eventFilter(watched, event);
}

QString DateWidget::valueOf(const QDateTime &moment)
{
    const qint64 ms = moment.toMSecsSinceEpoch();
    // Rounded down, also before 1970.
    const qint64 seconds = ms >= 0 ? ms / 1000 : -((-ms + 999) / 1000);
    return QString::number(seconds);
}

QString DateWidget::displayTextOf(const QDateTime &moment)
{
    return moment.toLocalTime().date().toString(u"yyyy-MM-dd"_s);
}

std::optional<QDateTime> DateWidget::parseValue(const QString &value)
{
    const QString trimmed = value.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    for (qsizetype i = 0; i < trimmed.size(); ++i) {
        const QChar c = trimmed.at(i);
        // isDigit() also accepts digits of other scripts, hence the ASCII limit. A sign is allowed
        // only in front, so "12.5" and "1-2" fail here, while a lone "-" passes and is rejected by
        // toLongLong().
        if (!(c.isDigit() && c.unicode() < 128) && !(i == 0 && (c == u'-' || c == u'+')))
            return std::nullopt;
    }
    bool ok = false;
    const qint64 seconds = trimmed.toLongLong(&ok);
    // The limit also keeps the multiplication below from overflowing: 8.64e12 seconds become
    // 8.64e15 ms, well within 64 bits.
    if (!ok || seconds > maxAbsoluteSeconds || seconds < -maxAbsoluteSeconds)
        return std::nullopt;
    return QDateTime::fromMSecsSinceEpoch(seconds * 1000).toLocalTime();
}
