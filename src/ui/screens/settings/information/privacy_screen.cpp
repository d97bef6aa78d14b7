#include "ui/screens/settings/information/privacy_screen.h"

#include "ui/styles/styles.h"
#include "ui/widgets/accessible_role.h"
#include "ui/widgets/page_frame.h"
#include "ui/widgets/wrapped_label.h"
#include "utils/app_localizations.h"

#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>
#include <array>

using namespace Qt::StringLiterals;

namespace {
using Text = QString (AppLocalizations::*)() const;

// The title (00), the headings and paragraphs (01 to 32), and the closing line (33).
constexpr std::array<Text, 34> statement{
    &AppLocalizations::data_protection_00, &AppLocalizations::data_protection_01,
    &AppLocalizations::data_protection_02, &AppLocalizations::data_protection_03,
    &AppLocalizations::data_protection_04, &AppLocalizations::data_protection_05,
    &AppLocalizations::data_protection_06, &AppLocalizations::data_protection_07,
    &AppLocalizations::data_protection_08, &AppLocalizations::data_protection_09,
    &AppLocalizations::data_protection_10, &AppLocalizations::data_protection_11,
    &AppLocalizations::data_protection_12, &AppLocalizations::data_protection_13,
    &AppLocalizations::data_protection_14, &AppLocalizations::data_protection_15,
    &AppLocalizations::data_protection_16, &AppLocalizations::data_protection_17,
    &AppLocalizations::data_protection_18, &AppLocalizations::data_protection_19,
    &AppLocalizations::data_protection_20, &AppLocalizations::data_protection_21,
    &AppLocalizations::data_protection_22, &AppLocalizations::data_protection_23,
    &AppLocalizations::data_protection_24, &AppLocalizations::data_protection_25,
    &AppLocalizations::data_protection_26, &AppLocalizations::data_protection_27,
    &AppLocalizations::data_protection_28, &AppLocalizations::data_protection_29,
    &AppLocalizations::data_protection_30, &AppLocalizations::data_protection_31,
    &AppLocalizations::data_protection_32, &AppLocalizations::data_protection_33};

// The parts of 01 to 32 that are headings; the others are paragraphs.
constexpr std::array<int, 17> headings{1, 3, 5, 7, 9, 11, 12, 14, 15, 17, 19, 21, 23, 25, 27, 29, 31};
} // namespace

PrivacyScreen::PrivacyScreen(bool dark, QWidget *parent)
    : FramedScreen(&AppLocalizations::privacy, dark, TitleBar::Leading::Back, parent)
{
    setObjectName(u"privacyScreen"_s);
    frame()->titleBar()->setCentred(false);
    const TextStyle header = Styles::h1Header(dark);
    const int gap = header.pixelSize;

    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    const int last = static_cast<int>(statement.size()) - 1;
    for (int i = 0; i <= last; ++i) {
        const bool heading = i == 0 || std::ranges::find(headings, i) != headings.end();
        auto *label = new WrappedLabel(statement[i], heading ? header : Styles::tiny(dark),
                                       u"privacyPart%1"_s.arg(i, 2, 10, QLatin1Char('0')));
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        label->setTextInteractionFlags(Qt::TextSelectableByMouse);
        if (heading)
            AccessibleRole::set(label, QAccessible::Heading);
        column->addWidget(label);
        if (i > 0 && i < last)
            column->addSpacing(gap);
        _parts << label;
    }
    frame()->setScrollableContent(content);
}
