#include "model/sdk/inputfields/input_field.h"

#include "base/kyv_logger.h"
#include "model/sdk/inputfields/date_input_field.h"
#include "model/sdk/inputfields/fixed_text_input_field.h"
#include "model/sdk/inputfields/header_input_field.h"
#include "model/sdk/inputfields/hidden_input_field.h"
#include "model/sdk/inputfields/image_input_field.h"
#include "model/sdk/inputfields/invalid_input_field.h"
#include "model/sdk/inputfields/link_input_field.h"
#include "model/sdk/inputfields/meta_input_field.h"
#include "model/sdk/inputfields/numeric_input_field.h"
#include "model/sdk/inputfields/password_input_field.h"
#include "model/sdk/inputfields/spacing_input_field.h"
#include "model/sdk/inputfields/text_area_input_field.h"
#include "model/sdk/inputfields/upload_input_field.h"
#include "model/sdk/inputfields/validation_pattern_matcher.h"
#include "model/sdk/json_reader.h"

namespace {

const KyvLogger &logger()
{
    static const KyvLogger l = KyvLogger::getLogger(QStringLiteral("InputField"));
    return l;
}

// Describes a member for the log whatever its JSON kind: missing or null gives "null", a text
// gives itself, and anything else gives just its kind, so 5 reads "(number)".
QString memberText(const InputField::Json &item, const char *key)
{
    const auto it = item.find(key);
    if (it == item.end() || it->is_null())
        return QStringLiteral("null");
    if (it->is_string())
        return JsonReader::toQString(*it);
    return QStringLiteral("(") + QString::fromLatin1(it->type_name()) + QLatin1Char(')');
}

} // namespace

InputFieldList InputField::fromMaps(const Json &items)
{
    JsonReader::requireArray(items, "data fields");
    InputFieldList fields;
    fields.reserve(static_cast<qsizetype>(items.size()));
    for (const Json &item : items) {
        JsonReader::requireObject(item, "a data field");
        fields.append(_fromMap(item));
    }
    return fields;
}

std::shared_ptr<InputField> InputField::_fromMap(const Json &item)
{
    const QString type = JsonReader::requiredString(item, "type");
    const auto is = [&type](const char *name) {
        // The comparison is exact and case-sensitive, so "_Date_" would not match "_date_" and
        // would end as an unknown type.
        return type == QLatin1String(name);
    };

    if (is(SpacingInputField::typeName))
        return SpacingInputField::fromMap(item);
    if (is(FixedTextInputField::typeName)) {
        // Mandatory members are checked before fromMap, whose reader asks for them as required.
        // Checked here, an absent label costs this one field and not the whole list.
        if (JsonReader::isAbsent(item, "label"))
            return _invalid(
                item,
                QStringLiteral("Field 'label' not set but mandatory for data fields of type _fixedtext_."));
        return FixedTextInputField::fromMap(item);
    }
    if (is(HeaderInputField::typeName)) {
        if (JsonReader::isAbsent(item, "label"))
            return _invalid(
                item,
                QStringLiteral("Field 'label' not set but mandatory for data fields of type _header_."));
        return HeaderInputField::fromMap(item);
    }
    if (is(HiddenInputField::typeName)) {
        if (JsonReader::isAbsent(item, "value"))
            return _invalid(
                item,
                QStringLiteral("Field 'value' not set but mandatory for data fields of type _hidden_."));
        return HiddenInputField::fromMap(item);
    }
    if (is(DateInputField::typeName))
        return DateInputField::fromMap(item);
    if (is(TextInputField::typeName))
        return TextInputField::fromMap(item);
    if (is(PasswordInputField::typeName))
        return PasswordInputField::fromMap(item);
    if (is(NumericInputField::typeName))
        return NumericInputField::fromMap(item);
    if (is(TextAreaInputField::typeName))
        return TextAreaInputField::fromMap(item);
    if (is(ImageInputField::typeName))
        return ImageInputField::fromMap(item);
    if (is(LinkInputField::typeName))
        return LinkInputField::fromMap(item);
    if (is(MetaInputField::typeName)) {
        // One absent member of the three is enough to make the field invalid; the reason text
        // therefore says "and/or".
        if (JsonReader::isAbsent(item, "name") || JsonReader::isAbsent(item, "value") ||
            JsonReader::isAbsent(item, "readOnly"))
            return _invalid(item,
                            QStringLiteral("Fields 'name', 'value' and/or 'readOnly' not set but mandatory "
                                           "for data fields of type _meta_."));
        return MetaInputField::fromMap(item);
    }
    if (is(UploadInputField::typeName)) {
        if (JsonReader::isAbsent(item, "label"))
            return _invalid(
                item, QStringLiteral("Field 'label' not set but mandatory for data fields of type upload."));
        return UploadInputField::fromMap(item);
    }
    // Reached only when no known type matched, so a new field class needs its own branch above.
    return _invalid(item, QStringLiteral("Unknown data field type: ") + type);
}

