#pragma once
// The registration object: installed once at start-up as the data layer's extra registrar, it
// registers every connector class of this build (connections, protocols, driver enumerators,
// authentication rules, keychain extractors, database callbacks, hooks) in a fixed order of phases
// while RegisterDataSources::RegisterAll runs, then the layered connector.

#include "connectors/registry/ConnectorKind.h"
#include "platform/zyndata/RegisterDataSources.h"

class RegisterProDataServer : public RegisterProDataSources {
public:
    ~RegisterProDataServer() override;

    // Installs the one object of the process as RegisterDataSources::extraDataSources (made on the
    // first call, destroyed at exit) and registers the connection options. Returns its argument.
    static bool Install(bool value);
    // The installed object; null before the first Install.
    static RegisterProDataServer* Installed();

    // Called by RegisterAll with the running registrar: the connector phases, then the layered
    // connector.
    void RegisterExtra(RegisterDataSources& registrar) override;
    // The phases in their order: connections, protocols, drivers, authentication, parsers, formatter
    // hooks, validation and configurations.
    void RegisterProConnectors(RegisterDataSources& registrar);

private:
    RegisterProDataServer() = default;

    void RegisterPhases(RegisterDataSources& registrar, const ConnectorKindTable& kinds);
    void RegisterConnections(RegisterDataSources& registrar, const ConnectorKindTable& kinds);
    void RegisterLayeredConnector(RegisterDataSources& registrar, const ConnectorKindTable& kinds);
    // RegisterConnectionImpl on the given registrar (the call is protected, and virtual).
    static void RegisterConnectionOn(RegisterDataSources& registrar, const ConnectorKind& kind);
};
