#include "engine.h"

#include "catalog.h"
#include "codec.h"
#include "embedded.h"
#include "errors.h"
#include "home.h"
#include "json_input.h"
#include "keys.h"
#include "validation_pattern.h"

#include <sodium.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <random>
#include <thread>

namespace tarvossa::sim {
namespace {

// Upper bound for the session log in memory; Call::log drops the oldest lines beyond it, so getLog
// returns at most this many.
constexpr std::size_t kSessionLogLines = 400;

// The request that initRequest opens and processRequest answers. It stores names instead of
// pointers into the catalog, because the catalog can be replaced between two calls when the
// scenario changes; each later call has to look the service and transaction up again.
struct Request
{
    std::string serviceId;
    std::string transactionName;
    std::string useCase;
    std::string host;
    // The fields exactly as they were sent to the caller, with references and placeholders
    // resolved. processRequest checks the user's answer against this copy, since resolving the
    // definition again could give other values for "@now" or "@random".
    json dataFields = json::array();
    json allowedToken; // null or {"tokenId", "tokenType"}
    // Taken from the request parameter's "c"; 0 means that no creation time was given, and the
    // expiry checks are then skipped.
    std::int64_t createdSeconds = 0;
    // Set once processRequest has succeeded. From then on another processRequest is refused, and
    // cancelRequest finds nothing to cancel.
    bool processed = false;
};

// What this process remembers from one call to the next. Opening the API resets all three members;
// closing it clears the flag and the request but leaves the log, so getLog still works afterwards.
struct Session
{
    bool open = false;
    std::optional<Request> request;
    std::deque<std::string> log;
};

std::mutex gMutex;
Session gSession; // guarded by gMutex
// Draws the random latency and random failures of the policy; seeded from "randomSeed" (else from the
// system) whenever the process reads a scenario. Guarded by gMutex.
std::mt19937_64 gRandom;

// A random failure answers one of these errors (with the parameters the client reads for it), or at
// one in ten a text that is not JSON.
struct RandomFailure
{
    int code;
    const char *parameters;
};
constexpr RandomFailure kRandomFailures[] = {
    {code::kInvalidArgument, "{}"},
    {code::kAccountInvalid, "{}"},
    {code::kRequestInvalid, "{}"},
    {code::kInvalidParameter, "{}"},
    {code::kConnectFailed, "{}"},
    {code::kTokenNotExist, "{}"},
    {code::kPinVerificationFailed, R"({"remainingRetries": 2})"},
    {code::kStoreFailed, "{}"},
    {code::kUnsupportedAction, "{}"},
    {code::kBlockedTemporary, R"({"waitTimeInMillis": 30000})"},
    {code::kBlocked, "{}"},
    {code::kJsonInvalid, "{}"},
    {code::kExceptionCaught, "{}"},
    {code::kUnknownExceptionCaught, "{}"},
};
constexpr const char *kMalformedAnswer = R"({"success": true, "error": {"errorCo)";

// An answer decided by a scenario rule instead of the engine.
struct Injected
{
    // The complete answer text, handed to the caller as it stands. It comes from a rule's "raw"
    // text without any check, so it need not be JSON.
    std::string text;
};

json errorAnswer(int errorCode, const std::string &message, const json &parameters = json::object())
{
    return json{{"success", false},
                {"error", {{"errorCode", errorCode}, {"errorMessage", message}, {"parameters", parameters}}}};
}

json okAnswer()
{
    return json{{"success", true}};
}

std::string lower(std::string text)
{
    // std::tolower is undefined for negative values other than EOF, hence the parameter of type
    // unsigned char.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// ---- masking for the journal --------------------------------------------------------------------

// The journal keeps what the client itself would log: the calls, their order and outcome, and the shape of
// their arguments. Of a data field it keeps the kind, the name and the flags that describe it; every text
// it carries (what the user typed or the service sent, its label and tooltip, a PIN, PUK or password)
// becomes "***" (an empty value stays ""), an upload keeps its content type and length. Proxy
// credentials and the user information of every web address are masked as well.

constexpr const char *kMasked = "***";

std::string summarizeLong(const std::string &value)
{
    return "[" + std::to_string(value.size()) + " characters]";
}

// "***" for anything but null and the empty text, which show that nothing was given.
json masked(const json &value)
{
    if (value.is_null() || (value.is_string() && value.get_ref<const json::string_t &>().empty()))
        return value;
    return kMasked;
}

// The end of the authority part of a web address that starts at `from`: the first character that no
// host, port or user information may hold.
std::size_t authorityEnd(const std::string &text, std::size_t from)
{
    for (std::size_t i = from; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c <= ' ' || c == 0x7f ||
            std::string_view("/?#\\\"<>^`{|}").find(static_cast<char>(c)) != std::string_view::npos)
            return i;
    }
    return text.size();
}

// The text with the user information ("user:password@") of each web address in it replaced by "***".
std::string maskUrlCredentials(std::string text)
{
    for (std::size_t scheme = text.find("://"); scheme != std::string::npos;
         scheme = text.find("://", scheme + 3)) {
        const std::size_t start = scheme + 3;
        const std::size_t end = authorityEnd(text, start);
        const std::size_t at = std::string_view(text).substr(start, end - start).rfind('@');
        if (at != std::string_view::npos)
            text.replace(start, at, kMasked);
    }
    return text;
}

// The value with maskUrlCredentials applied to every text in it, keys included. Values come from
// readJson, so the recursion is at most kMaxJsonDepth deep.
json maskUrlCredentialsIn(const json &value)
{
    if (value.is_string())
        return maskUrlCredentials(value.get<std::string>());
    if (value.is_array()) {
        json out = json::array();
        for (const auto &item : value)
            out.push_back(maskUrlCredentialsIn(item));
        return out;
    }
    if (value.is_object()) {
        json out = json::object();
        for (auto it = value.begin(); it != value.end(); ++it)
            out[maskUrlCredentials(it.key())] = maskUrlCredentialsIn(it.value());
        return out;
    }
    return value;
}

json maskUpload(const json &value)
{
    if (!value.is_string() || value.get_ref<const json::string_t &>().empty())
        return masked(value);
    const json upload = readJson(value.get<std::string>());
    if (!upload.is_object() || !upload.contains("value") || !upload["value"].is_string())
        return kMasked;
    json summary = json::object();
    if (upload.contains("contentType") && upload["contentType"].is_string())
        summary["contentType"] = upload["contentType"];
    summary["value"] = summarizeLong(upload["value"].get<std::string>());
    return summary.dump();
}

json maskField(const json &item)
{
    if (!item.is_object())
        return masked(item);
    const bool upload = item.contains("type") && item["type"] == "upload";
    json out = json::object();
    for (auto it = item.begin(); it != item.end(); ++it) {
        const std::string &key = it.key();
        const json &value = it.value();
        const bool describes = ((key == "type" || key == "name") && value.is_string()) ||
                               ((key == "readOnly" || key == "optional") && value.is_boolean()) ||
                               (key == "maxLength" && value.is_number());
        if (describes)
            out[key] = value;
        else if (upload && key == "value")
            out[key] = maskUpload(value);
        else
            out[key] = masked(value);
    }
    return out;
}

json maskFieldList(const json &items)
{
    if (!items.is_array())
        return masked(items);
    json out = json::array();
    for (const auto &item : items)
        out.push_back(maskField(item));
    return out;
}

// A proxy "user:password@address:port" shows as "***@address:port", as the client logs it; the password
// may hold "@" itself, so the credentials end at the last one.
json maskClientInformation(json info)
{
    if (info.is_object() && info.contains("proxy") && info["proxy"].is_string()) {
        const std::string proxy = info["proxy"].get<std::string>();
        const auto at = proxy.rfind('@');
        if (at != std::string::npos)
            info["proxy"] = kMasked + proxy.substr(at);
    }
    return info;
}

// ---- reading arguments ----------------------------------------------------------------------------

json parseArgument(const char *text, const std::string &what)
{
    // Callers run this after the journal arguments are noted and maybeInject has had its turn, so
    // even a malformed argument is recorded and can still get an injected answer. A null pointer
    // and JSON of another kind give kInvalidArgument; text that does not parse gives kJsonInvalid.
    if (!text)
        throw EngineError(code::kInvalidArgument, "The " + what + " is missing");
    json parsed = readJson(text);
    if (parsed.is_discarded())
        throw EngineError(code::kJsonInvalid, "The " + what + " is not JSON");
    if (!parsed.is_object())
        throw EngineError(code::kInvalidArgument, "The " + what + " must be a JSON object");
    return parsed;
}

// The argument as the journal shows it: the JSON itself, null when missing, or a note when it is no JSON.
struct JournalArgument
{
    json value;
    // False for a null pointer, for text that is no JSON and for JSON of another kind. Callers
    // then put the value under a fixed key, because the journal's arguments must remain an object.
    bool isObject = false;
};

// The lenient counterpart of parseArgument: it describes bad input instead of throwing, because it
// runs before the scenario rules. The same text is parsed again by parseArgument when the call
// goes on.
JournalArgument journalArgument(const char *text)
{
    if (!text)
        return {json(nullptr), false};
    json parsed = readJson(text);
    if (parsed.is_discarded())
        return {json{{"invalidJson", true}, {"length", std::string_view(text).size()}}, false};
    // The kind must be read before the move below, which leaves parsed empty.
    const bool object = parsed.is_object();
    return {std::move(parsed), object};
}

const json &member(const json &object, const char *key, json::value_t type, const std::string &what)
{
    // The JSON library stores a parsed 5 as unsigned and -5 as signed, so a demand for an integer
    // has to accept both types. The returned reference points into object, which must therefore
    // outlive it; callers keep the parsed arguments in a local variable for that reason.
    const auto it = object.find(key);
    const bool ok =
        it != object.end() &&
        (it->type() == type || (type == json::value_t::number_integer && it->is_number_unsigned()));
    if (!ok)
        throw EngineError(code::kInvalidArgument, what + ": \"" + key + "\" is missing or of the wrong type");
    return *it;
}

int tokenTypeOf(const json &object, const std::string &what)
{
    const json &type = member(object, "tokenType", json::value_t::number_integer, what);
    // The range is tested on 64 bits before the value is narrowed to int: 10000002 passes, while
    // 4000000000 is refused instead of being cut to some other number.
    if (!type.is_number_integer() || type.get<std::int64_t>() < 0 || type.get<std::int64_t>() > 99999999)
        throw EngineError(code::kInvalidArgument, what + ": \"tokenType\" is not a token type");
    return type.get<int>();
}

// Turns the text given to initRequest into the request object. A broken escape, bad Base64 and
// content that is not a JSON object all end in nullopt, so the caller can journal null and report
// one error for all of them.
std::optional<json> decodeRequestParameter(std::string text)
{
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
        text.pop_back();
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())))
        text.erase(0, 1);
    // Accept a whole request link as well as the value of its "p" parameter.
    for (const char *marker : {"?p=", "&p="}) {
        // Cuts the value out of a link: "?p=abc&x=1#top" leaves "abc". The cut comes before the
        // escapes are undone, so an escaped '&' inside the value does not end it early. Text
        // without a marker is used whole.
        const auto pos = text.find(marker);
        if (pos != std::string::npos) {
            text = text.substr(pos + 3);
            text = text.substr(0, text.find_first_of("&#"));
            break;
        }
    }
    const auto unescaped = percentDecode(text);
    if (!unescaped)
        return std::nullopt;
    const auto bytes = base64Decode(*unescaped);
    if (!bytes)
        return std::nullopt;
    json parsed = readJson(*bytes);
    if (parsed.is_discarded() || !parsed.is_object())
        return std::nullopt;
    return parsed;
}

