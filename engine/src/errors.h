// An engine failure that becomes the error object of an answer: code, message, parameters.
#pragma once

#include <nlohmann/json.hpp>

#include <stdexcept>
#include <string>

namespace tarvossa::sim {

using json = nlohmann::ordered_json;

// The engine codes the stand-in uses (names as in the error catalogue).
namespace code {
inline constexpr int kInvalidArgument = 600001;          // INVALID_ARGUMENT
inline constexpr int kEmptyUri = 610001;                 // PV_EMPTY_URI
inline constexpr int kInvalidUri = 610002;               // PV_INVALID_URI
inline constexpr int kTransactionDetailsFailed = 610006; // PV_TRANSACTION_DETAILS_FAILED
inline constexpr int kAccountInvalid = 611006;           // PC_ACCOUNT_INVALID
inline constexpr int kRequestInvalid = 611008;           // PC_REQUEST_INVALID
inline constexpr int kTransactionExpired = 611010;       // PC_BUSINESS_TRANSACTION_EXPIRED
inline constexpr int kTransactionDataNotFound = 611014;  // PC_TRANSACTION_DATA_NOT_FOUND
inline constexpr int kMissingParameter = 611018;         // PC_MISSING_PARAMETER
inline constexpr int kInvalidParameter = 611019;         // PC_INVALID_PARAMETER
inline constexpr int kInvalidSecurityLevel = 611020;     // PC_INVALID_SECURITY_LEVEL
inline constexpr int kSecretVerificationFailed = 611023; // PC_SECRET_VERIFICATION_FAILED
inline constexpr int kCancelledByUser = 611028;          // PC_CANCELLED_BY_USER
inline constexpr int kConnectFailed = 630000;            // SD_CONNECT_FAILED
inline constexpr int kTokenNotExist = 640001;            // TM_TOKEN_NOT_EXIST
inline constexpr int kTokenInvalid = 640002;             // TM_TOKEN_INVALID
inline constexpr int kPinVerificationFailed = 640004;    // TM_PIN_VERIFICATION_FAILED
inline constexpr int kStoreFailed = 640005;              // TM_STORE_FAILED
inline constexpr int kTmMissingParameter = 640007;       // TM_MISSING_PARAMETER
inline constexpr int kUnsupportedAction = 640010;        // TM_UNSUPPORTED_ACTION
inline constexpr int kBlockedTemporary = 640011;         // TM_TOKEN_BLOCKED_TEMPORARY
inline constexpr int kBlocked = 640012;                  // TM_TOKEN_BLOCKED
inline constexpr int kPinLengthInvalid = 640015;         // TM_PIN_LENGTH_INVALID
inline constexpr int kAlreadyRegistered = 640016;        // TM_TOKEN_ALREADY_REGISTERED
inline constexpr int kPukBlocked = 640017;               // TM_PUK_BLOCKED
inline constexpr int kPukVerificationFailed = 640018;    // TM_PUK_VERIFICATION_FAILED
inline constexpr int kTokenTypeNotSupported = 640019;    // TM_TOKENTYPE_NOT_SUPPORTED
inline constexpr int kJsonInvalid = 650001;              // API_JSON_INVALID
inline constexpr int kExceptionCaught = 650002;          // API_EXCEPTION_CAUGHT
inline constexpr int kUnknownExceptionCaught = 650003;   // API_UNKOWN_EXCEPTION_CAUGHT
} // namespace code

class EngineError : public std::runtime_error
{
public:
    EngineError(int errorCode, const std::string &message, json parameters = json::object())
        : std::runtime_error(message), _code(errorCode), _parameters(std::move(parameters))
    {}
    int errorCode() const { return _code; }
    const json &parameters() const { return _parameters; }

private:
    int _code;
    json _parameters;
};

} // namespace tarvossa::sim
