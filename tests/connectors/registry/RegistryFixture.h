#pragma once
// Empties every registry the connector registration fills, before and after a test, and provides the
// running registrar a test installs: it records the classes it is asked to register and refuses those
// it is told to.

#include "platform/zyndata/DataConnection.h"
#include "platform/zyndata/DataConnectionAuthentication.h"
#include "platform/zyndata/DataConnectionDiagnostics.h"
#include "platform/zyndata/DataConnectionOption.h"
#include "platform/zyndata/Protocol.h"
#include "platform/zyndata/RegisterDataSources.h"
#include "platform/zyndata/ValidatingConnector.h"

#include <gtest/gtest.h>
#include <set>
#include <vector>

inline void ClearConnectorRegistries() {
    RegisterDataSources::ResetForTests();
    Protocol::ResetForTests();
    DataConnectionDiagnostics::sDriverEnumerators.clear();
    DataConnectionAuthentication::sAuthRequired.clear();
    DataConnectionAuthentication::sIntegratedAuthAttrs.clear();
    DataConnectionAuthentication::sMustImpersonateValidators.clear();
    ValidatingConnector::sKeychainAttributeRegistry.clear();
    ValidatingConnector::sExtractValidators.clear();
    DataConnection::sDataConnectionDialogConfigs.clear();
    sDataConnectionOptions.clear();
}

class RecordingRegistrar : public RegisterDataSources {
public:
    std::vector<TString> asked;
    std::set<TString> refused;

protected:
    void RegisterConnectionImpl(TString classAttr, ConnectionFactory factory,
                                VersionDialectSelector versionSelector,
                                DriverDialectSelector driverSelector) override {
        asked.push_back(classAttr);
        if (refused.count(classAttr) == 0)
            RegisterDataSources::RegisterConnectionImpl(classAttr, factory, versionSelector, driverSelector);
    }
};

class RegistryTest : public ::testing::Test {
protected:
    void SetUp() override { ClearConnectorRegistries(); }
    void TearDown() override { ClearConnectorRegistries(); }
};
