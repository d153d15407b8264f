/*
 * Validates a connection and, when impersonation fails and the setting allows it, validates a
 * clone of the data source once more with the authentication mode set to as-is. The three class
 * validators differ only in name: each passes the platform's validation to the shared function.
 * Any other failure reaches the caller unchanged.
 */
#include "connectors/formatters/ImpersonationValidators.h"

#include "platform/zyncore/Log.h"
#include "platform/zyncore/Options.h"
#include "platform/zyndata/DataClassFormatter.h"
#include "platform/zyndata/DataConnection.h"
#include "platform/zyndata/DataConnectionAuthentication.h"
#include "platform/zyndata/DataSource.h"
#include "platform/zyndata/DataSourceException.h"

RefCntPtr<DataSource> ValidateWithImpersonationFallback(ValidatingConnector::ConnectionValidator validate,
                                                        WorkbookEditor& editor, ConnectionAttributes& attrs,
                                                        RefCntPtr<DataSource> dataSource,
                                                        ValidatingConnector::Authenticator& authenticator) {
    try {
        // dataSource is passed on without a move, because the retry below still needs it.
        return validate(editor, attrs, dataSource, authenticator);
    } catch (const DataSourceException& e) {
        // The data source and its root connection are tested because the retry clones both. The
        // bare throw passes on the original exception with its own type.
        if (!DataConnectionAuthentication::MustImpersonate(attrs) ||
            e.Type() != DataSourceExceptionType::ImpersonationFailure || !dataSource ||
            !dataSource->HasRootConnection())
            throw;
        // Running as the connection's own account instead of the user would widen what the user may
        // read: only where the setting allows it.
        if (!OptionSwitch(TString(kAllowImpersonationFallbackOption), false))
            throw;
        // Logged before the retry, so the entry is there even if the second validation fails too.
        LogMessage(3, u"The connection of the class " +
                          LookupString(attrs, TString(DataConnection::attrClass)) +
                          u" could not impersonate the user and is validated again under its own account, as "
                          u"the setting AllowImpersonationFallback allows.");
    }
    // The retry changes the authentication mode, so it works on clones and the caller's data
    // source keeps its root connection.
    RefCntPtr<DataSource> clone = dataSource->Clone();
    RefCntPtr<DataConnection> connection = dataSource->GetRootConnection()->Clone();
    // A copy taken from the cloned connection, not from attrs; the caller's attributes are left
    // out of the retry.
    ConnectionAttributes asIs = connection->GetConnectionInfo();
    asIs[TString(DataConnection::attrCrewbaseAuthMode)] =
        TString(DataConnectionAuthentication::valueAuthModeAsIs);
    // The changed copy takes effect only once it is set on the connection, and the connection on
    // the cloned data source.
    connection->SetConnectionInfo(asIs);
    clone->SetRootConnection(connection);
    // Stands outside the try block, so a failure here goes to the caller and there is no third
    // attempt.
    return validate(editor, asIs, clone, authenticator);
}

RefCntPtr<DataSource>
HanaValidator::ValidateConnectionImpl(WorkbookEditor& editor, ConnectionAttributes& attrs,
                                      RefCntPtr<DataSource> dataSource,
                                      ValidatingConnector::Authenticator& authenticator) {
    // The shared function owns the reference from here on, so it can be moved.
    return ValidateWithImpersonationFallback(&DataClassFormatter::ValidateConnectionImpl, editor, attrs,
                                             std::move(dataSource), authenticator);
}

RefCntPtr<DataSource>
SybaseASEValidator::ValidateConnectionImpl(WorkbookEditor& editor, ConnectionAttributes& attrs,
                                           RefCntPtr<DataSource> dataSource,
                                           ValidatingConnector::Authenticator& authenticator) {
    return ValidateWithImpersonationFallback(&DataClassFormatter::ValidateConnectionImpl, editor, attrs,
                                             std::move(dataSource), authenticator);
}

RefCntPtr<DataSource>
SQLServerValidator::ValidateConnectionImpl(WorkbookEditor& editor, ConnectionAttributes& attrs,
                                           RefCntPtr<DataSource> dataSource,
                                           ValidatingConnector::Authenticator& authenticator) {
    return ValidateWithImpersonationFallback(&DataClassFormatter::ValidateConnectionImpl, editor, attrs,
                                             std::move(dataSource), authenticator);
}
