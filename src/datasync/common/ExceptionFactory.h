#pragma once
// Base of the exception factories: every exception they build has its text formatted by a catalogue
// and logged once at severity 4.

#include "datasync/common/IDataSyncMessages.h"

#include <vector>

namespace DataSync {

class ExceptionFactory {
public:
    // The severity of the log line written for every exception a factory builds.
    static constexpr int kLogSeverity = 4;

    ExceptionFactory(const ExceptionFactory&) = delete;
    ExceptionFactory& operator=(const ExceptionFactory&) = delete;
    virtual ~ExceptionFactory();

protected:
    ExceptionFactory() = default;

    // Formats the message and logs it. A failure of the catalogue itself (unknown identifier) passes
    // through unlogged.
    static TString FormatAndLog(const IDataSyncMessages& messages, int messageId,
                                const std::vector<TString>& arguments);
};

} // namespace DataSync
