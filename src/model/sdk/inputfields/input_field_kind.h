#pragma once

// The kind of a data field, one per InputField class.
enum class InputFieldKind
{
    Spacing,
    FixedText,
    Header,
    Hidden,
    Date,
    Text,
    Password,
    Numeric,
    TextArea,
    Image,
    Link,
    Meta,
    Upload,
    Invalid
};