std::shared_ptr<InputField> InputField::_invalid(const Json &item, const QString &reason)
{
    logger().error(reason);
    // Only type and name are written, so that the log does not show the field's value.
    logger().error(QStringLiteral("Invalid data field: type ") + memberText(item, "type") +
                   QStringLiteral(", name ") + memberText(item, "name"));
    return std::make_shared<InvalidInputField>(item);
}

namespace {
// Fills a field from JSON. The C++ type of each member selects the overload and with it the rule:
// a plain QString or bool is required, an optional may be absent. In FixedTextInputField that
// makes `label` required and `name` not. The item is held by reference and must outlive the
// reader.
class MemberReader : public InputField::MemberVisitor
{
public:
    explicit MemberReader(const InputField::Json &item) : _item(item) {}
    void member(const char *key, QString &value) override { value = JsonReader::requiredString(_item, key); }
    void member(const char *key, std::optional<QString> &value) override
    {
        value = JsonReader::optionalString(_item, key);
    }
    void member(const char *key, bool &value) override { value = JsonReader::requiredBool(_item, key); }
    void member(const char *key, std::optional<bool> &value) override
    {
        value = JsonReader::optionalBool(_item, key);
    }
    void member(const char *key, std::optional<qint64> &value) override
    {
        value = JsonReader::optionalInt(_item, key);
    }

private:
    const InputField::Json &_item;
};

// Writes a field's members into a map held by reference. An absent optional leaves no key at all,
// while an optional holding an empty text is written as "", so the difference survives a round
// trip.
class MemberWriter : public InputField::MemberVisitor
{
public:
    explicit MemberWriter(InputField::Json &map) : _map(map) {}
    void member(const char *key, QString &value) override { _map[key] = value.toStdString(); }
    void member(const char *key, std::optional<QString> &value) override
    {
        if (value)
            _map[key] = value->toStdString();
    }
    void member(const char *key, bool &value) override { _map[key] = value; }
    void member(const char *key, std::optional<bool> &value) override
    {
        if (value)
            _map[key] = *value;
    }
    void member(const char *key, std::optional<qint64> &value) override
    {
        if (value)
            _map[key] = *value;
    }

private:
    InputField::Json &_map;
};
} // namespace

void InputField::_readMembers(const Json &item)
{
    // `type` is not among the members that the shown subclasses visit, so it is read here and
    // written separately in toMap.
    type = JsonReader::requiredString(item, "type");
    MemberReader reader(item);
    visitMembers(reader);
}

InputField::Json InputField::toMap() const
{
    Json map = Json::object();
    map["type"] = toJson(type);
    MemberWriter writer(map);
    // The writer only reads the members it is handed.
    const_cast<InputField *>(this)->visitMembers(writer);
    return map;
}

// Keeps the order of the fields. The pointers are followed unchecked, so none may be null.
InputField::Json InputField::toMapList(const InputFieldList &fields)
{
    Json list = Json::array();
    for (const std::shared_ptr<InputField> &field : fields)
        list.push_back(field->toMap());
    return list;
}

QString InputField::toString() const
{
    // The mask is set in the fresh map, so the field keeps its real value. It is set only where a
    // value was written, which lets the text still show whether there was one.
    Json map = toMap();
    if (map.is_object() && map.contains("value"))
        map["value"] = maskedValue;
    return JsonReader::dump(map);
}

// An absent or empty pattern accepts every value, and an absent value is matched as empty text. An
// invalid pattern or a reached limit gives false, just like a mismatch, but also sets `*warned`.
// The caller keeps that flag between calls: while it is false, or with no flag given, the
// matcher's last argument is true, and afterwards it is false. Nothing here resets the flag.
bool InputField::matchesValidationPattern(const std::optional<QString> &value,
                                          const std::optional<QString> &pattern, bool *warned)
{
    if (!pattern || pattern->isEmpty())
        return true;
    const ValidationPatternMatcher::Outcome outcome =
        ValidationPatternMatcher::match(value.value_or(QString()), *pattern, !warned || !*warned);
    if (warned && (outcome == ValidationPatternMatcher::Outcome::InvalidPattern ||
                   outcome == ValidationPatternMatcher::Outcome::LimitReached))
        *warned = true;
    return outcome == ValidationPatternMatcher::Outcome::Match;
}

// An absent value leaves the map as it was: no null is written, and an entry already under the key
// stays. The overloads for bool and integer follow the same rule.
void InputField::putIfSet(Json &map, const char *key, const std::optional<QString> &value)
{
    if (value)
        map[key] = toJson(*value);
}

void InputField::putIfSet(Json &map, const char *key, const std::optional<bool> &value)
{
    if (value)
        map[key] = *value;
}

void InputField::putIfSet(Json &map, const char *key, const std::optional<qint64> &value)
{
    if (value)
        map[key] = *value;
}

// Decides by the text of `type`, not by kind(), and knows both names with and without underscores.
// Every other type counts as shown, including unknown ones: "_date_" gives true, "_meta_" gives
// false.
bool InputField::isShown() const
{
    return type != u"hidden" && type != u"_hidden_" && type != u"meta" && type != u"_meta_";
}
