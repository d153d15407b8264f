#pragma once
// Test seam: what a piece of code throws as a DataSourceException, so a test can check the type and
// the messages of a failure in one line.

#include "platform/zyndata/DataSourceException.h"

#include <functional>
#include <optional>

// The type of the DataSourceException that `run` throws (its messages, joined by line feeds, into
// `messages` when given); nothing when it throws none.
inline std::optional<DataSourceExceptionType> ThrownDataSourceException(const std::function<void()>& run,
                                                                        TString* messages = nullptr) {
    try {
        run();
    } catch (const DataSourceException& e) {
        if (messages)
            *messages = e.GetConcatenatedMessages();
        return e.GetType();
    }
    return std::nullopt;
}
