/*
 * Resolves the texts of the error codes for English and German and answers lookups by code. One
 * macro list is included three times to fill constant arrays of defaults, codes and text rows,
 * which static assertions check during compilation. On first use buildTable() merges them into one
 * table per language, already fitted to the platform. The KYVErrors methods only pick the language
 * and read that table, which all instances share.
 */
#include "utils/kyv_errors.h"

#include "platform/kyv_client.h"

#include <QStringView>

#include <algorithm>
#include <array>
#include <iterator>

namespace {

// The values index Entry::fields, so they must run from 0 without gaps, and another enumerator
// needs a larger array there. The macro list uses these names as they are spelled here.
enum class Field
{
    title,
    message,
    desktopMessage,
    paramTitle1,
    paramTitle2
};

// Which client a text is for: every one, only desktops or only phones.
enum class Form
{
    any,
    desktop,
    phone
};

// A field without a default row stays null in an entry until a text row fills it.
struct DefaultText
{
    Field field;
    QStringView english;
    QStringView german;
};

struct CodeEntry
{
    int code;
    QStringView exception; // null for the client's own codes
};

// A text of a code's own. A null text keeps the default in that language. A row with `likeCode` takes the
// field (or, with `allFields`, every field) from that code's resolved entry instead.
struct TextRow
{
    int code;
    Field field;
    Form form;
    QStringView english;
    QStringView german;
    // 0 means no reference, so 0 cannot serve as a code to refer to.
    int likeCode;
    // When true, `field` is ignored.
    bool allFields;
};

// Every include needs all nine macros defined; those that do not feed the array at hand expand to
// nothing. The u"" in front of a literal joins with it to form UTF-16 text, and even an empty
// literal gives a view that is not null, which keeps "empty" apart from "not given".
constexpr DefaultText defaultTexts[] = {
#define KYV_ERROR_DEFAULT(field, english, german) {Field::field, u"" english, u"" german},
#define KYV_ERROR_CODE(code, exception)
#define KYV_CLIENT_ERROR_CODE(code)
#define KYV_ERROR_TEXT(code, field, english, german)
#define KYV_ERROR_TEXT_EN(code, field, english)
#define KYV_ERROR_TEXT_DE(code, field, german)
#define KYV_ERROR_PLATFORM_MESSAGE(code, englishDesktop, germanDesktop, englishPhone, germanPhone)
#define KYV_ERROR_TEXT_LIKE(code, field, otherCode)
#define KYV_ERROR_TEXTS_LIKE(code, otherCode)
#include "utils/kyv_errors_table.h"
#undef KYV_ERROR_DEFAULT
#undef KYV_ERROR_CODE
#undef KYV_CLIENT_ERROR_CODE
#undef KYV_ERROR_TEXT
#undef KYV_ERROR_TEXT_EN
#undef KYV_ERROR_TEXT_DE
#undef KYV_ERROR_PLATFORM_MESSAGE
#undef KYV_ERROR_TEXT_LIKE
#undef KYV_ERROR_TEXTS_LIKE
};

// Keeps the order of the list, on which the binary search in findIn() depends.
constexpr CodeEntry codeEntries[] = {
#define KYV_ERROR_DEFAULT(field, english, german)
#define KYV_ERROR_CODE(code, exception) {code, u"" exception},
#define KYV_CLIENT_ERROR_CODE(code) {code, QStringView()},
#define KYV_ERROR_TEXT(code, field, english, german)
#define KYV_ERROR_TEXT_EN(code, field, english)
#define KYV_ERROR_TEXT_DE(code, field, german)
#define KYV_ERROR_PLATFORM_MESSAGE(code, englishDesktop, germanDesktop, englishPhone, germanPhone)
#define KYV_ERROR_TEXT_LIKE(code, field, otherCode)
#define KYV_ERROR_TEXTS_LIKE(code, otherCode)
#include "utils/kyv_errors_table.h"
#undef KYV_ERROR_DEFAULT
#undef KYV_ERROR_CODE
#undef KYV_CLIENT_ERROR_CODE
#undef KYV_ERROR_TEXT
#undef KYV_ERROR_TEXT_EN
#undef KYV_ERROR_TEXT_DE
#undef KYV_ERROR_PLATFORM_MESSAGE
#undef KYV_ERROR_TEXT_LIKE
#undef KYV_ERROR_TEXTS_LIKE
};

// A platform message yields two rows, of which buildLanguage() uses one. Rows for a single
// language leave the other null, and the title in a row that copies all fields is only a
// placeholder.
constexpr TextRow textRows[] = {
#define KYV_ERROR_DEFAULT(field, english, german)
#define KYV_ERROR_CODE(code, exception)
#define KYV_CLIENT_ERROR_CODE(code)
#define KYV_ERROR_TEXT(code, field, english, german)                                                         \
    {code, Field::field, Form::any, u"" english, u"" german, 0, false},
#define KYV_ERROR_TEXT_EN(code, field, english)                                                              \
    {code, Field::field, Form::any, u"" english, QStringView(), 0, false},
#define KYV_ERROR_TEXT_DE(code, field, german)                                                               \
    {code, Field::field, Form::any, QStringView(), u"" german, 0, false},
#define KYV_ERROR_PLATFORM_MESSAGE(code, englishDesktop, germanDesktop, englishPhone, germanPhone)           \
    {code, Field::message, Form::desktop, u"" englishDesktop, u"" germanDesktop, 0, false},                  \
        {code, Field::message, Form::phone, u"" englishPhone, u"" germanPhone, 0, false},
#define KYV_ERROR_TEXT_LIKE(code, field, otherCode)                                                          \
    {code, Field::field, Form::any, QStringView(), QStringView(), otherCode, false},
#define KYV_ERROR_TEXTS_LIKE(code, otherCode)                                                                \
    {code, Field::title, Form::any, QStringView(), QStringView(), otherCode, true},
#include "utils/kyv_errors_table.h"
#undef KYV_ERROR_DEFAULT
#undef KYV_ERROR_CODE
#undef KYV_CLIENT_ERROR_CODE
#undef KYV_ERROR_TEXT
#undef KYV_ERROR_TEXT_EN
#undef KYV_ERROR_TEXT_DE
#undef KYV_ERROR_PLATFORM_MESSAGE
#undef KYV_ERROR_TEXT_LIKE
#undef KYV_ERROR_TEXTS_LIKE
};

constexpr std::size_t codeCount = std::size(codeEntries);

constexpr bool isListed(int code)
{
    for (const CodeEntry &entry : codeEntries)
        if (entry.code == code)
            return true;
    return false;
}

// Comparing with >= rejects duplicates as well as a wrong order.
constexpr bool codesAscending()
{
    for (std::size_t i = 1; i < codeCount; ++i)
        if (codeEntries[i - 1].code >= codeEntries[i].code)
            return false;
    return true;
}

constexpr bool exceptionNamesPresent()
{
    for (const CodeEntry &entry : codeEntries)
        if (!entry.exception.isNull() && entry.exception.isEmpty())
            return false;
    return true;
}

// Both languages must be given, since buildLanguage() takes the default from either.
constexpr bool hasDefault(Field field)
{
    for (const DefaultText &text : defaultTexts)
        if (text.field == field && !text.english.isEmpty() && !text.german.isEmpty())
            return true;
    return false;
}

// A given text is never empty; a row without a text of its own refers to a listed code that has texts of its
// own (no chains).
constexpr bool textRowsValid()
{
    for (const TextRow &row : textRows) {
        // buildLanguage() uses the result of findIn() for these codes without a null check and
        // relies on this one.
        if (!isListed(row.code))
            return false;
        if ((!row.english.isNull() && row.english.isEmpty()) ||
            (!row.german.isNull() && row.german.isEmpty()))
            return false;
        if (row.likeCode == 0) {
            // Such a row would change nothing.
            if (row.english.isNull() && row.german.isNull())
                return false;
            continue;
        }
        if (!isListed(row.likeCode))
            return false;
        // A referenced code must be complete after the first pass of buildLanguage(); with chains,
        // the result would depend on the order of the rows.
        for (const TextRow &other : textRows)
            if (other.code == row.likeCode && other.likeCode != 0)
                return false;
    }
    return true;
}

// Adding or removing a code means changing this number too.
static_assert(codeCount == 86, "the catalogue must hold all 86 codes");
static_assert(codesAscending(), "codes must be unique and in ascending order");
// entryOf() falls back to this entry without checking that it was found.
static_assert(isListed(KYVErrors::unknownErrorCode), "799999 is the entry of unlisted codes");
static_assert(exceptionNamesPresent(), "an exception name must not be empty");
static_assert(hasDefault(Field::title) && hasDefault(Field::message), "default title and message needed");
static_assert(textRowsValid(),
              "a text entry names an unlisted code, has an empty text or refers to a reference");

// One code's texts in one language, resolved: defaults applied, the platform's form chosen.
struct Entry
{
    int code = 0;
    QStringView exception;
    // One slot for each Field enumerator, null until filled.
    std::array<QStringView, 5> fields;

