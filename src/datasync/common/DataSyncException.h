#pragma once
// The failures the sync client reports: a category and a formatted text, with one subclass per kind of
// failure. Built by the exception factories (which log them), thrown by value, caught by reference.

#include "platform/zyncore/TString.h"

#include <boost/uuid/uuid.hpp>
#include <cstdint>
#include <exception>
#include <memory>

namespace DataSync {

class DataSourceRefreshError;

// what() stays the standard one: handlers read GetText() and GetCategory().
class DataSyncException : public std::exception {
public:
    DataSyncException(std::int32_t categoryValue, TString message);
    ~DataSyncException() override;

    std::int32_t GetCategory() const { return category; }
    const TString& GetText() const { return text; }

private:
    std::int32_t category;
    TString text;
};

class DataSyncCommandException : public DataSyncException {
public:
    using DataSyncException::DataSyncException;
};

class ClientIsNotFoundException : public DataSyncException {
public:
    using DataSyncException::DataSyncException;
};

class ClientIsUnauthorizedException : public DataSyncException {
public:
    using DataSyncException::DataSyncException;
};

class ClientNameConflictException : public DataSyncException {
public:
    using DataSyncException::DataSyncException;
};

class DataSourceRefreshNotAllowedException : public DataSyncException {
public:
    using DataSyncException::DataSyncException;
};

class SecureStorageException : public DataSyncException {
public:
    using DataSyncException::DataSyncException;
};

// The service could not be reached; curlCode is libcurl's result code of the transfer.
class DataSyncConnectionException : public DataSyncException {
public:
    DataSyncConnectionException(std::int32_t categoryValue, TString message, std::int32_t curlCodeValue = 0);
    std::int32_t GetCurlCode() const { return curlCode; }

private:
    std::int32_t curlCode;
};

// Any other failed HTTP transfer; curlCode is libcurl's result code of the transfer.
class DataSyncWebException : public DataSyncException {
public:
    DataSyncWebException(std::int32_t categoryValue, TString message, std::int32_t curlCodeValue = 0);
    std::int32_t GetCurlCode() const { return curlCode; }

private:
    std::int32_t curlCode;
};

// The service answered with its error object. The error message itself is only in the text.
class DataSyncWebResponseException : public DataSyncException {
public:
    DataSyncWebResponseException(std::int32_t categoryValue, TString message,
                                 const boost::uuids::uuid& requestIdValue = {}, TString responseIdValue = {},
                                 std::int32_t responseCodeValue = 0, TString errorIdValue = {},
                                 TString stackTraceValue = {});

    const boost::uuids::uuid& GetRequestId() const { return requestId; }
    const TString& GetResponseId() const { return responseId; }
    std::int32_t GetResponseCode() const { return responseCode; }
    const TString& GetErrorId() const { return errorId; }
    const TString& GetStackTrace() const { return stackTrace; }

private:
    boost::uuids::uuid requestId;
    TString responseId;
    std::int32_t responseCode;
    TString errorId;
    TString stackTrace;
};

// The connection to a data source's database failed; errorType is the service's refresh error type
// that the platform's error code maps to.
class DataSourceConnectionException : public DataSyncException {
public:
    DataSourceConnectionException(std::int32_t categoryValue, TString message, std::int32_t errorTypeValue = 0);
    std::int32_t GetErrorType() const { return errorType; }

private:
    std::int32_t errorType;
};

// The extract refresh of a data source failed; refreshError is the report for the service.
class DataSourceRefreshException : public DataSyncException {
public:
    DataSourceRefreshException(std::int32_t categoryValue, TString message, std::int32_t errorTypeValue = 0,
                               std::shared_ptr<DataSourceRefreshError> refreshErrorValue = {});
    std::int32_t GetErrorType() const { return errorType; }
    const std::shared_ptr<DataSourceRefreshError>& GetRefreshError() const { return refreshError; }

private:
    std::int32_t errorType;
    std::shared_ptr<DataSourceRefreshError> refreshError;
};

} // namespace DataSync
