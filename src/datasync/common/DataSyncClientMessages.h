#pragma once
// The client catalogue: every text of the client core's failures and reports, by identifier.
// A process-wide singleton, read-only once built.

#include "datasync/common/DataSyncMessages.h"
#include "datasync/common/ProcessSingleton.h"

namespace DataSync {

class DataSyncClientMessages final : public DataSyncMessages {
public:
    static const DataSyncClientMessages& Instance();

    DataSyncClientMessages(const DataSyncClientMessages&) = delete;
    DataSyncClientMessages& operator=(const DataSyncClientMessages&) = delete;
    ~DataSyncClientMessages() override;

private:
    friend class ProcessSingleton<DataSyncClientMessages>;
    DataSyncClientMessages();
};

} // namespace DataSync
