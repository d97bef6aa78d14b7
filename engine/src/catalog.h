// What the simulated servers offer: services, their server configuration and customization,
// transactions per use case, injected errors and the engine's policy. Built from the embedded
// demo definitions (data/demo_services.json) and the scenario file (TARVOSSA_SIM_SCENARIO).
#pragma once

#include "errors.h"

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace tarvossa::sim {

inline constexpr std::string_view kEntryPoints[] = {
    "getUnprovisionedApi", "getProvisionedApi", "initRequest",   "processRequest",
    "cancelRequest",       "closeApi",          "callOperation", "getTokenList",
    "getTokenDataFields",  "getEncodedConfig",  "getLog",        "getOssLicenses"};

inline constexpr std::string_view kUseCases[] = {"authenticate", "authorize", "register",
                                                 "registerWithSecrets", "addToken"};

bool isRegistrationUseCase(std::string_view useCase);

class Catalog
{
public:
    // Built-in services plus the scenario named by TARVOSSA_SIM_SCENARIO (when set and not empty).
    // Throws EngineError 650002 when the scenario cannot be read or is invalid.
    static Catalog load();
    static Catalog load(const std::optional<std::filesystem::path> &scenario);
    // The built-in services alone: read once per process and shared (reading them is the larger part
    // of an engine call that starts a process).
    static std::shared_ptr<const Catalog> builtin();
    // Reads the catalog and makes, once per process, what the built-in services give the same way in every
    // call and the build did not make ahead (prepared.h): the server configuration entries' texts and the
    // Base64 text of the embedded pictures they use. The library does this when it is loaded; what fails here
    // is made (and fails) at the call instead.
    static void prepareBuiltin();

    const json &policy() const { return _policy; }
    std::int64_t policyInt(std::string_view key) const;
    // latencyMillis: one number for every entry point, or an object by entry point name.
    std::int64_t latencyFor(std::string_view entryPoint) const;

    const json &services() const { return _services; }
    const json &errorRules() const { return _errors; }
    const json &provisioned() const { return _provisioned; }
    const std::optional<std::filesystem::path> &scenarioPath() const { return _scenarioPath; }

    const json *service(std::string_view id) const;
    const json *transaction(const json &service, std::string_view name) const;
    // The transaction marked "default" for the use case, else its first one.
    const json *defaultTransaction(const json &service, std::string_view useCase) const;

    // The service's entry in the server configuration: "name" (when the service has
    // one), "currentClientVersion", "clientCustomization" (Base64 key-value lines), "url".
    json serverConfig(const json &service) const;
    // The service's entry when it is made once per process (a built-in service, no scenario, a
    // customization of fixed texts and embedded pictures), else nullptr. Valid for the process's life.
    const json *fixedServerConfig(const json &service) const;
    // The compact text of that entry (as json::dump writes it), made when the engine was built or else once
    // per process; nullopt when there is no such entry. Valid for the process's life.
    std::optional<std::string_view> fixedServerConfigText(const json &service) const;
    // The customization's key-value lines before Base64.
    std::string customizationText(const json &service) const;
    // The service's display name: its "name", else its host.
    static std::string displayName(const json &service);

    // Resolves a value reference: "@now", "@now+N", "@now-N" (epoch seconds), "@random",
    // "@NAME.png" (an embedded picture, Base64), "@file:PATH" (Base64 of a file beside the
    // scenario). Any other text is returned unchanged.
    std::string resolveValue(const std::string &value) const;
    // Copies data field items, resolving "label" and "value" references and {placeholders}.
    json prepareFields(const json &items, const std::map<std::string, std::string> &placeholders) const;

private:
    void addScenario(const json &scenario);
    json buildServerConfig(const json &service) const;
    // The entries of the built-in services whose customization holds only fixed texts and embedded
    // pictures, by service id.
    static const std::map<std::string, json, std::less<>> &builtinServerConfigs();
    // The service's id when this catalog holds the built-in services as they are, else nullptr.
    const std::string *builtinServiceId(const json &service) const;

    json _policy = json::object();
    json _services = json::array();
    json _errors = json::array();
    json _provisioned = json::array();
    std::optional<std::filesystem::path> _scenarioPath;
};

} // namespace tarvossa::sim
