/*
 * Constructs the exception types by passing the category and the finished text down to
 * DataSyncException and keeping the extra fields in the subclass. No formatting, logging or lookup
 * happens here, so the text must be complete when it arrives. Subclasses without extra fields
 * inherit the base constructor and need no code here.
 */
#include "datasync/common/DataSyncException.h"

#include <utility>

namespace DataSync {

// The text is taken by value and moved into the member. std::exception gets no text, which is why
// handlers must read GetText().
DataSyncException::DataSyncException(std::int32_t categoryValue, TString message)
    : std::exception(), category(categoryValue), text(std::move(message)) {}

DataSyncException::~DataSyncException() = default;

DataSyncConnectionException::DataSyncConnectionException(std::int32_t categoryValue, TString message,
                                                         std::int32_t curlCodeValue)
    : DataSyncException(categoryValue, std::move(message)), curlCode(curlCodeValue) {}

DataSyncWebException::DataSyncWebException(std::int32_t categoryValue, TString message,
                                           std::int32_t curlCodeValue)
    : DataSyncException(categoryValue, std::move(message)), curlCode(curlCodeValue) {}

// The parameter order after the message must match the order in which the factory passes its
// fields, because the factory's template forwards them by position.
DataSyncWebResponseException::DataSyncWebResponseException(std::int32_t categoryValue, TString message,
                                                           const boost::uuids::uuid& requestIdValue,
                                                           TString responseIdValue,
                                                           std::int32_t responseCodeValue,
                                                           TString errorIdValue, TString stackTraceValue)
    : DataSyncException(categoryValue, std::move(message)), requestId(requestIdValue),
      responseId(std::move(responseIdValue)), responseCode(responseCodeValue),
      errorId(std::move(errorIdValue)), stackTrace(std::move(stackTraceValue)) {}

DataSourceConnectionException::DataSourceConnectionException(std::int32_t categoryValue, TString message,
                                                             std::int32_t errorTypeValue)
    : DataSyncException(categoryValue, std::move(message)), errorType(errorTypeValue) {}

// The report is held by shared_ptr, so copies of the exception refer to the same report. It is
// null when the default argument is used; check GetRefreshError() before dereferencing it.
DataSourceRefreshException::DataSourceRefreshException(std::int32_t categoryValue, TString message,
                                                       std::int32_t errorTypeValue,
                                                       std::shared_ptr<DataSourceRefreshError> refreshErrorValue)
    : DataSyncException(categoryValue, std::move(message)), errorType(errorTypeValue),
      refreshError(std::move(refreshErrorValue)) {}

} // namespace DataSync
