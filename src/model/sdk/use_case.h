#pragma once

#include <QString>

// What a request asks of the user. The wire value is the value's name.
enum class UseCase
{
    authenticate,
    authorize,
    register_, // spelled "register" on the wire and in storage
    registerWithSecrets,
    addToken
};

// Exact, case-sensitive comparison; throws UnknownUseCaseException for any other text.
UseCase useCaseFromString(const QString &text);
// The wire and storage text, for example "registerWithSecrets"; empty for a value outside the enumeration.
QString useCaseToString(UseCase useCase);
// The text form in log lines, for example "UseCase.authenticate".
QString useCaseText(UseCase useCase);
// register, registerWithSecrets and addToken: the use cases that put a new key or account in place.
bool isRegistration(UseCase useCase);
