/*
 * Moves the callbacks held in the connector kind table into the platform's registries, one phase
 * after another. Install publishes a single static object through
 * RegisterDataSources::extraDataSources; RegisterExtra then builds the table, runs the phases and
 * adds the layered connector last. Each phase walks its own list from RegistrationOrder, so the
 * lists decide which classes take part and in what order, while the kinds supply the functions.
 * Connections go first because later phases ask whether a class's connection was registered. A
 * listed class whose kind lacks the required entry stops registration with a std::logic_error.
 */
#include "connectors/registry/RegisterProDataServer.h"

#include "connectors/registry/AllConnectors.h"
#include "connectors/registry/ConnectionOptions.h"
#include "connectors/registry/RegistrationOrder.h"
#include "platform/zyncore/AppConfig.h"
#include "platform/zyncore/FeatureFlags.h"
#include "platform/zyndata/Constants.h"
#include "platform/zyndata/DataConnection.h"

#include <stdexcept>

namespace {

// The pointer starts as null without any run-time initialisation and has no destructor, so it can
// be read before Install and still be cleared while static objects are being destroyed at exit.
RegisterProDataServer*& InstalledObject() {
    static RegisterProDataServer* installed = nullptr;
    return installed;
}

// A phase that names a class must find what it registers in the class's kind.
template <class T> T Required(T value, const char* what, std::u16string_view classAttr) {
    // Works for any type that tests false when unset, such as a null function pointer. A kind
    // without a protocol, for instance, ends in "The connector kind of <class> has no protocol".
    if (!value)
        throw std::logic_error(std::string("The connector kind of ") + TString(classAttr).toStdString() +
                               " has no " + what);
    return value;
}

void RegisterProtocols(const ConnectorKindTable& kinds) {
    for (std::u16string_view cls : RegistrationOrder::Protocols()) {
        const ConnectorKind& kind = kinds.Get(cls);
        // Only the protocol creator is checked; the normaliser, bitness and matcher are passed on
        // as the kind holds them, set or not.
        Protocol::RegisterProtocol(TString(cls), Required(kind.protocol, "protocol", cls), kind.normaliser,
                                   kind.bitness, kind.matcher);
    }
    // The test protocol exists only when the platform runs in test mode.
    if (AppConfig::GetInstance().GetTestMode()) {
        const ConnectorKind& zombie = kinds.Get(kZombieClassAttr);
        Protocol::RegisterProtocol(TString(kZombieClassAttr),
                                   Required(zombie.protocol, "protocol", kZombieClassAttr), zombie.normaliser,
                                   zombie.bitness, zombie.matcher);
    }
}

// The right side of the assignment is evaluated first, so when Required throws, no empty entry for
// the class is left behind in the registry.
void RegisterDriverEnumerators(const ConnectorKindTable& kinds) {
    for (std::u16string_view cls : RegistrationOrder::DriverEnumerators())
        DataConnectionDiagnostics::sDriverEnumerators[TString(cls)] =
            Required(kinds.Get(cls).driverEnumerator, "driver enumerator", cls);
}

// One list drives six kinds of entry, so a class appears once for each step it needs, and the
// rows' order is the order of registration across all steps.
void RegisterAuthentication(const ConnectorKindTable& kinds) {
    for (const AuthenticationPhaseRow& row : RegistrationOrder::Authentication()) {
        const ConnectorKind& kind = kinds.Get(row.classAttr);
        const TString cls(row.classAttr);
        switch (row.step) {
        case AuthenticationStep::AuthRequired:
            // Tested by hand because Required would return the holder itself, while the registry
            // stores the value inside it.
            if (!kind.authRequired)
                throw std::logic_error("The connector kind of " + cls.toStdString() +
                                       " has no authentication rule");
            DataConnectionAuthentication::sAuthRequired[cls] = *kind.authRequired;
            break;
        case AuthenticationStep::IntegratedAuth:
            // An empty value counts as missing, since a string cannot go through the true-or-false
            // test in Required.
            if (kind.integratedAuthValue.empty())
                throw std::logic_error("The connector kind of " + cls.toStdString() +
                                       " has no integrated-authentication value");
            DataConnectionAuthentication::sIntegratedAuthAttrs[cls] = TString(kind.integratedAuthValue);
            break;
        case AuthenticationStep::Keychain:
            ValidatingConnector::sKeychainAttributeRegistry[cls] =
                Required(kind.keychainExtractor, "keychain extractor", row.classAttr);
            break;
        case AuthenticationStep::Impersonation:
            DataConnectionAuthentication::sMustImpersonateValidators[cls] =
                Required(kind.impersonationValidator, "impersonation validator", row.classAttr);
            break;
        case AuthenticationStep::Database:
            // Creating a database is the required part; remove and configure are handed over
            // unchecked.
            Protocol::RegisterDatabase(cls, Required(kind.database.create, "database creator", row.classAttr),
                                       kind.database.remove, kind.database.configure);
            break;
        case AuthenticationStep::ExtDestructor:
            Protocol::RegisterExtDestructor(
                cls, Required(kind.extDestructor, "external destructor", row.classAttr));
            break;
        }
    }
}

// The registration test comes before the kind is looked up, so a class whose connection was not
// accepted is skipped quietly, even if its kind has no parser. This is why connections must be
// registered earlier.
void RegisterParsers(const ConnectorKindTable& kinds) {
    for (std::u16string_view cls : RegistrationOrder::Parsers()) {
        const TString key(cls);
        if (DataConnection::DataConnectionRegistered(key))
            DataConnectionParser::RegisterConnectionParser(
                key, Required(kinds.Get(cls).connectionParser, "connection parser", cls));
    }
}

// Each hook leaves a class whose connection is not registered alone.
void RegisterFormatterHooks(const ConnectorKindTable& kinds) {
    // Required returns the hook, which is called at once with the class name; a missing hook
    // throws before anything is called.
    for (std::u16string_view cls : RegistrationOrder::FormatterHooks())
        Required(kinds.Get(cls).formatterHook, "formatter hook", cls)(TString(cls));
}

void RegisterValidation(const ConnectorKindTable& kinds) {
    // Validation methods go in whether or not the class's connection was accepted.
    for (std::u16string_view cls : RegistrationOrder::ValidationMethods())
        RegisterDataSources::RegisterValidationMethods(
            TString(cls), Required(kinds.Get(cls).validationMethod, "validation method", cls));
    // Unlike the validation methods above, an extract validator is stored only for a class whose
    // connection is registered.
    for (std::u16string_view cls : RegistrationOrder::ExtractValidators()) {
        const TString key(cls);
        if (DataConnection::DataConnectionRegistered(key))
            ValidatingConnector::sExtractValidators[key] =
                Required(kinds.Get(cls).extractValidator, "extract validator", cls);
    }
    for (std::u16string_view cls : RegistrationOrder::DialogConfigurations())
        Required(kinds.Get(cls).dialogConfigHook, "dialog configuration", cls)(TString(cls));
}

// The flags are tested before the creator is required, so a row that is switched off is skipped
// even when its kind has no creator. A row carrying neither of the two flags passes both tests and
// is registered: with cubes off and Google Analytics on, only the cube rows drop out.
void RegisterConfigurations(const ConnectorKindTable& kinds) {
    // Each flag is asked once.
    const FeatureFlags& flags = FeatureFlags::Get();
    const bool cubes = flags.IsOn(kCubeConfigurationsFeatureFlag);
    const bool googleAnalytics = flags.IsOn(kGoogleAnalyticsConfigurationFeatureFlag);
    for (const ConfigurationPhaseRow& row : RegistrationOrder::Configurations()) {
        if (row.featureFlag == kCubeConfigurationsFeatureFlag && !cubes)
            continue;
        if (row.featureFlag == kGoogleAnalyticsConfigurationFeatureFlag && !googleAnalytics)
            continue;
        RegisterDataSources::RegisterConnectionConfig(
            TString(row.classAttr), Required(kinds.Get(row.classAttr).configCreator, "configuration creator",
                                             row.classAttr));
    }
}

} // namespace