    QStringView field(Field f) const { return fields[static_cast<std::size_t>(f)]; }
    QStringView &field(Field f) { return fields[static_cast<std::size_t>(f)]; }
};

using LanguageTable = std::array<Entry, codeCount>;

struct Table
{
    LanguageTable english;
    LanguageTable german;
};

// Every language other than German gets the English text.
QStringView textIn(AppLocalizations::Language language, QStringView english, QStringView german)
{
    return language == AppLocalizations::Language::German ? german : english;
}

Entry *findIn(LanguageTable &table, int code)
{
    // Finds the first entry whose code is not below the one sought; the comparison after it turns
    // a neighbouring code into a null result.
    auto it = std::lower_bound(table.begin(), table.end(), code,
                               [](const Entry &entry, int value) { return entry.code < value; });
    return it != table.end() && it->code == code ? &*it : nullptr;
}

// Works in three steps, each overriding the one before: defaults for every code, then the codes'
// own texts, then the texts taken from other codes.
LanguageTable buildLanguage(AppLocalizations::Language language, bool desktop)
{
    LanguageTable table;
    for (std::size_t i = 0; i < codeCount; ++i) {
        Entry &entry = table[i];
        entry.code = codeEntries[i].code;
        entry.exception = codeEntries[i].exception;
        for (const DefaultText &text : defaultTexts)
            entry.field(text.field) = textIn(language, text.english, text.german);
    }
    for (const TextRow &row : textRows) {
        // References wait for the next loop, and the form meant for the other kind of client is
        // dropped.
        if (row.likeCode != 0 || (row.form == Form::desktop && !desktop) ||
            (row.form == Form::phone && desktop))
            continue;
        const QStringView text = textIn(language, row.english, row.german);
        // A row with only an English text is null in the German table, so the German default
        // stays.
        if (!text.isNull())
            findIn(table, row.code)->field(row.field) = text;
    }
    // Runs after all own texts are in place, so that the entry copied from is complete.
    for (const TextRow &row : textRows) {
        if (row.likeCode == 0)
            continue;
        Entry *entry = findIn(table, row.code);
        const Entry *like = findIn(table, row.likeCode);
        // Copying all fields also replaces texts the code had of its own; a later row can still
        // change a single field. The code keeps its own exception name.
        if (row.allFields)
            entry->fields = like->fields;
        else
            entry->field(row.field) = like->field(row.field);
    }
    return table;
}

Table buildTable()
{
    // The messages of 700001 and 700002 come in a desktop and a phone form; the table holds one of them.
    const bool desktop = KyvClient::isDesktopClient();
    return Table{buildLanguage(AppLocalizations::Language::English, desktop),
                 buildLanguage(AppLocalizations::Language::German, desktop)};
}

// Built once, on first use. The reference is not const so that rebuildTableForTesting() can
// replace the content.
Table &table()
{
    static Table instance = buildTable();
    return instance;
}

// Never fails: a code that is not listed gets the entry of unknownErrorCode. The reference points
// into the shared table.
const Entry &entryOf(AppLocalizations::Language language, int code)
{
    LanguageTable &entries =
        language == AppLocalizations::Language::German ? table().german : table().english;
    if (const Entry *entry = findIn(entries, code))
        return *entry;
    return *findIn(entries, KYVErrors::unknownErrorCode);
}

// A QString over the table's static text: no allocation, no copy.
QString staticText(QStringView text)
{
    if (text.isNull())
        return QString();
    // The string only points to the characters. That holds because they belong to string literals,
    // which last as long as the program, even when the table is rebuilt.
    return QString::fromRawData(reinterpret_cast<const QChar *>(text.utf16()), text.size());
}

// Milliseconds to whole seconds, halves away from zero, without floating point.
qint64 roundedSeconds(qint64 millis)
{
    // Division truncates towards zero and the remainder takes the sign of the dividend: 1500 gives
    // 1 and 500, so 2; -1500 gives -1 and -500, so -2; 1499 stays 1.
    const qint64 seconds = millis / 1000;
    const qint64 rest = millis % 1000;
    if (rest >= 500)
        return seconds + 1;
    if (rest <= -500)
        return seconds - 1;
    return seconds;
}

// Starts with the system locale and keeps it until setCurrent() is called.
KYVErrors &currentInstance()
{
    static KYVErrors instance(AppLocalizations::systemLocale());
    return instance;
}

} // namespace

