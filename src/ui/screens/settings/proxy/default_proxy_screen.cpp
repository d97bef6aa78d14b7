#include "ui/screens/settings/proxy/default_proxy_screen.h"

#include "ui/styles/styles.h"
#include "ui/widgets/language_binding.h"
#include "ui/widgets/radio_row.h"
#include "utils/app_localizations.h"

#include <QButtonGroup>
#include <QLabel>
#include <QVBoxLayout>

#include <tuple>

using namespace Qt::StringLiterals;

DefaultProxyScreen::DefaultProxyScreen(ProxyMode proxyMode, bool dark, QWidget *parent)
    : ProxyModeScreen(proxyMode, dark, parent), _heading(new QLabel), _group(new QButtonGroup(this))
{
    setObjectName(u"defaultProxyScreen"_s);
    _heading->setObjectName(u"proxyHeading"_s);
    LanguageBinding::setText(_heading, &AppLocalizations::proxy);
    _heading->setTextFormat(Qt::PlainText);
    _heading->setWordWrap(true);
    Styles::h1Header(dark).applyTo(_heading);
    controls()->addWidget(_heading);

    // The rows sit in one column of their own, where the arrow keys move between them.
    auto *rows = new QWidget;
    auto *rowsLayout = new QVBoxLayout(rows);
    rowsLayout->setContentsMargins(0, 0, 0, 0);
    rowsLayout->setSpacing(0);
    const QList<std::tuple<ProxyMode, LocalizedText, QString>> choices{
        {ProxyMode::NONE, &AppLocalizations::proxy_none, u"proxyNoneRow"_s},
        {ProxyMode::SYSTEM, &AppLocalizations::proxy_system, u"proxySystemRow"_s},
        {ProxyMode::MANUAL, &AppLocalizations::proxy_manual, u"proxyManualRow"_s},
    };
    for (const auto &[mode, text, name] : choices) {
        auto *row = new RadioRow(text, dark);
        row->setObjectName(name);
        row->setChecked(mode == proxyMode);
        _group->addButton(row, static_cast<int>(mode));
        rowsLayout->addWidget(row);
    }
    controls()->addWidget(rows);
    connect(_group, &QButtonGroup::idClicked, this,
            [this](int id) { _setProxyMode(static_cast<ProxyMode>(id)); });
}

RadioRow *DefaultProxyScreen::radioRow(ProxyMode mode) const
{
    return static_cast<RadioRow *>(_group->button(static_cast<int>(mode)));
}

void DefaultProxyScreen::_showProxyMode(ProxyMode mode)
{
    radioRow(mode)->setChecked(true);
}

QWidget *DefaultProxyScreen::firstControl() const
{
    return radioRow(proxyMode());
}
