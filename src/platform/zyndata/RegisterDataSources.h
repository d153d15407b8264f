#pragma once
// Registration of the connector classes: the connection factories with their dialect selectors, the
// validation methods and the connection-configuration creators, each keyed by the class attribute.
// RegisterAll runs the platform's registrations, then the installed extra registrar once.

#include "platform/zyncore/VersionNumber.h"
#include "platform/zyndata/ConnectionAttributes.h"
#include "platform/zyndata/Registry.h"
#include "platform/zyndata/ValidatingConnector.h"
#include "platform/zynsys/RefCntPtr.h"

class BaseDialect;
class BaseConnectionConfig;
class DataConnection;
class DataSource;

class RegisterDataSources {
public:
    using ConnectionFactory = RefCntPtr<DataConnection> (*)(const ConnectionAttributes& attrs);
    using VersionDialectSelector = const BaseDialect* (*)(const VersionNumber& serverVersion);
    using DriverDialectSelector = const BaseDialect* (*)(const ConnectionAttributes& attrs,
                                                         const VersionNumber& serverVersion,
                                                         const VersionNumber* driverVersion);
    // Stored in ValidatingConnector::sConnectionValidators.
    using ValidationMethod = ValidatingConnector::ConnectionValidator;
    using ConfigCreator = RefCntPtr<BaseConnectionConfig> (*)(RefCntPtr<DataSource> dataSource);

    struct ConnectionRegistration {
        ConnectionFactory factory = nullptr;
        VersionDialectSelector versionSelector = nullptr;
        DriverDialectSelector driverSelector = nullptr;
    };

    RegisterDataSources() = default;
    virtual ~RegisterDataSources();
    RegisterDataSources(const RegisterDataSources&) = delete;
    RegisterDataSources& operator=(const RegisterDataSources&) = delete;

    // Called on extraDataSources while RegisterAll runs, with the running registrar.
    virtual void RegisterExtra(RegisterDataSources& registrar);
    // The platform's registrations (RegisterPlatform), then extraDataSources->RegisterExtra(*this) once.
    void RegisterAll();

    static RegisterDataSources* extraDataSources;
    static void RegisterValidationMethods(const TString& classAttr, ValidationMethod method);
    static void RegisterConnectionConfig(const TString& classAttr, ConfigCreator creator);

    static const ConnectionRegistration* FindConnection(const TString& classAttr);
    static ConfigCreator FindConnectionConfig(const TString& classAttr);
    // The driver selector when registered (it gets the driver version), else the version selector;
    // null when the class has neither or the selector answers null.
    static const BaseDialect* SelectDialect(const ConnectionAttributes& attrs,
                                            const VersionNumber& serverVersion,
                                            const VersionNumber* driverVersion);
    // Forgets every registration (tests).
    static void ResetForTests();

protected:
    // Accepts a class with a factory; the base records it and marks the class registered
    // (DataConnection::DataConnectionRegistered). A null factory is refused.
    virtual void RegisterConnectionImpl(TString classAttr, ConnectionFactory factory,
                                        VersionDialectSelector versionSelector,
                                        DriverDialectSelector driverSelector);
    // The platform's own classes; empty in the base.
    virtual void RegisterPlatform() {}

private:
    static Registry<ConnectionRegistration>& Connections();
    static Registry<ConfigCreator>& ConfigCreators();
};

// The professional edition's registrar base: registers nothing of its own.
class RegisterProDataSources : public RegisterDataSources {};