// Reduces an address to its lower-case host by removing, in turn, scheme, path, user part and
// port: "user@Host:8443/x" gives "host". The path goes before the '@' is searched, so an '@' in
// the path cannot be mistaken for the end of a user part.
std::string hostOf(std::string address)
{
    if (const auto scheme = address.find("://"); scheme != std::string::npos)
        address = address.substr(scheme + 3);
    address = address.substr(0, address.find_first_of("/?#"));
    if (const auto at = address.rfind('@'); at != std::string::npos)
        address = address.substr(at + 1);
    // A bracketed IPv6 host contains colons itself, so it is cut at the bracket: "[::1]:443" gives
    // "[::1]". Without a closing bracket, npos + 1 wraps to 0 and the host comes out empty, which
    // initRequest refuses.
    if (!address.empty() && address[0] == '[')
        return lower(address.substr(0, address.find(']') + 1));
    return lower(address.substr(0, address.find(':')));
}

// Returns the first field of that name whose value is text. A field that is absent gives nullopt
// and an empty entry gives "", and callers rely on the difference: they fall back to a password
// field by position just for nullopt.
std::optional<std::string> inputValue(const json &fields, std::string_view name)
{
    for (const auto &field : fields)
        if (field.is_object() && field.contains("name") && field["name"].is_string() &&
            field["name"].get<std::string>() == name && field.contains("value") && field["value"].is_string())
            return field["value"].get<std::string>();
    return std::nullopt;
}

// Lists the password entries in field order. A password field without a text value still adds "",
// so the positions stay in step with the fields; callOperation tells the old secret from the new
// one by position when the names do not match.
std::vector<std::string> passwordValues(const json &fields)
{
    std::vector<std::string> out;
    for (const auto &field : fields)
        if (field.is_object() && field.value("type", std::string()) == "_password_")
            out.push_back(field.contains("value") && field["value"].is_string()
                              ? field["value"].get<std::string>()
                              : "");
    return out;
}

json passwordField(const std::string &name, const std::string &label)
{
    return json{
        {"type", "_password_"}, {"name", name}, {"label", label}, {"readOnly", false}, {"optional", false}};
}

// The fields a user fills in to use or create a key of this type. processRequest looks the entries
// up again by name, "username" and "password" for an account, so those names must stay the same in
// both places. A type without a guard gets an empty list.
json secretFields(int type)
{
    if (type == kUserPassword)
        return json::array({json{{"type", "_text_"},
                                 {"name", "username"},
                                 {"label", "User name"},
                                 {"readOnly", false},
                                 {"optional", false}},
                            passwordField("password", "Password")});
    switch (guardOf(type)) {
    case Guard::None:
        return json::array();
    case Guard::Password:
        return json::array({passwordField("password", "Password")});
    default:
        return json::array({passwordField("pin", "PIN")});
    }
}

// ---- data field checks -----------------------------------------------------------------

bool isDefective(const json &item)
{
    // An item counts as defective when its type is unknown or when it lacks a member its type
    // demands. checkUserInput relies on this test: once it has returned false, "type" is known to
    // be a string and can be read without another check.
    static const std::vector<std::string> known = {
        "_spacing_", "_fixedtext_", "_header_", "_hidden_", "_date_", "_text_", "_password_",
        "_numeric_", "_textarea_",  "_image_",  "_link_",   "_meta_", "upload"};
    if (!item.is_object() || !item.contains("type") || !item["type"].is_string())
        return true;
    const std::string type = item["type"].get<std::string>();
    // A member that is present but null counts as missing too.
    auto missing = [&](const char *key) {
        return !item.contains(key) || item[key].is_null();
    };
    if (std::find(known.begin(), known.end(), type) == known.end())
        return true;
    if (type == "_fixedtext_" || type == "_header_" || type == "upload")
        return missing("label");
    if (type == "_hidden_")
        return missing("value");
    if (type == "_meta_")
        return missing("name") || missing("value") || missing("readOnly");
    return false;
}

// The kinds whose value the user types. checkUserInput applies the mandatory, length, date and
// pattern checks to them unless they are read-only; "upload" is left out because it has checks of
// its own.
bool isEntryKind(const std::string &type)
{
    return type == "_text_" || type == "_password_" || type == "_numeric_" || type == "_textarea_" ||
           type == "_date_";
}

// Throws 611019 unless the entry matches its pattern. A pattern the engine cannot compile does not block
// the user; a match that reaches a limit (a very long value, endless backtracking) counts as not
// matching, as in the client.
void checkPattern(const std::string &value, const std::string &pattern, const std::string &where,
                  const json &label)
{
    if (pattern.empty())
        return;
    switch (matchPattern(value, pattern)) {
    case PatternMatch::Match:
    case PatternMatch::InvalidPattern:
        return;
    case PatternMatch::NoMatch:
        throw EngineError(code::kInvalidParameter, where + ": does not match its validationPattern",
                          json{{"field", label}});
    case PatternMatch::LimitReached:
        throw EngineError(code::kInvalidParameter,
                          where + ": could not be checked against its validationPattern within the limits "
                                  "(too long, or too costly to match)",
                          json{{"field", label}});
    }
}

