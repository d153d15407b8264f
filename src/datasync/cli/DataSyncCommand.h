#pragma once
// Base of the commands that work on the sync client's settings or through the sync client itself.

#include "datasync/cli/Command.h"
#include "datasync/common/ProductNames.h"

#include <memory>

namespace DataSync {

class DataSyncClient;

class DataSyncCommand : public Command {
public:
    // The description is the command catalogue's text descriptionMessageId.
    DataSyncCommand(TString name, int descriptionMessageId);

    // The help of a command without parameters; commands with parameters list theirs.
    TString GetHelp() const override;
    TString GetDescription() const override;
    void Init() override;
    void Validate() override;

protected:
    // Loads (or creates) the configuration and builds the client, with the processing environment up
    // until the client goes.
    virtual std::shared_ptr<DataSyncClient> CreateDataSyncClient() const;

    static void LogProgress(const TString& text);
    // Logs a result line and writes it to standard output with a line end.
    static void ReportResult(const TString& text);

private:
    int m_descriptionMessageId;
};

} // namespace DataSync
