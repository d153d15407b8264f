#pragma once
// Builds the client core's exceptions from the client catalogue: the general forms by category and
// message, and the fixed creators the REST client, the credential store and the handlers call.
// A process-wide singleton.

#include "datasync/common/DataSyncException.h"
#include "datasync/common/ExceptionFactory.h"
#include "datasync/common/ProcessSingleton.h"

#include <boost/uuid/uuid.hpp>
#include <cstdint>
#include <vector>

namespace DataSync {

enum class RefreshType : std::int32_t;

class DataSyncExceptionFactory final : public ExceptionFactory {
public:
    static const DataSyncExceptionFactory& Instance();

    ~DataSyncExceptionFactory() override;

    // Every creator formats, logs at severity 4 and returns the exception for the caller to throw,
    // except the two Throw... creators, which throw it themselves.
    DataSyncException CreateException(int category, int messageId) const;
    DataSyncException CreateException(int category, int messageId, const TString& argument) const;
    DataSyncException CreateException(int category, int messageId, const TString& argument1,
                                      const TString& argument2) const;
    DataSyncException CreateException(int category, int messageId,
                                      const std::vector<TString>& arguments) const;

    // Category 3, message 2.
    [[noreturn]] void ThrowClientIsNotFound(const TString& message) const;
    // Category 5, message 4.
    ClientIsUnauthorizedException CreateClientIsUnauthorizedException(const TString& message) const;
    // Category 6, message 5.
    [[noreturn]] void ThrowClientNameConflict(const TString& message) const;
    // Category 11, message 65.
    DataSyncConnectionException CreateConnectionException(std::int32_t curlCode,
                                                          const TString& curlErrorText) const;
    // Category 15, message 80.
    DataSyncWebException CreateWebException(std::int32_t curlCode, const TString& curlErrorText) const;
    // Category 24, message 83; the error message goes only into the text.
    DataSyncWebResponseException CreateWebResponseException(const boost::uuids::uuid& requestId,
                                                            const TString& responseId,
                                                            std::int32_t responseCode, const TString& errorId,
                                                            const TString& errorMessage,
                                                            const TString& stackTrace) const;
    // Message 147 with the data source (category 23 at its call site).
    DataSourceRefreshNotAllowedException CreateRefreshNotAllowedException(int category, int messageId,
                                                                          const TString& dataSource) const;
    // Category 0 with the store's message: 68 delete, 84 read, 109 write, 7 no login record.
    SecureStorageException CreateSecureStorageException(int messageId, const TString& text) const;

    // Category 8, message 61 with the data source and the error text; errorType is the refresh error
    // type of the platform's error code. Defined with the refresh error records, in the client library.
    DataSourceConnectionException CreateDataSourceConnectionException(const TString& dataSource,
                                                                      std::int32_t errorCode,
                                                                      const TString& errorText) const;
    // Category 14, message 85 with the URI and the error text, carrying the service's error report
    // (error time: local now); errorType is the refresh error type of the error code. In the client library.
    DataSourceRefreshException CreateDataSourceRefreshException(const TString& dataSourceName,
                                                                const TString& dataSourceUri,
                                                                RefreshType refreshType, std::int32_t errorCode,
                                                                const TString& errorText) const;

    // General forms, one per subclass; the added fields stay zero or empty.
    ClientIsNotFoundException CreateClientIsNotFoundException(int category, int messageId,
                                                              const std::vector<TString>& arguments) const;
    ClientIsUnauthorizedException
    CreateClientIsUnauthorizedException(int category, int messageId,
                                        const std::vector<TString>& arguments) const;
    ClientNameConflictException
    CreateClientNameConflictException(int category, int messageId,
                                      const std::vector<TString>& arguments) const;
    DataSyncConnectionException CreateConnectionException(int category, int messageId,
                                                          const std::vector<TString>& arguments) const;
    DataSyncWebException CreateWebException(int category, int messageId,
                                            const std::vector<TString>& arguments) const;
    DataSyncWebResponseException CreateWebResponseException(int category, int messageId,
                                                            const std::vector<TString>& arguments) const;
    DataSourceRefreshNotAllowedException
    CreateRefreshNotAllowedException(int category, int messageId,
                                     const std::vector<TString>& arguments) const;
    SecureStorageException CreateSecureStorageException(int category, int messageId,
                                                        const std::vector<TString>& arguments) const;

private:
    friend class ProcessSingleton<DataSyncExceptionFactory>;
    DataSyncExceptionFactory();

    // The one path of every creator: format and log, then build E from category, text and its fields.
    template <typename E, typename... Fields>
    E Create(int category, int messageId, const std::vector<TString>& arguments,
             const Fields&... fields) const {
        return E(category, FormatAndLog(*m_messages, messageId, arguments), fields...);
    }

    const IDataSyncMessages* m_messages;
};

} // namespace DataSync