// Checks the user's answer against the fields the request sent; returns the entered values by name.
std::map<std::string, std::string> checkUserInput(const json &sent, const json &got,
                                                  const std::string &secretName)
{
    // Fields are matched by position, not by name, so the counts must agree before the loop may
    // index both lists with the same i.
    if (got.size() != sent.size())
        throw EngineError(code::kInvalidParameter, "userInput has " + std::to_string(got.size()) +
                                                       " fields, the request sent " +
                                                       std::to_string(sent.size()));
    std::map<std::string, std::string> values;
    for (std::size_t i = 0; i < sent.size(); ++i) {
        const json &s = sent[i];
        const json &g = got[i];
        const std::string where = "userInput field " + std::to_string(i + 1);
        if (isDefective(s)) {
            // The comparison goes through nlohmann::json, which sorts an object's members, so an
            // item that comes back with its members in another order still counts as unchanged.
            if (nlohmann::json(s) != nlohmann::json(g))
                throw EngineError(code::kInvalidParameter,
                                  where + ": a defective item must come back unchanged",
                                  json{{"field", i + 1}});
            continue;
        }
        if (!g.is_object() || g.value("type", std::string()) != s["type"].get<std::string>())
            throw EngineError(code::kInvalidParameter, where + ": its type differs from the request's",
                              json{{"field", i + 1}});
        const std::string type = s["type"].get<std::string>();
        const std::string name =
            s.contains("name") && s["name"].is_string() ? s["name"].get<std::string>() : "";
        // Error parameters name the field where possible, else give its position counted from 1,
        // as in the message text.
        const json label = name.empty() ? json(i + 1) : json(name);
        if (g.contains("value") && !g["value"].is_string() && !g["value"].is_null())
            throw EngineError(code::kInvalidParameter, where + ": \"value\" must be text",
                              json{{"field", label}});
        const std::string value =
            g.contains("value") && g["value"].is_string() ? g["value"].get<std::string>() : "";
        // A flag that is absent or not a boolean counts as true. A field definition must therefore
        // say false outright to be editable, and again to be mandatory.
        const bool readOnly =
            !s.contains("readOnly") || !s["readOnly"].is_boolean() || s["readOnly"].get<bool>();
        const bool optional =
            !s.contains("optional") || !s["optional"].is_boolean() || s["optional"].get<bool>();
        const bool fixedValue = type == "_hidden_" || type == "_meta_" || type == "_image_" ||
                                type == "_link_" || (isEntryKind(type) && readOnly);
        // These values are not the user's to change, so a text that was sent must come back
        // identical. A value missing from the answer counts as empty and thus fails against a text
        // that was not empty.
        if (fixedValue) {
            if (s.contains("value") && s["value"].is_string() && value != s["value"].get<std::string>())
                throw EngineError(code::kInvalidParameter, where + ": a read-only value was changed",
                                  json{{"field", label}});
        } else if (isEntryKind(type)) {
            if (value.empty()) {
                if (!optional)
                    throw EngineError(code::kMissingParameter, where + ": a mandatory entry is empty",
                                      json{{"field", label}});
            } else {
                // A missing maxLength or one of 0 sets no limit. The length is counted in code
                // points, so a letter that takes several bytes in UTF-8 counts once. Dates are
                // exempt, since their text is a number of seconds.
                const auto maxLength = s.value("maxLength", std::int64_t{0});
                if (type != "_date_" && maxLength > 0 &&
                    codePoints(value) > static_cast<std::size_t>(maxLength))
                    throw EngineError(code::kInvalidParameter, where + ": longer than its maxLength",
                                      json{{"field", label}});
                // One leading minus is allowed for times before 1970: "-86400" is tested as
                // "86400". A lone "-" leaves empty text, which isDecimal refuses.
                if (type == "_date_" && !isDecimal(value[0] == '-' ? value.substr(1) : value))
                    throw EngineError(code::kInvalidParameter, where + ": a date must be seconds since 1970",
                                      json{{"field", label}});
                const std::string pattern =
                    s.contains("validationPattern") && s["validationPattern"].is_string()
                        ? s["validationPattern"].get<std::string>()
                        : "";
                checkPattern(value, pattern, where, label);
            }
        } else if (type == "upload") {
            if (value.empty()) {
                if (!optional)
                    throw EngineError(code::kMissingParameter, where + ": a mandatory upload is missing",
                                      json{{"field", label}});
            } else {
                const json upload = readJson(value);
                // The conditions are joined by && and so stop at the first failure; each member is
                // read after its presence and type are known. The content is decoded merely to
                // prove that it is Base64, and the bytes are dropped.
                const bool ok = upload.is_object() && upload.contains("contentType") &&
                                upload["contentType"].is_string() && upload.contains("value") &&
                                upload["value"].is_string() &&
                                base64Decode(upload["value"].get<std::string>()).has_value();
                if (!ok)
                    throw EngineError(
                        code::kInvalidParameter,
                        where + ": an upload must be {\"contentType\", \"value\"} with Base64 content",
                        json{{"field", label}});
            }
        }
        // The returned values later fill the placeholders of the result fields, so passwords, the
        // transaction's secret and bulky contents are kept out. processRequest reads the secret
        // from the input directly.
        if (!name.empty() && type != "_password_" && name != secretName && type != "upload" &&
            type != "_image_")
            values[name] = value;
    }
    return values;
}

// ---- one call ---------------------------------------------------------------------------------

class Call
{
public:
    // An object of this class serves one call. It keeps references, so the home, catalog, store
    // and journal arguments must outlive it; callLocked holds them all as locals. The methods use
    // gSession without locking, because callEntryPoint already holds gMutex.
    Call(std::string_view entry, const Home &home, const Catalog &catalog, Store &store, json &journalArgs)
        : _entry(entry), _home(home), _catalog(catalog), _store(store), _args(journalArgs)
    {}

    // The answer's text, and its value when the engine built it (then the journal needs no reading back).
    struct Answer
    {
        std::string text;
        std::optional<json> value;
    };
    Answer run(const char *first, const char *second);
    json dispatch(const char *first, const char *second);

private:
    void log(const std::string &level, const std::string &message);
    void maybeInject(const json &context);
    void maybeFailAtRandom();
    void requireOpen() const;
    const json &requestService() const;
    // The definition of the open request's transaction (nullptr without one).
    const json *openTransaction() const;
    json requestContext() const;
    std::size_t minimumSecretLength(const std::vector<std::string> &serviceIds) const;
    std::vector<std::string> servicesOf(const json &key) const;

    json openApi(bool provisioned, const char *config);
    json initRequest(const char *param, const char *clientInformation);
    json processRequest(const char *instructions);
    json cancelRequest();
    json closeApi();
    json callOperation(const char *operation);
    json getTokenList(const char *filter);
    json getTokenDataFields(const char *operation);
    json getEncodedConfig();
    json getOssLicenses();
    std::string getLog();

    json registeredToken(const std::string &serviceId);

    std::string _entry;
    const Home &_home;
    const Catalog &_catalog;
    Store &_store;
    // Refers to "args" in the journal entry. Methods that take arguments fill it before
    // maybeInject runs, so a call that is injected or fails later is still journaled with what it
    // was given.
    json &_args;
};

void Call::log(const std::string &level, const std::string &message)
{
    // One line goes both to the session log, which getLog returns, and to the log file. The memory
    // part comes first, so a file that cannot be written costs the caller nothing.
    const std::string line = isoTime(nowMillis()) + " " + level + " " + _entry + ": " + message;
    gSession.log.push_back(line);
    while (gSession.log.size() > kSessionLogLines)
        gSession.log.pop_front();
    try {
        _home.appendLog(line);
    } catch (const std::exception &) {
        // The log file is a convenience; the call goes on without it.
    }
}

