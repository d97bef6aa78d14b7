/*
 * Shows the field's label as a heading and makes assistive technology see it as one. The
 * constructor marks the label with a dynamic property, and an accessibility factory registered
 * once for the process gives widgets so marked an interface with the heading role.
 */
#include "ui/widgets/transaction/input_fields/header_widget.h"

#include "ui/styles/styles.h"

#include <QAccessibleWidget>
#include <QLabel>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

constexpr auto headingProperty = "kyvHeading";

// Screen readers learn the role of a widget from its accessible interface; a label marked as a heading
// gets one with the heading role.
QAccessibleInterface *headingFactory(const QString &, QObject *object)
{
    auto *widget = qobject_cast<QWidget *>(object);
    if (widget && widget->property(headingProperty).toBool())
        return new QAccessibleWidget(widget, QAccessible::Heading);
    // Null lets Qt go on to its other factories, so unmarked widgets keep their usual role.
    return nullptr;
}

void installHeadingFactory()
{
    // The static's initialiser runs only on the first call, however many headers are created.
    static const bool installed = [] {
        QAccessible::installFactory(headingFactory);
        return true;
    }();
    Q_UNUSED(installed);
}

} // namespace

HeaderWidget::HeaderWidget(std::shared_ptr<HeaderInputField> inputField,
                           const ClientCustomization &clientCustomization, QWidget *parent)
    : InputFieldWidget(clientCustomization, parent), _field(std::move(inputField)), _text(new QLabel)
{
    setObjectName(u"headerWidget"_s);
    installHeadingFactory();
    _text->setObjectName(u"header"_s);
    // Set before the text and the accessible name: those calls can make Qt create and cache the
    // label's interface, which would then lack the heading role.
    _text->setProperty(headingProperty, true);
    _text->setText(_field->label);
    _text->setAccessibleName(_field->label);
    _text->setTextFormat(Qt::PlainText);
    _text->setWordWrap(true);
    _text->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    Styles::h1Header(darkModeOn()).applyTo(_text);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(_text);
}
