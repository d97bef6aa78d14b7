/*
 * Converts use cases to and from their wire texts through one table and tells which of them are
 * registrations. Reading throws for an unknown text, while writing returns empty text for an
 * unknown value.
 */
#include "model/sdk/use_case.h"

#include "model/exceptions/unknown_use_case_exception.h"

#include <array>
#include <utility>

namespace {

// Texts stand beside the enumerators because register is a C++ keyword, so register_ cannot share
// its spelling with the wire. A new use case needs a row here, or its own text is refused when
// read.
constexpr std::array<std::pair<UseCase, const char16_t *>, 5> useCaseTable{{
    {UseCase::authenticate, u"authenticate"},
    {UseCase::authorize, u"authorize"},
    {UseCase::register_, u"register"},
    {UseCase::registerWithSecrets, u"registerWithSecrets"},
    {UseCase::addToken, u"addToken"},
}};

} // namespace

UseCase useCaseFromString(const QString &text)
{
    for (const auto &[useCase, name] : useCaseTable)
        if (text == QStringView(name))
            return useCase;
    throw UnknownUseCaseException();
}

QString useCaseToString(UseCase useCase)
{
    for (const auto &[value, name] : useCaseTable)
        if (value == useCase)
            return QString::fromUtf16(name);
    return {};
}

QString useCaseText(UseCase useCase)
{
    return QStringLiteral("UseCase.") + useCaseToString(useCase);
}

bool isRegistration(UseCase useCase)
{
    return useCase == UseCase::register_ || useCase == UseCase::registerWithSecrets ||
           useCase == UseCase::addToken;
}
