/* The Tarvossa engine's C interface, as Orvalis' stand-in engine
 * libtarvossa_capi.so exports it.
 *
 * Every entry point takes NUL-terminated UTF-8 texts and returns a NUL-terminated UTF-8 JSON text
 * (getLog: plain text). A returned text belongs to the library and stays valid until the next call
 * on the same thread. Calls may come from any thread; calls of one flow come one after another. */
#ifndef TARVOSSA_CAPI_H
#define TARVOSSA_CAPI_H

#if defined(_WIN32)
#define TARVOSSA_CAPI_EXPORT __declspec(dllexport)
#else
#define TARVOSSA_CAPI_EXPORT __attribute__((visibility("default")))
#endif

#ifdef __cplusplus
extern "C" {
#endif

TARVOSSA_CAPI_EXPORT const char *getUnprovisionedApi(void);
TARVOSSA_CAPI_EXPORT const char *getProvisionedApi(const char *encodedConfig);
TARVOSSA_CAPI_EXPORT const char *initRequest(const char *param, const char *clientInformation);
TARVOSSA_CAPI_EXPORT const char *processRequest(const char *instructions);
TARVOSSA_CAPI_EXPORT const char *cancelRequest(void);
TARVOSSA_CAPI_EXPORT const char *closeApi(void);
TARVOSSA_CAPI_EXPORT const char *callOperation(const char *operation);
TARVOSSA_CAPI_EXPORT const char *getTokenList(const char *filter);
TARVOSSA_CAPI_EXPORT const char *getTokenDataFields(const char *operation);
TARVOSSA_CAPI_EXPORT const char *getEncodedConfig(void);
TARVOSSA_CAPI_EXPORT const char *getLog(void);
TARVOSSA_CAPI_EXPORT const char *getOssLicenses(void);

#ifdef __cplusplus
}
#endif

#endif /* TARVOSSA_CAPI_H */