// Each pointer is cleared only if it still refers to this object, so destroying one instance does
// not unhook another that was installed in its place.
RegisterProDataServer::~RegisterProDataServer() {
    if (RegisterDataSources::extraDataSources == this)
        RegisterDataSources::extraDataSources = nullptr;
    if (InstalledObject() == this)
        InstalledObject() = nullptr;
}

// Publishes the object and registers the options, but registers no connector itself. The static
// object is built on the first call and reused by later ones, which set the same pointers and run
// RegisterConnectionOptions again. The argument comes back unchanged, so the call can sit inside
// an initialiser.
bool RegisterProDataServer::Install(bool value) {
    static RegisterProDataServer registration;
    InstalledObject() = &registration;
    RegisterDataSources::extraDataSources = &registration;
    RegisterConnectionOptions();
    return value;
}

RegisterProDataServer* RegisterProDataServer::Installed() {
    return InstalledObject();
}

// The table is built once and shared by both steps. It is gone when the call returns, so nothing
// registered may keep a reference into it.
void RegisterProDataServer::RegisterExtra(RegisterDataSources& registrar) {
    const ConnectorKindTable kinds = AllConnectorKinds();
    RegisterPhases(registrar, kinds);
    RegisterLayeredConnector(registrar, kinds);
}

// Runs the same phases without the layered connector. The temporary table lives until
// RegisterPhases returns.
void RegisterProDataServer::RegisterProConnectors(RegisterDataSources& registrar) {
    RegisterPhases(registrar, AllConnectorKinds());
}

