#include "platform/zyndata/DataClassFormatter.h"

#include "platform/zyndata/DataSourceParser.h"

RefCntPtr<DataSource> DataClassFormatter::ValidateConnectionImpl(WorkbookEditor&, ConnectionAttributes& attrs,
                                                                 RefCntPtr<DataSource> dataSource,
                                                                 ValidatingConnector::Authenticator&) {
    dataSource->GetMutableRootConnection()->UpdateConnectionInfo(attrs);
    return DataSourceParser::Refresh(nullptr, dataSource, nullptr, false, TString(), 0);
}

ValidatingConnector::ExtractAction
DataClassFormatter::ValidateExtractFile(WorkbookEditor&, ConnectionAttributes&, RefCntPtr<DataSource>,
                                        ValidatingConnector::Authenticator&, RefCntPtr<DataConnection>) {
    return ValidatingConnector::ExtractAction::Refresh;
}