void Call::maybeInject(const json &context)
{
    for (const auto &rule : _catalog.errorRules()) {
        if (rule["at"].get<std::string>() != _entry)
            continue;
        bool matches = true;
        for (const char *key : {"service", "transaction", "operation", "tokenState"})
            if (rule.contains(key) && (!context.contains(key) || context[key] != rule[key]))
                matches = false;
        if (!matches)
            continue;
        json &counts = _store.state()["injections"];
        const std::string key = rule["_key"].get<std::string>();
        const std::int64_t seen =
            counts.contains(key) && counts[key].is_number_integer() ? counts[key].get<std::int64_t>() : 0;
        counts[key] = seen + 1;
        _store.touchState();
        const std::int64_t skip = rule.value("skip", std::int64_t{0});
        if (seen < skip || (rule.contains("times") && seen >= skip + rule["times"].get<std::int64_t>()))
            continue;
        log("WARNING", "answer injected by the scenario (rule " + key + ")");
        if (rule.contains("raw"))
            throw Injected{rule["raw"].get<std::string>()};
        if (rule.contains("answer"))
            throw Injected{rule["answer"].dump()};
        if (!rule.contains("code"))
            throw Injected{json{{"success", false}}.dump()};
        throw Injected{errorAnswer(rule["code"].get<int>(),
                                   rule.value("message", std::string("Injected error")),
                                   rule.value("parameters", json::object()))
                           .dump()};
    }
    maybeFailAtRandom();
}

// "randomFailureRate": that share of the calls fails, except the two that open the API (so that a
// client gets past them and reaches the calls behind them; a scenario rule can still fail them).
void Call::maybeFailAtRandom()
{
    const double rate = _catalog.policy().value("randomFailureRate", 0.0);
    if (rate <= 0 || _entry == "getUnprovisionedApi" || _entry == "getProvisionedApi")
        return;
    if (std::uniform_real_distribution<double>(0.0, 1.0)(gRandom) >= rate)
        return;
    const std::size_t pick =
        std::uniform_int_distribution<std::size_t>(0, std::size(kRandomFailures) * 10 - 1)(gRandom);
    if (pick >= std::size(kRandomFailures) * 9) {
        log("WARNING", "malformed answer at random");
        throw Injected{kMalformedAnswer};
    }
    const RandomFailure &failure = kRandomFailures[pick % std::size(kRandomFailures)];
    log("WARNING", "error " + std::to_string(failure.code) + " answered at random");
    throw Injected{errorAnswer(failure.code, "Random failure", json::parse(failure.parameters)).dump()};
}

void Call::requireOpen() const
{
    // Methods call this after checking the form of their arguments, so malformed input is reported
    // first even when the API is closed. cancelRequest, closeApi, getEncodedConfig, getLog and
    // getOssLicenses do without it.
    if (!gSession.open)
        throw EngineError(code::kExceptionCaught,
                          "The API is not open: call getUnprovisionedApi or getProvisionedApi first");
}

const json &Call::requestService() const
{
    // Needs an open request, since the optional is dereferenced unchecked. The service can be gone
    // even though initRequest found it, because the scenario may have changed between the calls.
    const json *service = _catalog.service(gSession.request->serviceId);
    if (!service)
        throw EngineError(code::kRequestInvalid, "The request's service is no longer configured");
    return *service;
}

// The variant that does not throw: nullptr stands for no request as well as for a service or
// transaction that is no longer configured. That lets processRequest find the secret's name for
// masking, and cancelRequest work, before or without any error.
const json *Call::openTransaction() const
{
    if (!gSession.request)
        return nullptr;
    const json *service = _catalog.service(gSession.request->serviceId);
    return service ? _catalog.transaction(*service, gSession.request->transactionName) : nullptr;
}

// The facts scenario rules can match on. The object stays empty without an open request; callers
// add "operation" or "tokenState" to it where their arguments carry one.
json Call::requestContext() const
{
    json context = json::object();
    if (gSession.request) {
        context["service"] = gSession.request->serviceId;
        context["transaction"] = gSession.request->transactionName;
    }
    return context;
}

// Takes the largest of the policy's minimum and those of the given services, so a key registered
// at several of them satisfies the strictest: policy 4 with services asking 6 and 8 gives 8.
// Services that are not in the catalog are passed over, and a negative policy value counts as 0.
std::size_t Call::minimumSecretLength(const std::vector<std::string> &serviceIds) const
{
    auto minimum = static_cast<std::size_t>(std::max<std::int64_t>(_catalog.policyInt("minPinLength"), 0));
    for (const auto &id : serviceIds) {
        const json *service = _catalog.service(id);
        if (!service)
            continue;
        const auto &custom = (*service)["customization"];
        const std::string text = custom.value("passwordMinimumLength", std::string());
        // The customization holds the number as text. Requiring digits, and at most five of them,
        // keeps std::stoul from throwing; any other text leaves the minimum as it was.
        if (isDecimal(text) && text.size() < 6)
            minimum = std::max(minimum, static_cast<std::size_t>(std::stoul(text)));
    }
    return minimum;
}

std::vector<std::string> Call::servicesOf(const json &key) const
{
    std::vector<std::string> out;
    for (const auto &registration : key.value("registrations", json::array()))
        out.push_back(registration.value("service", std::string()));
    return out;
}

Call::Answer Call::run(const char *first, const char *second)
{
    // getLog yields plain lines, so there is no JSON value to hand on. For the other entry points
    // the value travels with the text, and callLocked reads success and error code from it.
    if (_entry == "getLog")
        return Answer{getLog(), std::nullopt};
    json value = dispatch(first, second);
    std::string text = value.dump();
    return Answer{std::move(text), std::move(value)};
}

json Call::dispatch(const char *first, const char *second)
{
    if (_entry == "getUnprovisionedApi")
        return openApi(false, nullptr);
    if (_entry == "getProvisionedApi")
        return openApi(true, first);
    if (_entry == "initRequest")
        return initRequest(first, second);
    if (_entry == "processRequest")
        return processRequest(first);
    if (_entry == "cancelRequest")
        return cancelRequest();
    if (_entry == "closeApi")
        return closeApi();
    if (_entry == "callOperation")
        return callOperation(first);
    if (_entry == "getTokenList")
        return getTokenList(first);
    if (_entry == "getTokenDataFields")
        return getTokenDataFields(first);
    if (_entry == "getEncodedConfig")
        return getEncodedConfig();
    if (_entry == "getOssLicenses")
        return getOssLicenses();
    throw EngineError(code::kInvalidArgument, "Unknown entry point " + _entry);
}

// Serves both ways of opening the API; a null config is normal for the unprovisioned one. The
// session is replaced at the very end, so an attempt that is refused leaves the previous session
// and its request as they were.
json Call::openApi(bool provisionedApi, const char *config)
{
    // Of the configuration (mostly pictures) only its form and the names in its "server" object matter here.
    json parsed;
    // Stays empty when there is no "server" object, which differs from an object without names:
    // the journal then shows no "services" at all instead of an empty list.
    std::optional<std::vector<std::string>> serverNames;
    if (provisionedApi && !config)
        _args["config"] = nullptr;
    if (config) {
        const std::string_view text(config);
        parsed = readJson(text);
        if (parsed.is_object()) {
            const auto server = parsed.find("server");
            if (server != parsed.end() && server->is_object()) {
                serverNames.emplace();
                for (auto entry = server->begin(); entry != server->end(); ++entry)
                    serverNames->push_back(entry.key());
            }
        }
        // The journal gets the length and the service names in place of the configuration itself,
        // which would swell every entry with pictures.
        json summary{{"length", text.size()}};
        if (parsed.is_discarded())
            summary["invalidJson"] = true;
        else if (serverNames)
            summary["services"] = *serverNames;
        _args["config"] = summary;
    }
    maybeInject(json::object());
    if (provisionedApi && !config)
        throw EngineError(code::kInvalidArgument, "The encoded configuration is missing");
    std::size_t provisioned = 0;
    if (config) {
        if (parsed.is_discarded())
            throw EngineError(code::kJsonInvalid, "The encoded configuration is not JSON");
        if (!parsed.is_object())
            throw EngineError(code::kInvalidArgument, "The encoded configuration must be a JSON object");
        if (serverNames) {
            json &list = _store.state()["provisioned"];
            for (const std::string &id : *serverNames) {
                // Names the catalog does not know are ignored, not refused. Known ones are counted
                // even when they are listed already, but are added just once: three names of which
                // two are known log "2 service(s)", however often the same configuration is
                // loaded.
                if (!_catalog.service(id))
                    continue;
                ++provisioned;
                if (std::find(list.begin(), list.end(), json(id)) == list.end()) {
                    list.push_back(id);
                    _store.touchState();
                }
            }
        }
    }
    // The log is cleared before the new line is written, so the session log begins with the
    // opening itself.
    gSession.open = true;
    gSession.request.reset();
    gSession.log.clear();
    log("INFO", config ? "API opened, provisioned for " + std::to_string(provisioned) + " service(s)"
                       : "API opened, not provisioned");
    return okAnswer();
}