// The connections have to stay first: the parser and extract validator phases skip any class not
// yet registered, so moving them ahead would silently lose their entries.
void RegisterProDataServer::RegisterPhases(RegisterDataSources& registrar, const ConnectorKindTable& kinds) {
    RegisterConnections(registrar, kinds);
    RegisterProtocols(kinds);
    RegisterDriverEnumerators(kinds);
    RegisterAuthentication(kinds);
    RegisterParsers(kinds);
    RegisterFormatterHooks(kinds);
    RegisterValidation(kinds);
    RegisterConfigurations(kinds);
}

void RegisterProDataServer::RegisterConnections(RegisterDataSources& registrar,
                                                const ConnectorKindTable& kinds) {
    for (const ConnectionPhaseRow& row : RegistrationOrder::Connections()) {
        const ConnectorKind& kind = kinds.Get(row.classAttr);
        // The class is made known before its connection is offered, whatever the registrar then
        // decides. The row picks the target: this object or the registrar passed in.
        DataConnection::AddKnownDataConnection(TString(row.classAttr));
        RegisterConnectionOn(row.onRegistrationObject ? *this : registrar, kind);
    }
}

// Does by hand, for one class, what the phases do from their lists: connection, protocol, keychain
// extractor and validation method. Its other callbacks, if the kind has any, are not registered
// here.
void RegisterProDataServer::RegisterLayeredConnector(RegisterDataSources& registrar,
                                                     const ConnectorKindTable& kinds) {
    const ConnectorKind& layered = kinds.Get(SQLLayeredConstants::valueClassAttr);
    const TString cls(layered.classAttr);
    DataConnection::AddKnownDataConnection(cls);
    RegisterConnectionOn(registrar, layered);
    Protocol::RegisterProtocol(cls, Required(layered.protocol, "protocol", layered.classAttr),
                               layered.normaliser, layered.bitness, layered.matcher);
    ValidatingConnector::sKeychainAttributeRegistry[cls] =
        Required(layered.keychainExtractor, "keychain extractor", layered.classAttr);
    RegisterDataSources::RegisterValidationMethods(
        cls, Required(layered.validationMethod, "validation method", layered.classAttr));
}

// The factory is required, but both selectors may be unset; the PostgreSQL kinds, for example,
// give a version selector and no driver selector.
void RegisterProDataServer::RegisterConnectionOn(RegisterDataSources& registrar, const ConnectorKind& kind) {
    // Named through this class, the protected member may be called on any registrar; the call stays
    // virtual, so the running registrar's own implementation decides.
    const auto registerImpl = &RegisterProDataServer::RegisterConnectionImpl;
    (registrar.*registerImpl)(TString(kind.classAttr),
                              Required(kind.factory, "connection factory", kind.classAttr),
                              kind.versionSelector, kind.driverSelector);
}
