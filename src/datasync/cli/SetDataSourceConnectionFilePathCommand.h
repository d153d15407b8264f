#pragma once
// "setDataSourceConnectionFilePath": keeps the local path of a data source's connection file.

#include "datasync/cli/DataSourceCommand.h"

#include <filesystem>

namespace DataSync {

class SetDataSourceConnectionFilePathCommand : public DataSourceCommand {
public:
    SetDataSourceConnectionFilePathCommand();

    TString GetHelp() const override;
    void Execute() override;
    // "--connectionFilePath", taken unchanged; neither required nor checked for existence.
    bool TrySetParameter(const TString& name, const TString& value) override;

    const std::filesystem::path& GetConnectionFilePath() const { return m_connectionFilePath; }

private:
    std::filesystem::path m_connectionFilePath;
};

} // namespace DataSync