// Picks the key a transaction means when it asks for the one registered at the service: of all
// keys with such a registration, the most recently used or registered. initRequest calls it before
// changing anything, so a missing key fails the call without opening a request.
json Call::registeredToken(const std::string &serviceId)
{
    const json *best = nullptr;
    std::int64_t bestTime = -1;
    auto consider = [&](const json &key) {
        for (const auto &registration : key.value("registrations", json::array())) {
            if (registration.value("service", std::string()) != serviceId)
                continue;
            const std::int64_t used = key.contains("lastUsed") && key["lastUsed"].is_number_integer()
                                          ? key["lastUsed"].get<std::int64_t>()
                                          : 0;
            // A key used at 500 but registered here at 900 counts as 900. On a tie the key met
            // first stays, as the comparison is strict; the start value of -1 lets a key without
            // any time take part with 0.
            const std::int64_t time = std::max(used, registration.value("registeredAt", std::int64_t{0}));
            if (time > bestTime) {
                bestTime = time;
                best = &key;
            }
        }
    };
    for (const auto &ref : _store.personalizedKeys())
        consider(*ref.key);
    // Keys on devices that are not inserted are candidates too, so a transaction can demand a key
    // the user still has to insert. The vector has a name because best may point into it until the
    // return statement has copied the id and type.
    const std::vector<Device> removed = _home.loadRemovedDevices();
    for (const auto &device : removed)
        consider(device.key);
    if (!best)
        throw EngineError(code::kTokenNotExist, "No access key is registered at this service");
    return json{{"tokenId", (*best)["tokenId"]}, {"tokenType", (*best)["tokenType"]}};
}

json Call::initRequest(const char *param, const char *clientInformation)
{
    const std::optional<json> request = param ? decodeRequestParameter(param) : std::nullopt;
    const json shownRequest = request ? maskUrlCredentialsIn(*request) : json(nullptr);
    // The parameter encodes the request: one whose base address holds credentials shows by its length only.
    if (!param)
        _args["param"] = nullptr;
    else if (request && shownRequest != *request)
        _args["param"] = summarizeLong(param);
    else
        _args["param"] = param;
    _args["request"] = shownRequest;
    _args["clientInformation"] = maskClientInformation(journalArgument(clientInformation).value);

    const json *service = nullptr;
    if (request && request->contains("s") && (*request)["s"].is_string())
        service = _catalog.service((*request)["s"].get<std::string>());
    const json *transaction = nullptr;
    if (service) {
        if (request->contains("t") && (*request)["t"].is_string())
            transaction = _catalog.transaction(*service, (*request)["t"].get<std::string>());
        else if (request->contains("u") && (*request)["u"].is_string())
            transaction = _catalog.defaultTransaction(*service, (*request)["u"].get<std::string>());
        else if (!(*service)["transactions"].empty())
            transaction = &(*service)["transactions"][0];
    }
    json context = json::object();
    if (service)
        context["service"] = (*service)["id"];
    if (transaction)
        context["transaction"] = (*transaction)["name"];
    maybeInject(context);

    if (!param || !*param)
        throw EngineError(code::kEmptyUri, "The request parameter is empty");
    const json info = parseArgument(clientInformation, "client information");
    requireOpen();
    if (!request)
        throw EngineError(code::kInvalidUri, "The request parameter is not Base64 of a JSON object");
    if (!request->contains("s") || !(*request)["s"].is_string())
        throw EngineError(code::kInvalidUri, "The request parameter names no service (\"s\")");
    if (!service)
        throw EngineError(code::kInvalidUri, "Unknown service " + (*request)["s"].get<std::string>());
    std::string host = (*service)["host"].get<std::string>();
    if (request->contains("r") && (*request)["r"].is_object() && (*request)["r"].contains("b") &&
        (*request)["r"]["b"].is_string())
        host = hostOf((*request)["r"]["b"].get<std::string>());
    if (host.empty())
        throw EngineError(code::kInvalidUri, "The request parameter's server address has no host");
    if (host.size() > 8 && host.compare(host.size() - 8, 8, ".invalid") == 0)
        throw EngineError(code::kConnectFailed, "No connection to " + host);
    if (!transaction)
        throw EngineError(code::kTransactionDataNotFound, "The service has no such transaction");
    std::int64_t created = 0;
    if (request->contains("c") && (*request)["c"].is_number_integer())
        created = (*request)["c"].get<std::int64_t>();
    if (transaction->contains("validForSeconds") && created > 0 &&
        nowMillis() / 1000 - created > (*transaction)["validForSeconds"].get<std::int64_t>())
        throw EngineError(code::kTransactionDetailsFailed, "The request has expired");

    Request opened;
    opened.serviceId = (*service)["id"].get<std::string>();
    opened.transactionName = (*transaction)["name"].get<std::string>();
    opened.useCase = (*transaction)["useCase"].get<std::string>();
    opened.host = host;
    opened.createdSeconds = created;
    opened.dataFields = _catalog.prepareFields((*transaction)["dataFields"],
                                               {{"service", Catalog::displayName(*service)}, {"host", host}});
    json data{{"useCase", opened.useCase}, {"dataFields", opened.dataFields}};
    if (transaction->contains("allowedTokenTypes"))
        data["allowedTokenTypes"] = (*transaction)["allowedTokenTypes"];
    if (transaction->contains("allowedToken")) {
        const json &allowed = (*transaction)["allowedToken"];
        opened.allowedToken = allowed.is_string() ? registeredToken(opened.serviceId) : allowed;
        data["allowedToken"] = opened.allowedToken;
    }
    if (transaction->contains("secretDataFieldName"))
        data["secretDataFieldName"] = (*transaction)["secretDataFieldName"];

    json &provisioned = _store.state()["provisioned"];
    if (std::find(provisioned.begin(), provisioned.end(), json(opened.serviceId)) == provisioned.end()) {
        provisioned.push_back(opened.serviceId);
        _store.touchState();
    }
    log("INFO", "request opened: service " + opened.serviceId + ", transaction " + opened.transactionName +
                    ", use case " + opened.useCase + (info.contains("pushId") ? ", by push" : ""));
    gSession.request = opened;
    return json{{"success", true}, {"senderId", host}, {"transactionData", data}};
}

