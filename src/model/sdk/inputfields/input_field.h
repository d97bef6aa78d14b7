#pragma once

#include "model/sdk/inputfields/input_field_kind.h"

#include <QList>
#include <QString>

#include <nlohmann/json.hpp>

#include <memory>
#include <optional>

class InputField;
using InputFieldList = QList<std::shared_ptr<InputField>>;

// One data field item of a transaction or of a token's inputs: what the service shows or asks.
// The widgets write the user's input into the field's value; toMap() sends it back to the engine.
class InputField
{
public:
    using Json = nlohmann::ordered_json;

    explicit InputField(QString type) : type(std::move(type)) {}
    virtual ~InputField() = default;

    // The item's "type" as it was read.
    QString type;

    virtual InputFieldKind kind() const = 0;
    virtual std::shared_ptr<InputField> clone() const = 0;
    // A new JSON object, "type" first, then the kind's members in their fixed order (absent ones left out).
    virtual Json toMap() const;
    virtual std::optional<QString> getName() const = 0;
    virtual std::optional<QString> getValue() const = 0;
    // Whether the field takes a place on a screen: every type but "hidden", "_hidden_", "meta" and "_meta_".
    bool isShown() const;
    // Whether the user may confirm with this field in its current state; most kinds always are.
    virtual bool isConfirmable() const { return true; }

    // The text form for log lines: the JSON text of toMap() with any "value" masked, since a data field's
    // value never goes to a log.
    virtual QString toString() const;

    // One field per element of the JSON list `items`, in order. An element that is not an object, an item
    // whose "type" is missing or not text, or a member of the wrong JSON type raises the JSON library's
    // type error; an unusable item becomes an InvalidInputField.
    static InputFieldList fromMaps(const Json &items);
    // toMap() of each field, in order, as a JSON list.
    static Json toMapList(const InputFieldList &fields);

    // An absent or empty pattern matches; otherwise the value (absent counts as empty) must contain a match
    // of the pattern, read with ECMAScript syntax. An invalid pattern, or one that exhausts the matching
    // limits, does not match. Such a pattern is logged as a warning; with `warned` only while *warned is
    // false, which it then becomes (one warning per field, however often it is checked while typing).
    static bool matchesValidationPattern(const std::optional<QString> &value,
                                         const std::optional<QString> &pattern, bool *warned = nullptr);

    static constexpr auto maskedValue = "***";

    // Reads or writes a kind's members, each by its JSON key. A plain QString or bool member is required
    // when read; an optional one may be absent (or null) and is left out when written absent.
    class MemberVisitor
    {
    public:
        virtual ~MemberVisitor() = default;
        virtual void member(const char *key, QString &value) = 0;
        virtual void member(const char *key, std::optional<QString> &value) = 0;
        virtual void member(const char *key, bool &value) = 0;
        virtual void member(const char *key, std::optional<bool> &value) = 0;
        virtual void member(const char *key, std::optional<qint64> &value) = 0;
    };

protected:
    InputField(const InputField &) = default;
    InputField &operator=(const InputField &) = default;

    // Hands each of the kind's members, "type" aside, to `visitor` in the fixed order of its JSON object.
    // The one list of members that reading (readKind) and writing (toMap) both follow.
    virtual void visitMembers(MemberVisitor &visitor) = 0;

    // A new field of `Kind` with "type" and the members read from `item`; a required member that is
    // missing, or a member of the wrong JSON type, raises the JSON library's type error.
    template <typename Kind>
    static std::shared_ptr<Kind> readKind(const Json &item)
    {
        auto field = std::make_shared<Kind>();
        field->_readMembers(item);
        return field;
    }

    static void putIfSet(Json &map, const char *key, const std::optional<QString> &value);
    static void putIfSet(Json &map, const char *key, const std::optional<bool> &value);
    static void putIfSet(Json &map, const char *key, const std::optional<qint64> &value);
    static Json toJson(const QString &text) { return text.toStdString(); }

    // Whether this field's validation pattern has been logged as inconclusive (see
    // matchesValidationPattern); a widget checks its field at every keystroke.
    mutable bool _inconclusivePatternLogged = false;

private:
    void _readMembers(const Json &item);
    static std::shared_ptr<InputField> _fromMap(const Json &item);
    static std::shared_ptr<InputField> _invalid(const Json &item, const QString &reason);
};
