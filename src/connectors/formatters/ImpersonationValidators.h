#pragma once
// The validation before a refresh of the classes whose connections may have to run as the signed-in
// user (SAP HANA, Sybase ASE, SQL Server): the platform's validation. When that fails because the
// connection cannot impersonate the user, the failure stands: the connection is validated again under
// its own account only when the application setting AllowImpersonationFallback is on, and that retry
// is logged.

#include "platform/zyndata/ValidatingConnector.h"

class DataSource;

// The setting that allows the retry under the connection's own account (off by default).
inline constexpr std::u16string_view kAllowImpersonationFallbackOption = u"AllowImpersonationFallback";

// The behaviour of the three validators, over the validation it retries.
RefCntPtr<DataSource> ValidateWithImpersonationFallback(ValidatingConnector::ConnectionValidator validate,
                                                        WorkbookEditor& editor, ConnectionAttributes& attrs,
                                                        RefCntPtr<DataSource> dataSource,
                                                        ValidatingConnector::Authenticator& authenticator);

namespace HanaValidator {
RefCntPtr<DataSource> ValidateConnectionImpl(WorkbookEditor& editor, ConnectionAttributes& attrs,
                                             RefCntPtr<DataSource> dataSource,
                                             ValidatingConnector::Authenticator& authenticator);
}
namespace SybaseASEValidator {
RefCntPtr<DataSource> ValidateConnectionImpl(WorkbookEditor& editor, ConnectionAttributes& attrs,
                                             RefCntPtr<DataSource> dataSource,
                                             ValidatingConnector::Authenticator& authenticator);
}
namespace SQLServerValidator {
RefCntPtr<DataSource> ValidateConnectionImpl(WorkbookEditor& editor, ConnectionAttributes& attrs,
                                             RefCntPtr<DataSource> dataSource,
                                             ValidatingConnector::Authenticator& authenticator);
}