json Call::processRequest(const char *instructions)
{
    const json *definition = openTransaction();
    const std::string secretName =
        definition ? definition->value("secretDataFieldName", std::string()) : std::string();
    const JournalArgument raw = journalArgument(instructions);
    if (raw.isObject) {
        _args = raw.value;
        if (_args.contains("userInput"))
            _args["userInput"] = maskFieldList(_args["userInput"]);
        if (_args.contains("tokenInput"))
            _args["tokenInput"] = maskFieldList(_args["tokenInput"]);
    } else {
        _args["instructions"] = raw.value;
    }
    maybeInject(requestContext());

    const json args = parseArgument(instructions, "processRequest instructions");
    const json &userInput = member(args, "userInput", json::value_t::array, "processRequest");
    const json &tokenInput = member(args, "tokenInput", json::value_t::array, "processRequest");
    const json &selected = member(args, "selectedToken", json::value_t::object, "processRequest");
    for (const json *list : {&userInput, &tokenInput})
        for (const auto &item : *list)
            if (!item.is_object())
                throw EngineError(code::kInvalidArgument, "processRequest: input fields must be objects");
    const int type = tokenTypeOf(selected, "selectedToken");
    const std::string tokenId = selected.contains("tokenId") && selected["tokenId"].is_string()
                                    ? selected["tokenId"].get<std::string>()
                                    : "";
    requireOpen();
    if (!gSession.request)
        throw EngineError(code::kRequestInvalid, "No request is open");
    Request &request = *gSession.request;
    if (request.processed)
        throw EngineError(code::kRequestInvalid, "The request has been answered already");
    const json &service = requestService();
    const json *transaction = _catalog.transaction(service, request.transactionName);
    if (!transaction)
        throw EngineError(code::kTransactionDataNotFound,
                          "The request's transaction is no longer configured");
    if (transaction->contains("validForSeconds") && request.createdSeconds > 0 &&
        nowMillis() / 1000 - request.createdSeconds > (*transaction)["validForSeconds"].get<std::int64_t>())
        throw EngineError(code::kTransactionExpired, "The transaction has expired");

    std::map<std::string, std::string> values = checkUserInput(request.dataFields, userInput, secretName);
    if (!secretName.empty() && transaction->contains("secret")) {
        const auto given = inputValue(userInput, secretName);
        if (!given || !equalSecrets(*given, (*transaction)["secret"].get<std::string>()))
            throw EngineError(code::kSecretVerificationFailed, "The secret entry was not accepted");
    }
    if (transaction->contains("allowedTokenTypes") && !(*transaction)["allowedTokenTypes"].empty()) {
        const json &allowed = (*transaction)["allowedTokenTypes"];
        if (std::find(allowed.begin(), allowed.end(), json(type)) == allowed.end())
            throw EngineError(code::kInvalidSecurityLevel, "The transaction does not accept this token type",
                              json{{"tokenType", type}});
    }
    if (request.allowedToken.is_object() && (request.allowedToken.value("tokenType", 0) != type ||
                                             request.allowedToken.value("tokenId", tokenId) != tokenId))
        throw EngineError(code::kInvalidSecurityLevel, "The transaction demands another access key");

    const std::string serviceId = request.serviceId;
    std::string accountId = values.count("accountId") ? values["accountId"] : "";
    const bool registration = isRegistrationUseCase(request.useCase);
    std::string resultId = tokenId;

    if (type == kUserPassword) {
        const std::string user = inputValue(tokenInput, "username").value_or("");
        const std::string password = inputValue(tokenInput, "password").value_or("");
        if (user.empty() || password.empty())
            throw EngineError(code::kMissingParameter, "User name and password are required");
        json &users = _store.accounts(service);
        auto existing =
            std::find_if(users.begin(), users.end(), [&](const json &u) { return u["user"] == user; });
        if (registration) {
            if (existing != users.end())
                throw EngineError(code::kAlreadyRegistered, "The user name is taken at this service");
            if (codePoints(password) < minimumSecretLength({serviceId}))
                throw EngineError(code::kPinLengthInvalid, "The password is too short",
                                  json{{"minLength", minimumSecretLength({serviceId})}});
            users.push_back(
                json{{"user", user}, {"passwordHash", hashSecret(password)}, {"createdAt", nowMillis()}});
            _store.touchState();
            log("INFO", "account created with user name and password at " + serviceId);
        } else {
            if (existing == users.end() ||
                !verifySecret((*existing)["passwordHash"].get<std::string>(), password))
                throw EngineError(code::kPinVerificationFailed, "Wrong user name or password");
        }
        if (accountId.empty())
            accountId = user;
        resultId = std::string(kUserPasswordId);
    } else if (registration && _store.isSlot(type, tokenId)) {
        const json &creatable = _catalog.policy()["creatableTypes"];
        if (std::find(creatable.begin(), creatable.end(), json(type)) == creatable.end())
            throw EngineError(code::kTokenTypeNotSupported, "New keys of this type cannot be created");
        std::string secret;
        if (guardOf(type) != Guard::None) {
            const auto given = inputValue(tokenInput, secretFieldName(type));
            const auto passwords = passwordValues(tokenInput);
            secret = given ? *given : (passwords.empty() ? "" : passwords.front());
            if (secret.empty())
                throw EngineError(code::kTmMissingParameter, "The new key's PIN or password is missing");
            const std::size_t minimum = minimumSecretLength({serviceId});
            if (codePoints(secret) < minimum)
                throw EngineError(code::kPinLengthInvalid, "The new PIN or password is too short",
                                  json{{"minLength", minimum}});
        }
        json key = _store.newKey(type, tokenId, secret);
        key["registrations"].push_back(
            json{{"service", serviceId}, {"accountId", accountId}, {"registeredAt", nowMillis()}});
        key["lastUsed"] = nowMillis();
        _store.state()["keys"].push_back(key);
        _store.consumeSlot(type);
        log("INFO", "new key created: " + typeName(type) + " " + tokenId + ", registered at " + serviceId);
    } else {
        KeyRef ref = _store.findById(tokenId);
        if (!ref)
            throw EngineError(code::kTokenNotExist, "The access key does not exist (or is not inserted)");
        if ((*ref.key)["tokenType"].get<int>() != type)
            throw EngineError(code::kTokenInvalid, "The access key has another type");
        json &key = *ref.key;
        const auto services = servicesOf(key);
        const bool registered = std::find(services.begin(), services.end(), serviceId) != services.end();
        if (!registration && !registered && !isCardType(type))
            throw EngineError(code::kAccountInvalid, "The access key is not registered at this service");
        const auto given = inputValue(tokenInput, secretFieldName(type));
        const auto passwords = passwordValues(tokenInput);
        _store.checkSecret(ref, given ? *given : (passwords.empty() ? "" : passwords.front()));
        if (registration) {
            if (registered)
                throw EngineError(code::kAlreadyRegistered,
                                  "The access key is registered at this service already");
            key["registrations"].push_back(
                json{{"service", serviceId}, {"accountId", accountId}, {"registeredAt", nowMillis()}});
            log("INFO", "key " + tokenId + " registered at " + serviceId);
        } else if (accountId.empty()) {
            for (const auto &entry : key["registrations"])
                if (entry.value("service", std::string()) == serviceId)
                    accountId = entry.value("accountId", std::string());
        }
        key["lastUsed"] = nowMillis();
        _store.touch(ref);
    }

    request.processed = true;
    std::map<std::string, std::string> placeholders = values;
    placeholders["accountId"] = accountId;
    placeholders["service"] = Catalog::displayName(service);
    placeholders["host"] = request.host;
    placeholders["tokenId"] = resultId;
    placeholders["tokenType"] = typeName(type);
    json data{{"useCase", request.useCase},
              {"dataFields",
               _catalog.prepareFields(transaction->value("resultDataFields", json::array()), placeholders)},
              {"allowedToken", {{"tokenId", resultId}, {"tokenType", type}}}};
    log("INFO", "request answered: " + request.useCase + " with " + typeName(type) + " " + resultId);
    return json{{"success", true}, {"senderId", request.host}, {"transactionData", data}};
}

// Succeeds with or without an open request. With retryAfterCancel the answer holds both "success":
// true and an error object, which tells the caller that the request may be tried again. An
// answered request is dropped too, but is logged as nothing to cancel.
json Call::cancelRequest()
{
    maybeInject(requestContext());
    json answer = okAnswer();
    if (gSession.request && !gSession.request->processed) {
        const json *t = openTransaction();
        if (t && t->value("retryAfterCancel", false))
            answer["error"] = {{"errorCode", code::kCancelledByUser},
                               {"errorMessage", "Cancelled by the user; the request may be tried again"},
                               {"parameters", {{"remainingRetries", true}}}};
        log("INFO", "request cancelled: service " + gSession.request->serviceId + ", transaction " +
                        gSession.request->transactionName);
    } else {
        log("INFO", "nothing to cancel");
    }
    gSession.request.reset();
    return answer;
}

json Call::closeApi()
{
    // The context is built while the request still exists, so a rule can match on its service or
    // transaction.
    maybeInject(requestContext());
    gSession.open = false;
    gSession.request.reset();
    log("INFO", "API closed");
    return okAnswer();
}