KYVErrors::KYVErrors(const QLocale &locale) : _locale(locale), _language(AppLocalizations::languageOf(locale))
{}

QString KYVErrors::getTitle(int code) const
{
    return staticText(entryOf(_language, code).field(Field::title));
}

QString KYVErrors::getMessage(int code) const
{
    return staticText(entryOf(_language, code).field(Field::message));
}

QString KYVErrors::getException(int code) const
{
    // Null for the client's own codes; an unlisted code gives the exception name of the fallback
    // entry.
    return staticText(entryOf(_language, code).exception);
}

QString KYVErrors::getDesktopMessage_640016() const
{
    return staticText(entryOf(_language, 640016).field(Field::desktopMessage));
}

QString KYVErrors::parameterTitle_640004(qint64 remainingRetries) const
{
    // The title is stored in two parts around the number: 3 retries give the first part, " 3 " and
    // the second part.
    const Entry &entry = entryOf(_language, 640004);
    return staticText(entry.field(Field::paramTitle1)) + u' ' + QString::number(remainingRetries) + u' ' +
           staticText(entry.field(Field::paramTitle2));
}

QString KYVErrors::parameterTitle_640011(qint64 waitTimeInMillis) const
{
    const Entry &entry = entryOf(_language, 640011);
    // Rounded, not cut off: 2500 ms shows as 3, and anything from 0 to 499 ms as 0.
    return staticText(entry.field(Field::paramTitle1)) + u' ' +
           QString::number(roundedSeconds(waitTimeInMillis)) + u' ' +
           staticText(entry.field(Field::paramTitle2));
}

const KYVErrors &KYVErrors::of()
{
    return currentInstance();
}

void KYVErrors::setCurrent(const QLocale &locale)
{
    // Assigned in place, so a reference obtained from of() earlier shows the new language too.
    currentInstance() = KYVErrors(locale);
}

// Lists the client's own codes as well, in ascending order.
QList<int> KYVErrors::codes()
{
    QList<int> result;
    result.reserve(qsizetype(codeCount));
    for (const CodeEntry &entry : codeEntries)
        result.append(entry.code);
    return result;
}

void KYVErrors::rebuildTableForTesting()
{
    // Asks for the client's platform again, which the static in table() does only once. Strings
    // handed out before stay valid, as they point to the literals and not into the table.
    table() = buildTable();
}
