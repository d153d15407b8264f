/*
 * Holds the process-wide tables that map a connector's class attribute to its factory, dialect
 * selectors, validator and configuration creator. RegisterAll fills them through the virtual
 * registration hooks, and the Find methods and SelectDialect read them afterwards. The tables are
 * static, so registrar objects share them and hold no entries themselves. Nothing here locks, so
 * registration has to be finished before other threads look anything up.
 */
#include "platform/zyndata/RegisterDataSources.h"

#include "platform/zyncore/Log.h"
#include "platform/zyndata/DataConnection.h"

RegisterDataSources* RegisterDataSources::extraDataSources = nullptr;

RegisterDataSources::~RegisterDataSources() = default;

// A static inside the function is built on first use, so a registration made during static
// initialization of another source file finds the table ready.
Registry<RegisterDataSources::ConnectionRegistration>& RegisterDataSources::Connections() {
    static Registry<ConnectionRegistration> registry;
    return registry;
}

Registry<RegisterDataSources::ConfigCreator>& RegisterDataSources::ConfigCreators() {
    static Registry<ConfigCreator> registry;
    return registry;
}

void RegisterDataSources::RegisterExtra(RegisterDataSources&) {}

// The platform goes first, so an extra entry stored under the same class attribute replaces the
// platform's.
void RegisterDataSources::RegisterAll() {
    RegisterPlatform();
    // The extra registrar may be this object itself; it still runs once.
    if (extraDataSources)
        extraDataSources->RegisterExtra(*this);
}

void RegisterDataSources::RegisterConnectionImpl(TString classAttr, ConnectionFactory factory,
                                                 VersionDialectSelector versionSelector,
                                                 DriverDialectSelector driverSelector) {
    // The refusal only logs and returns: an entry registered earlier for the class stays in force.
    if (classAttr.empty() || !factory) {
        LogMessage(3,
                   u"RegisterDataSources::RegisterConnectionImpl: refused a class without name or factory: " +
                       classAttr);
        return;
    }
    Connections()[classAttr] = ConnectionRegistration{factory, versionSelector, driverSelector};
}

void RegisterDataSources::RegisterValidationMethods(const TString& classAttr, ValidationMethod method) {
    ValidatingConnector::sConnectionValidators[classAttr] = method;
}

void RegisterDataSources::RegisterConnectionConfig(const TString& classAttr, ConfigCreator creator) {
    ConfigCreators()[classAttr] = creator;
}

// The pointer leads into the table: registering the class again changes what it shows, and
// ResetForTests leaves it dangling.
const RegisterDataSources::ConnectionRegistration*
RegisterDataSources::FindConnection(const TString& classAttr) {
    return Connections().Find(classAttr);
}

RegisterDataSources::ConfigCreator RegisterDataSources::FindConnectionConfig(const TString& classAttr) {
    const ConfigCreator* creator = ConfigCreators().Find(classAttr);
    return creator ? *creator : nullptr;
}

const BaseDialect* RegisterDataSources::SelectDialect(const ConnectionAttributes& attrs,
                                                      const VersionNumber& serverVersion,
                                                      const VersionNumber* driverVersion) {
    const ConnectionRegistration* registration =
        FindConnection(LookupString(attrs, TString(DataConnection::attrClass)));
    if (!registration)
        return nullptr;
    // A null answer of the driver selector is final; the version selector is not tried after it.
    if (registration->driverSelector)
        return registration->driverSelector(attrs, serverVersion, driverVersion);
    if (registration->versionSelector)
        return registration->versionSelector(serverVersion);
    return nullptr;
}

// The extra registrar is only forgotten, not deleted: whoever installed it still owns it.
void RegisterDataSources::ResetForTests() {
    Connections().clear();
    ConfigCreators().clear();
    ValidatingConnector::sConnectionValidators.clear();
    extraDataSources = nullptr;
}