json Call::callOperation(const char *operation)
{
    const JournalArgument raw = journalArgument(operation);
    if (raw.isObject) {
        _args = raw.value;
        if (_args.contains("dataFields"))
            _args["dataFields"] = maskFieldList(_args["dataFields"]);
    } else {
        _args["operation"] = raw.value;
    }
    json context = requestContext();
    if (raw.isObject && raw.value.contains("operation"))
        context["operation"] = raw.value["operation"];
    maybeInject(context);

    const json args = parseArgument(operation, "operation");
    const std::string name =
        member(args, "operation", json::value_t::string, "callOperation").get<std::string>();
    const int type = tokenTypeOf(args, "callOperation");
    const std::string tokenId =
        member(args, "tokenId", json::value_t::string, "callOperation").get<std::string>();
    requireOpen();
    if (name != "TO_CHANGEPIN" && name != "TO_RESETPIN" && name != "TO_DELETETOKEN")
        throw EngineError(code::kUnsupportedAction, "Unsupported operation " + name);

    if (name == "TO_DELETETOKEN") {
        if (type == kUserPassword || isUsbType(type) || isCardType(type))
            throw EngineError(code::kUnsupportedAction, "Keys of this type cannot be deleted");
        KeyRef ref = _store.find(type, tokenId);
        if (!ref || ref.device)
            throw EngineError(code::kTokenNotExist, "The access key does not exist");
        json &keys = _store.state()["keys"];
        keys.erase(
            std::remove_if(keys.begin(), keys.end(), [&](const json &k) { return k["tokenId"] == tokenId; }),
            keys.end());
        _store.touchState();
        log("INFO", "key deleted: " + typeName(type) + " " + tokenId);
        return okAnswer();
    }

    const json &fields = member(args, "dataFields", json::value_t::array, "callOperation");
    for (const auto &item : fields)
        if (!item.is_object())
            throw EngineError(code::kInvalidArgument, "callOperation: data fields must be objects");
    KeyRef ref = _store.find(type, tokenId);
    if (!ref)
        throw EngineError(code::kTokenNotExist, "The access key does not exist (or is not inserted)");
    const auto passwords = passwordValues(fields);
    auto field = [&](const char *fieldName, std::size_t position) -> std::string {
        if (const auto value = inputValue(fields, fieldName))
            return *value;
        return position < passwords.size() ? passwords[position] : "";
    };
    const std::size_t minimum = minimumSecretLength(servicesOf(*ref.key));

    if (name == "TO_CHANGEPIN") {
        if (guardOf(type) == Guard::None || type == kUserPassword)
            throw EngineError(code::kUnsupportedAction, "This key has no PIN or password");
        const bool password = type == 10000002;
        const std::string oldSecret = field(password ? "oldPassword" : "oldPin", 0);
        const std::string newSecret = field(password ? "newPassword" : "newPin", 1);
        if (oldSecret.empty() || newSecret.empty())
            throw EngineError(code::kTmMissingParameter, "The old and the new PIN are required");
        if (codePoints(newSecret) < minimum)
            throw EngineError(code::kPinLengthInvalid, "The new PIN or password is too short",
                              json{{"minLength", minimum}});
        _store.checkSecret(ref, oldSecret);
        (*ref.key)["secretHash"] = hashSecret(newSecret);
        _store.resetCounters(ref);
        log("INFO", "PIN changed: " + typeName(type) + " " + tokenId);
        return okAnswer();
    }

    // TO_RESETPIN
    if (!isUsbType(type))
        throw EngineError(code::kUnsupportedAction, "Only a USB key's PIN can be reset with its PUK");
    const std::string newPin = field("newPin", 0);
    const std::string puk = field("puk", 1);
    if (newPin.empty() || puk.empty())
        throw EngineError(code::kTmMissingParameter, "The new PIN and the PUK are required");
    if (codePoints(newPin) < minimum)
        throw EngineError(code::kPinLengthInvalid, "The new PIN is too short", json{{"minLength", minimum}});
    _store.checkPuk(ref, puk);
    (*ref.key)["secretHash"] = hashSecret(newPin);
    _store.resetCounters(ref);
    log("INFO", "PIN reset with the PUK: " + typeName(type) + " " + tokenId);
    return okAnswer();
}

json Call::getTokenList(const char *filter)
{
    const JournalArgument raw = journalArgument(filter);
    _args = raw.isObject ? raw.value : json{{"filter", raw.value}};
    json context = requestContext();
    if (raw.isObject && raw.value.contains("tokenState"))
        context["tokenState"] = raw.value["tokenState"];
    maybeInject(context);

    const json args = parseArgument(filter, "token list filter");
    const json &stateValue = member(args, "tokenState", json::value_t::number_integer, "getTokenList");
    const std::int64_t tokenState = stateValue.get<std::int64_t>();
    // State 0 asks for existing keys, 1 for slots in which a key can be created, and 2 for both.
    if (tokenState < 0 || tokenState > 2)
        throw EngineError(code::kInvalidArgument, "getTokenList: \"tokenState\" must be 0, 1 or 2");
    std::vector<int> types;
    if (args.contains("tokenTypes")) {
        if (!args["tokenTypes"].is_array())
            throw EngineError(code::kInvalidArgument,
                              "getTokenList: \"tokenTypes\" must be a list of numbers");
        for (const auto &t : args["tokenTypes"]) {
            if (!t.is_number_integer())
                throw EngineError(code::kInvalidArgument,
                                  "getTokenList: \"tokenTypes\" must be a list of numbers");
            types.push_back(t.get<int>());
        }
    }
    if (args.contains("serverId") && !args["serverId"].is_string())
        throw EngineError(code::kInvalidArgument, "getTokenList: \"serverId\" must be text");
    requireOpen();
    // An absent or empty type list lets every type through.
    auto wanted = [&](int type) {
        return types.empty() || std::find(types.begin(), types.end(), type) != types.end();
    };

    json list = json::array();
    if (tokenState == 0 || tokenState == 2) {
        // Signing in with user name and password has no stored key, so a fixed entry stands for
        // it, ahead of the real keys.
        if (wanted(kUserPassword))
            list.push_back(json{{"tokenType", kUserPassword},
                                {"tokenId", std::string(kUserPasswordId)},
                                {"tokenState", 0},
                                {"comInterfaceType", 0}});
        for (const auto &ref : _store.personalizedKeys())
            if (wanted((*ref.key)["tokenType"].get<int>()))
                list.push_back(tokenInfo(*ref.key, 0));
    }
    if (tokenState == 1 || tokenState == 2) {
        // A slot has no key object, so a small one with type and slot id is made up for tokenInfo.
        // The slot's id is what processRequest later recognises with isSlot during a registration.
        for (const auto &t : _catalog.policy()["creatableTypes"]) {
            const int type = t.get<int>();
            if (wanted(type))
                list.push_back(tokenInfo(json{{"tokenType", type}, {"tokenId", _store.slotId(type)}}, 1));
        }
    }
    log("DEBUG",
        "token list (state " + std::to_string(tokenState) + "): " + std::to_string(list.size()) + " key(s)");
    return json{{"success", true}, {"tokenList", list}};
}

// Tells the caller which fields to show before processRequest or callOperation. It checks that the
// key exists and that the operation suits its type, but changes nothing; the entries themselves
// are checked by those two methods.
json Call::getTokenDataFields(const char *operation)
{
    const JournalArgument raw = journalArgument(operation);
    _args = raw.isObject ? raw.value : json{{"operation", raw.value}};
    json context = requestContext();
    if (raw.isObject && raw.value.contains("operation"))
        context["operation"] = raw.value["operation"];
    maybeInject(context);

    const json args = parseArgument(operation, "operation");
    const std::string name =
        member(args, "operation", json::value_t::string, "getTokenDataFields").get<std::string>();
    const int type = tokenTypeOf(args, "getTokenDataFields");
    const std::string tokenId =
        member(args, "tokenId", json::value_t::string, "getTokenDataFields").get<std::string>();
    requireOpen();

    json fields;
    if (name == "TO_PREPAREUSAGE") {
        // An account and a free slot have no stored key to look for, so their fields follow from
        // the type alone.
        if (type == kUserPassword || _store.isSlot(type, tokenId)) {
            fields = secretFields(type);
        } else {
            KeyRef ref = _store.findById(tokenId);
            if (!ref)
                throw EngineError(code::kTokenNotExist, "The access key does not exist (or is not inserted)");
            if ((*ref.key)["tokenType"].get<int>() != type)
                throw EngineError(code::kTokenInvalid, "The access key has another type");
            fields = secretFields(type);
        }
    } else if (name == "TO_CHANGEPIN" || name == "TO_RESETPIN") {
        KeyRef ref = _store.find(type, tokenId);
        if (!ref)
            throw EngineError(code::kTokenNotExist, "The access key does not exist (or is not inserted)");
        if (name == "TO_CHANGEPIN") {
            if (guardOf(type) == Guard::None)
                throw EngineError(code::kUnsupportedAction, "This key has no PIN or password");
            // Old before new: the order matters, because callOperation falls back to the position
            // when it does not find the names.
            fields =
                type == 10000002
                    ? json::array({passwordField("oldPassword", "Old password"),
                                   passwordField("newPassword", "New password")})
                    : json::array({passwordField("oldPin", "Old PIN"), passwordField("newPin", "New PIN")});
        } else {
            if (!isUsbType(type))
                throw EngineError(code::kUnsupportedAction, "Only a USB key's PIN can be reset with its PUK");
            fields = json::array({passwordField("newPin", "New PIN"), passwordField("puk", "PUK")});
        }
    } else {
        throw EngineError(code::kUnsupportedAction, "Unsupported operation " + name);
    }
    log("DEBUG", "data fields for " + name + " of " + typeName(type) + ": " + std::to_string(fields.size()));
    return json{{"success", true}, {"tokenDataFieldList", fields}};
}

