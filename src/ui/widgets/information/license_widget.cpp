#include "ui/widgets/information/license_widget.h"

#include "ui/styles/styles.h"
#include "ui/widgets/collapsible_section.h"
#include "ui/widgets/wrapped_label.h"

#include <QLabel>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

LicenseWidget::LicenseWidget(License license, bool dark, QWidget *parent)
    : QWidget(parent)
    , _license(std::move(license))
    , _dark(dark)
    , _section(new CollapsibleSection(_license.name, false, dark))
{
    setObjectName(u"licenseWidget"_s);
    _section->setObjectName(u"licenseSection"_s);
    _section->header()->setObjectName(u"licenseHeader"_s);
    _section->setHeaderLines(Styles::bodyMedium(dark), _license.version, Styles::tinyMedium(dark));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(_section);
    connect(_section, &CollapsibleSection::expandedChanged, this, [this](bool expanded) {
        if (!expanded || _text)
            return;
        _text = new WrappedLabel(_license.license, Styles::tiny(_dark), u"licenseText"_s);
        _text->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        _text->setTextInteractionFlags(Qt::TextSelectableByMouse);
        _section->addContent(_text);
    });
}

bool LicenseWidget::isExpanded() const
{
    return _section->isExpanded();
}

void LicenseWidget::setExpanded(bool expanded)
{
    _section->setExpanded(expanded);
}
