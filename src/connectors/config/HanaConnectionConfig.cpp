/*
 * Describes a HANA connection as a server connection with schemas but no databases, and works out
 * per table whether table editing applies. The constructor registers the table-editing property
 * when its feature flag is on. ValueForProperty passes a request for that property to
 * TableHasVariables, which asks the live root connection for the table's variables.
 */
#include "connectors/config/HanaConnectionConfig.h"

#include "platform/zyncore/Catalogue.h"
#include "platform/zyncore/FeatureFlags.h"
#include "platform/zyncore/VeltaraException.h"
#include "platform/zyndata/Constants.h"
#include "platform/zyndata/DatabaseVariablesConnection.h"
#include "platform/zyndata/JoinDescription.h"

HanaConnectionConfig::HanaConnectionConfig(RefCntPtr<DataSource> dataSource)
    : RelationalDSConnectionConfig(std::move(dataSource), 0) {
    SetConnectionType(ConnectionTypeServer);
    SetHasSchemas(true);
    SetHasDatabases(false);
    // The flag is read once, at construction, so a later change does not affect an existing
    // object. It governs registration only: ValueForProperty answers the property without looking
    // at the flag.
    if (FeatureFlags::Get().IsOn(kTableEditingFeatureFlag))
        RegisterJoinTableProperty(JoinDescription::HasTableEditingCommand);
}

HanaConnectionConfig::~HanaConnectionConfig() = default;

TString HanaConnectionConfig::GetConnectionClass() const {
    return TString(HanaConstants::valueClassAttr);
}

int HanaConnectionConfig::DefaultPortNum() const {
    // Parsed from the same constant that GetDefaultPort returns as text, so the two cannot drift
    // apart.
    return TString(HanaConstants::valueDefaultPort).toInt(nullptr, 10);
}

TString HanaConnectionConfig::GetDefaultPort() const {
    return TString(HanaConstants::valueDefaultPort);
}

bool HanaConnectionConfig::ShowPortPrompt() const {
    return true;
}

TString HanaConnectionConfig::ValueForProperty(const QualifiedName& table, const TString& property) const {
    if (property == TString(JoinDescription::ConnectionTypeLabel))
        return LookupTStr(6881);
    if (property == TString(JoinDescription::AllowCrossDatabaseJoin))
        return GetPropertyTruthValue(true);
    if (property == TString(JoinDescription::HasTableEditingCommand))
        return TableHasVariables(table);
    return RelationalDSConnectionConfig::ValueForProperty(table, property);
}

TString HanaConnectionConfig::TableHasVariables(const QualifiedName& table) const {
    const RefCntPtr<DataSource> dataSource = GetDataSource();
    if (!dataSource)
        ThrowLogicException(u"HanaConnectionConfig", __LINE__, u"dataSource");
    // Having no root connection is an ordinary state and gives an empty answer, unlike a missing
    // data source, which is treated as a logic error.
    if (!dataSource->HasRootConnection())
        return {};
    const RefCntPtr<const DataConnection> connection = dataSource->GetRootConnection();
    const auto* hana = dynamic_cast<const DatabaseVariablesConnection*>(connection.get());
    // The cast also gives null for a null connection, so the test stops before connection is
    // dereferenced. The class attribute is checked as well because the interface alone does not
    // prove that the connection is a HANA one.
    if (!hana || connection->GetConnectionAttribute(TString(DataConnection::attrClass)) !=
                     TString(HanaConstants::valueClassAttr))
        return {};
    const std::shared_ptr<const Database_VariablesCollection_DataModel> variables =
        hana->EnumerateVariables(table, TString());
    // One variable is enough for a yes. A null collection and a count of 0 both end in the empty
    // answer, not in an explicit no.
    if (variables && variables->GetVariableCount() > 0)
        return TString(DataConnection::valueYesAttr);
    return {};
}

RefCntPtr<BaseConnectionConfig> CreateHanaConnectionConfig(RefCntPtr<DataSource> dataSource) {
    return MakeRefCnt<HanaConnectionConfig>(std::move(dataSource));
}
