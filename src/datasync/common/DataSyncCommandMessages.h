#pragma once
// The command catalogue: every text of the commands' descriptions, results and failures, by identifier.
// A process-wide singleton, read-only once built.

#include "datasync/common/DataSyncMessages.h"
#include "datasync/common/ProcessSingleton.h"

namespace DataSync {

class DataSyncCommandMessages final : public DataSyncMessages {
public:
    static const DataSyncCommandMessages& Instance();

    DataSyncCommandMessages(const DataSyncCommandMessages&) = delete;
    DataSyncCommandMessages& operator=(const DataSyncCommandMessages&) = delete;
    ~DataSyncCommandMessages() override;

private:
    friend class ProcessSingleton<DataSyncCommandMessages>;
    DataSyncCommandMessages();
};

} // namespace DataSync
