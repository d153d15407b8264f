#pragma once
// The record an extract keeps about itself in its table "_extract" (one row): format version, the
// data source's URI, when and how it was refreshed, the incremental key's column and its high-water
// mark, the largest key value the extract holds.

#include "platform/zyncore/DataValue.h"
#include "platform/zyncore/TString.h"
#include "platform/zyndata/DataEngineDatabase.h"

#include <optional>
#include <string_view>

class DataEngineExtract {
public:
    static constexpr std::u16string_view kInfoTable = u"_extract";
    static constexpr int kFormatVersion = 1;
    static constexpr std::u16string_view kFull = u"full";
    static constexpr std::u16string_view kIncremental = u"incremental";

    struct Info {
        int formatVersion = kFormatVersion;
        TString uri;
        // UTC, "YYYY-MM-DD HH:MM:SS".
        TString refreshTime;
        // kFull or kIncremental.
        TString refreshType;
        // Empty when the extract has no incremental key.
        TString keyColumn;
        // Null when there is no key or no row.
        DataValue highWaterMark;
    };

    // Creates the table when missing and makes the record its only row.
    static void WriteInfo(DataEngineDatabase& db, const Info& info);
    // The record, with the high-water mark read as keyType; none when the file has no such table or
    // row, or a format this version does not read.
    static std::optional<Info> ReadInfo(DataEngineDatabase& db, DataType keyType);
};