json Call::getEncodedConfig()
{
    maybeInject(requestContext());
    // A service is included when the stored state or the scenario lists it. The loop runs over the
    // catalog, so the result follows the catalog's order, holds no service twice and leaves out
    // stored ids that are no longer configured.
    const json &provisioned = _store.state()["provisioned"];
    const json &fromScenario = _catalog.provisioned();
    json servers = json::object();
    for (const auto &service : _catalog.services()) {
        const json &id = service["id"];
        if (std::find(provisioned.begin(), provisioned.end(), id) == provisioned.end() &&
            std::find(fromScenario.begin(), fromScenario.end(), id) == fromScenario.end())
            continue;
        servers[id.get<std::string>()] = _catalog.serverConfig(service);
    }
    return json{{"success", true}, {"data", {{"server", std::move(servers)}}}};
}

std::string Call::getLog()
{
    maybeInject(requestContext());
    // Works after closeApi too, as the lines stay until the API is opened again. Each line ends
    // with a line break, and an empty log gives empty text.
    std::string text;
    for (const auto &line : gSession.log)
        text += line + "\n";
    return text;
}

json Call::getOssLicenses()
{
    maybeInject(requestContext());
    json list = json::array();
    // A licence text that is not embedded leaves "text" empty, so the list stays complete even
    // then.
    auto add = [&](const char *name, const std::string &version, const char *file) {
        const auto text = embeddedFile(file);
        list.push_back(json{{"name", name}, {"version", version}, {"text", text ? std::string(*text) : ""}});
    };
    add("libsodium", SODIUM_VERSION_STRING, "libsodium.txt");
    add("nlohmann/json",
        std::to_string(NLOHMANN_JSON_VERSION_MAJOR) + "." + std::to_string(NLOHMANN_JSON_VERSION_MINOR) +
            "." + std::to_string(NLOHMANN_JSON_VERSION_PATCH),
        "nlohmann_json.txt");
    add("PCRE2", patternLibraryVersion(), "pcre2.txt");
    add("libstdc++ (GCC runtime library)",
        std::to_string(__GNUC__) + "." + std::to_string(__GNUC_MINOR__) + "." +
            std::to_string(__GNUC_PATCHLEVEL__),
        "libstdcxx.txt");
    return json{{"success", true}, {"oss-licenses", list}};
}

// ---- the call frame: lock, catalog, state, journal ------------------------------------------------

// The catalog of this process, read again whenever the scenario's name or content differs from the last
// call's (reading a scenario is cheap; checking and normalizing it on every call is not).
std::shared_ptr<const Catalog> processCatalog()
{
    static std::mutex mutex;
    static std::shared_ptr<const Catalog> cached;
    static std::string cachedKey;
    std::string key = "built-in";
    if (const char *path = std::getenv("TARVOSSA_SIM_SCENARIO"); path && *path)
        key = std::string(path) + '\n' + readFile(path).value_or("\n(unreadable)");
    const std::lock_guard lock(mutex);
    if (!cached || key != cachedKey) {
        cached = key == "built-in" ? Catalog::builtin() : std::make_shared<const Catalog>(Catalog::load());
        cachedKey = std::move(key);
        const json &policy = cached->policy();
        gRandom.seed(policy.contains("randomSeed") ? policy["randomSeed"].get<std::uint64_t>()
                                                   : std::random_device()());
    }
    return cached;
}

// `entered`: when the entry point was entered, before it waited for the process's and the directory's locks.
std::string callLocked(std::string_view entry, const char *first, const char *second,
                       std::chrono::steady_clock::time_point entered)
{
    std::shared_ptr<const Catalog> catalog;
    std::optional<EngineError> catalogError;
    try {
        catalog = processCatalog();
    } catch (const EngineError &e) {
        catalogError = e;
        catalog = Catalog::builtin();
    }
    std::int64_t latency = catalog->latencyFor(entry);
    if (const std::int64_t upTo = catalog->policyInt("randomLatencyMillis"); upTo > 0)
        latency += std::uniform_int_distribution<std::int64_t>(0, upTo)(gRandom);
    if (latency > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(std::min<std::int64_t>(latency, 60000)));

    std::optional<Home> home;
    std::optional<HomeLock> fileLock;
    try {
        home.emplace(Home::defaultDir());
        fileLock.emplace(home->dir());
    } catch (const std::exception &e) {
        return errorAnswer(code::kStoreFailed,
                           std::string("The engine's state directory cannot be used: ") + e.what())
            .dump();
    }
    json journal{{"monotonicMicros", monotonicMicros()},
                 {"pid", static_cast<long>(::getpid())},
                 {"call", entry},
                 {"args", json::object()}};
    std::string text;
    std::optional<json> value;
    bool injected = false;
    Store store(*home, *catalog);
    try {
        if (catalogError)
            throw *catalogError;
        Call call(entry, *home, *catalog, store, journal["args"]);
        Call::Answer answer = call.run(first, second);
        text = std::move(answer.text);
        value = std::move(answer.value);
    } catch (const Injected &answer) {
        text = answer.text;
        injected = true;
    } catch (const EngineError &e) {
        text = errorAnswer(e.errorCode(), e.what(), e.parameters()).dump();
    } catch (const std::exception &e) {
        text = errorAnswer(code::kExceptionCaught, std::string("Internal failure: ") + e.what()).dump();
    }
    try {
        store.save();
    } catch (const std::exception &e) {
        text = errorAnswer(code::kStoreFailed,
                           std::string("The engine's state could not be stored: ") + e.what())
                   .dump();
        value.reset();
    }

    if (entry == "getLog" && !injected) {
        journal["success"] = true;
        journal["errorCode"] = nullptr;
    } else {
        const json answer = value ? std::move(*value) : readJson(text);
        const bool object = answer.is_object();
        journal["success"] = object && answer.contains("success") ? answer["success"] : json(nullptr);
        journal["errorCode"] = object && answer.contains("error") && answer["error"].is_object() &&
                                       answer["error"].contains("errorCode")
                                   ? answer["error"]["errorCode"]
                                   : json(nullptr);
    }
    if (injected)
        journal["injected"] = true;
    journal["args"] = maskUrlCredentialsIn(journal["args"]);
    journal["engineMicros"] =
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - entered)
            .count();
    try {
        home->appendJournal(journal);
    } catch (const std::exception &) {
        // The journal is for tests; a full disk must not fail the engine call.
    }
    return text;
}

} // namespace

void prepareProcess() noexcept
{
    // Does the one-time work ahead of the first call. Failures are swallowed because the function
    // is noexcept; a failed libsodium initialisation shows up again in the first call that needs
    // it.
    try {
        ensureSodium();
    } catch (...) {
    }
    try {
        Catalog::builtin();
    } catch (...) {
    }
}

std::string callEntryPoint(std::string_view entryPoint, const char *first, const char *second)
{
    // Taken before the lock, so that the time spent waiting for another call is measured too.
    const auto entered = std::chrono::steady_clock::now();
    try {
        // Held for the whole call, which is what makes the unguarded use of gSession in Call
        // correct; calls of one process therefore run one after another.
        std::lock_guard lock(gMutex);
        return callLocked(entryPoint, first, second, entered);
    } catch (const std::exception &e) {
        // Catches what callLocked does not handle itself, such as an exception while the journal
        // entry is being put together, and answers in the usual error form.
        return errorAnswer(code::kExceptionCaught, std::string("Internal failure: ") + e.what()).dump();
    } catch (...) {
        return errorAnswer(code::kUnknownExceptionCaught, "Unexpected failure").dump();
    }
}

} // namespace tarvossa::sim
