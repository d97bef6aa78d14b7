// Feeds arbitrary bytes to the engine answer parsers, the data field reader and the validation pattern
// matcher. The first byte picks the reader; the rest is the text. Every reader may fail with an exception,
// but must never crash, hang, or break its own invariants (checked with abort()).

#include "fuzz_application.h"
#include "model/sdk/encoded_config.h"
#include "model/sdk/get_token_data_fields_response.h"
#include "model/sdk/get_token_list_response.h"
#include "model/sdk/inputfields/input_field.h"
#include "model/sdk/inputfields/invalid_input_field.h"
#include "model/sdk/inputfields/password_input_field.h"
#include "model/sdk/inputfields/validation_pattern_matcher.h"
#include "model/sdk/json_reader.h"
#include "model/sdk/log_dto.h"
#include "model/sdk/operation_result.h"
#include "model/sdk/oss_licenses_dto.h"
#include "model/sdk/response_dto.h"
#include "model/sdk/token_operation_response.h"

#include <QDir>

#include <cstdint>
#include <cstdlib>
#include <exception>

namespace {

// Every operation of every field, and the invariant that writing the fields and reading them back gives the
// same objects again.
void exerciseFields(const InputFieldList &fields)
{
    for (const std::shared_ptr<InputField> &field : fields) {
        (void)field->getName();
        (void)field->getValue();
        (void)field->isConfirmable();
        (void)field->toString();
        if (auto password = std::dynamic_pointer_cast<PasswordInputField>(field)) {
            password->minLength = 4;
            (void)password->isConfirmableAsNewPassword();
        }
        fuzzCheck(field->clone()->toMap() == field->toMap());
        if (field->kind() == InputFieldKind::Invalid)
            fuzzCheck(field->toMap() == std::static_pointer_cast<InvalidInputField>(field)->map);
    }
    const nlohmann::ordered_json written = InputField::toMapList(fields);
    const InputFieldList reread = InputField::fromMaps(written);
    fuzzCheck(reread.size() == fields.size());
    fuzzCheck(InputField::toMapList(reread) == written);
    for (qsizetype i = 0; i < fields.size(); ++i)
        fuzzCheck(reread[i]->kind() == fields[i]->kind());
}

void parse(std::uint8_t selector, const QString &text)
{
    switch (selector % 10) {
    case 0: {
        const ResponseDTO response = ResponseDTO::fromString(text);
        (void)response.toString();
        if (response.transactionData)
            exerciseFields(response.transactionData->dataFields);
        break;
    }
    case 1:
        (void)OperationResult::fromString(text).getRemainingRetries();
        break;
    case 2:
        (void)TokenOperationResponse::fromString(text).toString();
        break;
    case 3:
        (void)GetTokenListResponse::fromString(text).toString();
        break;
    case 4: {
        const GetTokenDataFieldsResponse response = GetTokenDataFieldsResponse::fromString(text);
        (void)response.toString();
        if (response.tokenDataFieldList)
            exerciseFields(*response.tokenDataFieldList);
        break;
    }
    case 5: {
        const EncodedConfig config = EncodedConfig::fromString(text);
        // The stored configuration is itself JSON text that must read back.
        (void)JsonReader::decode(config.data);
        (void)config.toString();
        break;
    }
    case 6:
        fuzzCheck(LogDTO::fromString(text).log == text);
        break;
    case 7:
        (void)OssLicensesDTO::fromString(text);
        break;
    case 8:
        exerciseFields(InputField::fromMaps(JsonReader::decode(text)));
        break;
    case 9: {
        // First line: the pattern; the rest: the value.
        const qsizetype lineEnd = text.indexOf(QLatin1Char('\n'));
        const QString pattern = lineEnd < 0 ? text : text.left(lineEnd);
        const QString value = lineEnd < 0 ? QString() : text.mid(lineEnd + 1);
        (void)ValidationPatternMatcher::match(value, pattern);
        break;
    }
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    startFuzzApplication(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size == 0)
        return 0;
    const QString text =
        QString::fromUtf8(reinterpret_cast<const char *>(data + 1), static_cast<qsizetype>(size - 1));
    try {
        parse(data[0], text);
    } catch (const std::exception &) {
        // Failing with an exception is a valid outcome for a malformed answer.
    }
    return 0;
}
