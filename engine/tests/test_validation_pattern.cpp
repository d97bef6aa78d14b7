// processRequest checks entries against their validationPattern within fixed limits: a long value or a
// pattern that backtracks without end gets an answer (accepted, or 611019), never a crash or a hang; a
// pattern the engine cannot compile does not block the user.
#include "engine_test.h"

using namespace enginetest;

namespace {

// Opens a nordbank request whose one entry has the pattern and answers it with the value and the demo
// account.
json answerWith(const Engine &engine, const std::string &pattern, const std::string &value)
{
    const json field{{"type", "_text_"},  {"name", "code"},    {"label", "Code"},
                     {"readOnly", false}, {"optional", false}, {"validationPattern", pattern}};
    useScenario(json{{"transactions", json::array({json{{"service", "nordbank"},
                                                        {"name", "checked"},
                                                        {"useCase", "authenticate"},
                                                        {"dataFields", json::array({field})},
                                                        {"allowedTokenTypes", json::array({10000001})}}})}});
    engine.close();
    engine.open();
    const json init = engine.initRequest(requestLink("nordbank", "", "checked"));
    const json credentials =
        json::array({json{{"type", "_text_"}, {"name", "username"}, {"value", "demo"}},
                     json{{"type", "_password_"}, {"name", "password"}, {"value", "demo1234"}}});
    return engine.call("processRequest",
                       instructions(fill(init["transactionData"]["dataFields"], {{"code", value}}),
                                    credentials, 10000001, "username-password"));
}

} // namespace

ENGINE_TEST(entries_are_checked_against_their_pattern_within_limits)
{
    struct Case
    {
        const char *name;
        std::string pattern;
        std::string value;
        bool accepted;
    };
    const std::vector<Case> cases = {
        {"match", "^[a-z]+$", "abc", true},
        {"no match", "^[a-z]+$", "abc1", false},
        {"found anywhere unless anchored", "[0-9]", "ab1c", true},
        {"case-sensitive", "^[a-z]+$", "abC", false},
        {"dot does not match a line end", "^a.b$", "a\nb", false},
        {"$ only at the very end", "^[a-z]+$", "abc\n", false},
        {"\\u escape", "^\\u00e9t\\u00E9$", "\xC3\xA9t\xC3\xA9", true},
        {"a character beyond 16 bits is one character", "^.$", "\xF0\x9F\x98\x80", true},
        {"30,000 characters", "^[a-z]+$", std::string(30000, 'a'), true},
        // Beyond the longest value the engine matches at all.
        {"100,000 characters", "^[a-z]+$", std::string(100000, 'a'), false},
        {"backtracking without end", "^(a+)+$", std::string(5000, 'a') + "!", false},
        {"short backtracking", "^(a+)+$", std::string(20, 'a'), true},
        {"invalid pattern", "([a-z", "abc", true},
    };
    Engine engine;
    for (const Case &c : cases) {
        const json answer = answerWith(engine, c.pattern, c.value);
        const bool asExpected = c.accepted
                                    ? answer.value("success", false)
                                    : answer.value("success", true) == false && answer.contains("error") &&
                                          answer["error"].value("errorCode", 0) == 611019 &&
                                          answer["error"]["parameters"] == json{{"field", "code"}};
        if (!asExpected)
            reportFailure(__FILE__, __LINE__,
                          std::string("case \"") + c.name + "\": " + (c.accepted ? "accepted" : "611019") +
                              " expected, got " + answer.dump().substr(0, 300));
    }
    engine.close();
}

int main()
{
    return runAll();
}
