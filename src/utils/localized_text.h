#pragma once

#include "utils/app_localizations.h"

#include <QString>

#include <concepts>
#include <functional>
#include <type_traits>
#include <utility>

// A text that a widget can read again in the active language: a getter of the text table
// (`&AppLocalizations::settings`), a function that puts a text together from the tables (an error title,
// "Delete this access key?" followed by the key's name), or a fixed text that no language changes (a
// service's name, what the user typed). Reading it takes the active language at that moment.
class LocalizedText
{
public:
    LocalizedText() = default;
    // A fixed text.
    LocalizedText(QString fixed) : _fixed(std::move(fixed)) {}
    // The text of one key of the text table.
    LocalizedText(QString (AppLocalizations::*getter)() const)
        : _read([getter] { return (AppLocalizations::of().*getter)(); })
    {}
    // A text put together when it is read.
    template <typename F>
    requires std::invocable<const F &> && std::convertible_to<std::invoke_result_t<const F &>, QString> &&
        (!std::convertible_to<F, QString>)LocalizedText(F read)
        : _read(std::move(read))
    {}

    // The text in the active language.
    QString text() const { return _read ? _read() : _fixed; }
    QString operator()() const { return text(); }
    // True when the text is the same in every language.
    bool isFixed() const { return !_read; }

private:
    QString _fixed;
    std::function<QString()> _read;
};
