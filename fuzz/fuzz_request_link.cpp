// Feeds arbitrary bytes to the reading of a request link the way the command line, the connectivity check
// and the request handler read it. The first byte picks the form: 0, the whole link as text; otherwise
// the rest is the decoded parameter "p" (its JSON text), which is Base64-encoded into a link. The check
// may only fail with the client's own exceptions (which carry a code for the dialog and the activity);
// the handler's readings may fail with any exception, which it turns into the invalid-link code.

#include "fuzz_application.h"
#include "logic/connectivity_checker.h"
#include "logic/request_link.h"
#include "model/exceptions/kyv_application_exception.h"
#include "model/exceptions/kyv_sdk_exception.h"
#include "model/request_parameter.h"

#include <QDir>

#include <cstdint>
#include <cstdlib>
#include <exception>

namespace {
void readLink(const QUrl &uri)
{
    if (!RequestLink::isRequestLink(uri))
        return;
    try {
        const QString host = ConnectivityChecker::_getKyvServerHostname(uri);
        (void)host;
    } catch (const KyvApplicationException &e) {
        fuzzCheck(e.code() > 0);
    } catch (const KyvSdkException &e) {
        fuzzCheck(e.code() == ConnectivityChecker::emptyRequestParameterCode ||
                  e.code() == ConnectivityChecker::invalidRequestParameterCode);
    } catch (...) {
        fuzzCheck(false); // anything else would reach the user as an unknown error without an activity
    }
    try {
        (void)RequestParameter::serviceId(uri);
    } catch (const std::exception &) {
    }
    try {
        (void)RequestParameter::serverHost(uri);
    } catch (const std::exception &) {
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
    const QByteArray rest(reinterpret_cast<const char *>(data + 1), static_cast<qsizetype>(size - 1));
    if (data[0] == 0) {
        readLink(RequestLink::parse(QString::fromUtf8(rest)));
    } else {
        const QByteArray p =
            rest.toBase64(data[0] % 2 ? QByteArray::Base64UrlEncoding : QByteArray::Base64Encoding);
        readLink(RequestLink::parse(QStringLiteral("s-kyv://request?p=") + QString::fromLatin1(p)));
    }
    return 0;
}
