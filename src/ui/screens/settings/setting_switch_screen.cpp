#include "ui/screens/settings/setting_switch_screen.h"

#include "base/detached_task.h"
#include "base/kyv_logger.h"
#include "ui/styles/styles.h"
#include "ui/widgets/buttons/kyv_switch.h"
#include "ui/widgets/dialogs/setting_not_saved_dialog.h"
#include "ui/widgets/language_binding.h"
#include "ui/widgets/page_frame.h"
#include "ui/widgets/switch_row.h"

#include <QLabel>
#include <QSignalBlocker>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {
const KyvLogger &logger()
{
    static const KyvLogger l = KyvLogger::getLogger(u"SettingSwitchScreen"_s);
    return l;
}

// The empty line between the paragraphs and before the switch.
constexpr int paragraphGap = 20;
} // namespace

SettingSwitchScreen::SettingSwitchScreen(const LocalizedText &title, const QList<LocalizedText> &paragraphs,
                                         const LocalizedText &switchText, bool dark, QWidget *parent)
    : Screen(parent)
    , _dark(dark)
    , _frame(new PageFrame(title, dark, TitleBar::Leading::Back))
    , _row(new SwitchRow(switchText, dark))
{
    LanguageBinding::setAccessibleName(this, title);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(_frame);

    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(paragraphGap);
    for (qsizetype i = 0; i < paragraphs.size(); ++i) {
        auto *paragraph = new QLabel;
        LanguageBinding::setText(paragraph, paragraphs[i]);
        paragraph->setObjectName(u"settingParagraph%1"_s.arg(i));
        paragraph->setTextFormat(Qt::PlainText);
        paragraph->setWordWrap(true);
        Styles::body(dark).applyTo(paragraph);
        column->addWidget(paragraph);
    }
    _row->setObjectName(u"settingSwitchRow"_s);
    _row->switchButton()->setObjectName(u"settingSwitch"_s);
    column->addWidget(_row);
    _frame->setScrollableContent(content);

    _show(false, false);
    connect(_row->switchButton(), &QAbstractButton::clicked, this, &SettingSwitchScreen::_onSwitched);
}

KyvSwitch *SettingSwitchScreen::switchButton() const
{
    return _row->switchButton();
}

void SettingSwitchScreen::afterFirstShow()
{
    startDetached(_load(), logger(), u"Reading a setting"_s);
}

GuardedTask<void> SettingSwitchScreen::_load()
{
    const bool value = co_await _loadValue();
    _loading = false;
    _show(value, true);
    emit loaded();
}

void SettingSwitchScreen::_show(bool value, bool enabled)
{
    _value = value;
    KyvSwitch *toggle = _row->switchButton();
    const QSignalBlocker blocker(toggle);
    toggle->setChecked(value);
    toggle->setEnabled(enabled);
}

void SettingSwitchScreen::_onSwitched(bool wanted)
{
    // The click flipped the switch already; it shows the new value only once that is stored.
    _show(_value, !_loading);
    if (_loading || _storing || wanted == _value)
        return;
    _storing = true;
    startDetached(_store(wanted), logger(), u"Storing a setting"_s);
}

GuardedTask<void> SettingSwitchScreen::_store(bool value)
{
    bool done = false;
    try {
        done = co_await _storeValue(value);
    } catch (const std::exception &e) {
        logger().error(u"Unable to store a setting: "_s + QString::fromUtf8(e.what()));
    }
    _storing = false;
    if (done) {
        _show(value, true);
        emit stored(value);
        co_return;
    }
    // The value shown stays as it was; the user learns why the switch did not move.
    co_await SettingNotSavedDialog::show(this, _dark);
    emit notStored(value);
}
