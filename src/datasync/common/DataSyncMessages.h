#pragma once
// The catalogue mechanism shared by the client and command catalogues: an ordered map from identifier
// to format text. Abstract; the concrete catalogues only fill the map.

#include "datasync/common/IDataSyncMessages.h"

#include <map>

namespace DataSync {

class DataSyncMessages : public IDataSyncMessages {
public:
    // Formatting takes at most this many arguments; more give an empty text.
    static constexpr std::size_t kMaxArguments = 8;

    ~DataSyncMessages() override = 0;

    void AddMessage(int id, const TString& text) override;
    // Raises DataSyncException (category 0, "ERROR: <id><unable to retrieve message format>") for an
    // identifier the catalogue lacks; that exception is not logged.
    TString GetMessage(int id) const override;
    TString FormatMessage(int id, const std::vector<TString>& arguments) const override;
    TString FormatMessage(int id, const TString& a1, const TString& a2, const TString& a3, const TString& a4,
                          const TString& a5) const override;
    TString FormatMessage(int id, const TString& a1, const TString& a2, const TString& a3,
                          const TString& a4) const override;
    TString FormatMessage(int id, const TString& a1, const TString& a2, const TString& a3) const override;
    TString FormatMessage(int id, const TString& a1, const TString& a2) const override;
    TString FormatMessage(int id, const TString& a1) const override;
    TString FormatMessage(int id) const override;

protected:
    DataSyncMessages() = default;

private:
    std::map<int, TString> m_messages;
};

} // namespace DataSync
