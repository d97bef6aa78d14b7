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
    // The built-in services alone: the demo definitions compiled into the engine, read once per process
    // and shared.
    static std::shared_ptr<const Catalog> builtin();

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
    // one), "currentClientVersion", "clientCustomization" (Base64 key-value lines), "url". Made at each
    // call, pictures included.
    json serverConfig(const json &service) const;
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

    json _policy = json::object();
    json _services = json::array();
    json _errors = json::array();
    json _provisioned = json::array();
    std::optional<std::filesystem::path> _scenarioPath;
};

} // namespace tarvossa::sim
