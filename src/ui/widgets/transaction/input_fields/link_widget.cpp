#include "ui/widgets/transaction/input_fields/link_widget.h"

#include "base/detached_task.h"
#include "base/kyv_logger.h"
#include "base/url_opener.h"
#include "ui/styles/kyv_colors.h"
#include "ui/styles/styles.h"
#include "ui/widgets/link_paragraph.h"

#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {
const KyvLogger &logger()
{
    static const KyvLogger l = KyvLogger::getLogger(u"LinkWidget"_s);
    return l;
}
} // namespace

LinkWidget::LinkWidget(std::shared_ptr<LinkInputField> inputField,
                       const ClientCustomization &clientCustomization, QWidget *parent)
    : InputFieldWidget(clientCustomization, parent), _field(std::move(inputField))
{
    setObjectName(u"linkWidget"_s);
    const QString label = _field->label.value_or(QString());
    // The link blue reads too faintly on dark pages (2.4:1); there it is lightened until it reads.
    const QColor color =
        darkModeOn() ? KyvColors::readableOn(QColor::fromRgba(linkColor), KyvColors::pageBackground(true))
                     : QColor::fromRgba(linkColor);
    const TextStyle style = Styles::body(darkModeOn()).withColor(color);
    // The whole paragraph is the link.
    _link = new LinkParagraph(QString(), label, style, darkModeOn());
    _link->setObjectName(u"link"_s);
    _link->setLinkColor(*style.color);
    connect(_link, &LinkParagraph::clicked, this, &LinkWidget::open);
    setFocusPolicy(Qt::NoFocus);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(_link);
}

void LinkWidget::open()
{
    const QString url = _field->value.value_or(QString());
    emit opened(url);
    startDetached(UrlOpener::openServiceLink(url), logger(), u"Opening a link"_s);
}
