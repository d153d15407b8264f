#pragma once
// The client startable of the command program: the processing environment together with the Qt core
// application object it needs, which lives as long as the startable.

#include "datasync/cli/CrewbaseStartable.h"

#include <memory>

class QCoreApplication;

class DataSyncClientStartable : public DataSync::CrewbaseStartable {
public:
    DataSyncClientStartable();
    ~DataSyncClientStartable() override;

private:
    // Qt keeps a reference to the count, so it lives beside the application object.
    int m_argumentCount = 0;
    std::unique_ptr<QCoreApplication> m_application;
};
