// The exported C entry points. Each answer lives in a buffer of the calling thread, valid until
// the next call on the same thread.
#include "tarvossa_capi.h"

#include "engine.h"

#include <map>
#include <mutex>
#include <string>
#include <thread>

namespace {

// The buffers are kept in a table rather than in thread-local storage: a library loaded at run time
// gets its thread-local storage allocated lazily per thread, which leak checkers cannot always walk.
std::mutex gAnswersMutex;
std::map<std::thread::id, std::string> gAnswers;

const char *answer(std::string text)
{
    const std::lock_guard lock(gAnswersMutex);
    std::string &buffer = gAnswers[std::this_thread::get_id()];
    buffer = std::move(text);
    return buffer.c_str();
}

const char *run(const char *name, const char *first = nullptr, const char *second = nullptr)
{
    try {
        return answer(tarvossa::sim::callEntryPoint(name, first, second));
    } catch (...) {
        // callEntryPoint does not throw; this is the last guard of the C boundary.
        static const char fallback[] =
            R"({"success":false,"error":{"errorCode":650003,"errorMessage":"Unexpected failure","parameters":{}}})";
        return fallback;
    }
}

// Runs when the library is loaded, on the loading thread (the client loads it ahead of its first call).
[[maybe_unused]] const bool gPrepared = (tarvossa::sim::prepareProcess(), true);

} // namespace

extern "C" {

const char *getUnprovisionedApi(void)
{
    return run("getUnprovisionedApi");
}
const char *getProvisionedApi(const char *encodedConfig)
{
    return run("getProvisionedApi", encodedConfig);
}
const char *initRequest(const char *param, const char *clientInformation)
{
    return run("initRequest", param, clientInformation);
}
const char *processRequest(const char *instructions)
{
    return run("processRequest", instructions);
}
const char *cancelRequest(void)
{
    return run("cancelRequest");
}
const char *closeApi(void)
{
    return run("closeApi");
}
const char *callOperation(const char *operation)
{
    return run("callOperation", operation);
}
const char *getTokenList(const char *filter)
{
    return run("getTokenList", filter);
}
const char *getTokenDataFields(const char *operation)
{
    return run("getTokenDataFields", operation);
}
const char *getEncodedConfig(void)
{
    return run("getEncodedConfig");
}
const char *getLog(void)
{
    return run("getLog");
}
const char *getOssLicenses(void)
{
    return run("getOssLicenses");
}

} // extern "C"
