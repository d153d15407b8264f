/*
 * Creates the client's typed exceptions by funnelling the convenience forms into list forms and
 * those into the Create template, which formats and logs the text before it builds the object. The
 * fixed forms supply the category and message number themselves, while the general forms take both
 * from the caller. Logging happens on creation, not on throw, so an exception that is created and
 * then dropped still leaves a log entry. The only state is the catalogue pointer set by the
 * constructor.
 */
#include "datasync/common/DataSyncExceptionFactory.h"

#include "datasync/common/DataSyncClientMessages.h"
#include "datasync/common/UuidText.h"

namespace DataSync {

const DataSyncExceptionFactory& DataSyncExceptionFactory::Instance() {
    return ProcessSingleton<DataSyncExceptionFactory>::Instance();
}

// The catalogue is requested during construction, so m_messages is set before any creator can run.
// The factory keeps just the pointer, so the catalogue must outlive it.
DataSyncExceptionFactory::DataSyncExceptionFactory() : m_messages(&DataSyncClientMessages::Instance()) {}

DataSyncExceptionFactory::~DataSyncExceptionFactory() = default;

DataSyncException DataSyncExceptionFactory::CreateException(int category, int messageId) const {
    // The vector type is spelled out because a bare {} could also become an empty TString, which
    // would make the call ambiguous.
    return CreateException(category, messageId, std::vector<TString>{});
}

DataSyncException DataSyncExceptionFactory::CreateException(int category, int messageId,
                                                            const TString& argument) const {
    // The explicit vector is essential: with {argument} alone, overload resolution would prefer
    // the TString form, and this method would call itself without end.
    return CreateException(category, messageId, std::vector<TString>{argument});
}

DataSyncException DataSyncExceptionFactory::CreateException(int category, int messageId,
                                                            const TString& argument1,
                                                            const TString& argument2) const {
    return CreateException(category, messageId, std::vector<TString>{argument1, argument2});
}

DataSyncException DataSyncExceptionFactory::CreateException(int category, int messageId,
                                                            const std::vector<TString>& arguments) const {
    return Create<DataSyncException>(category, messageId, arguments);
}

void DataSyncExceptionFactory::ThrowClientIsNotFound(const TString& message) const {
    // The text is formatted and logged before the throw. The static type is
    // ClientIsNotFoundException, so handlers can catch this case apart from the base class.
    throw CreateClientIsNotFoundException(3, 2, {message});
}

ClientIsUnauthorizedException
DataSyncExceptionFactory::CreateClientIsUnauthorizedException(const TString& message) const {
    return CreateClientIsUnauthorizedException(5, 4, {message});
}

void DataSyncExceptionFactory::ThrowClientNameConflict(const TString& message) const {
    // The braces are enough here, since the three-parameter creator has no overload that takes a
    // single TString.
    throw CreateClientNameConflictException(6, 5, {message});
}

DataSyncConnectionException
DataSyncExceptionFactory::CreateConnectionException(std::int32_t curlCode,
                                                    const TString& curlErrorText) const {
    // The error text goes into the message, while curlCode travels as an extra field and becomes
    // the third constructor argument. The code itself is not among the format arguments, so
    // handlers read it through GetCurlCode().
    return Create<DataSyncConnectionException>(11, 65, {curlErrorText}, curlCode);
}

DataSyncWebException DataSyncExceptionFactory::CreateWebException(std::int32_t curlCode,
                                                                  const TString& curlErrorText) const {
    return Create<DataSyncWebException>(15, 80, {curlErrorText}, curlCode);
}

DataSyncWebResponseException DataSyncExceptionFactory::CreateWebResponseException(
    const boost::uuids::uuid& requestId, const TString& responseId, std::int32_t responseCode,
    const TString& errorId, const TString& errorMessage, const TString& stackTrace) const {
    // The order of the list decides which placeholder each value fills. The response code is
    // converted because arguments are texts: 404 goes in as "404", while the exception keeps the
    // integer. The six values stay within the catalogue's limit of eight.
    const std::vector<TString> arguments{UuidToTString(requestId),
                                         responseId,
                                         TString::number(responseCode),
                                         errorId,
                                         errorMessage,
                                         stackTrace};
    // The fields after the argument list are forwarded by position to the constructor.
    // errorMessage is left out on purpose of that list, since the constructor has no parameter for
    // it; adding it would shift stackTrace out of place.
    return Create<DataSyncWebResponseException>(24, 83, arguments, requestId, responseId, responseCode,
                                                errorId, stackTrace);
}

DataSourceRefreshNotAllowedException
DataSyncExceptionFactory::CreateRefreshNotAllowedException(int category, int messageId,
                                                           const TString& dataSource) const {
    // Naming the vector selects the list overload below; a braced dataSource would select this
    // same method again.
    return CreateRefreshNotAllowedException(category, messageId, std::vector<TString>{dataSource});
}

SecureStorageException DataSyncExceptionFactory::CreateSecureStorageException(int messageId,
                                                                              const TString& text) const {
    // The category is fixed at 0, so the message number is what tells one storage failure from
    // another.
    return CreateSecureStorageException(0, messageId, std::vector<TString>{text});
}

// From here on come the list forms. They choose the exception type and leave category, message
// number and arguments to the caller, who must supply as many arguments as the chosen text has
// placeholders.
ClientIsNotFoundException
DataSyncExceptionFactory::CreateClientIsNotFoundException(int category, int messageId,
                                                          const std::vector<TString>& arguments) const {
    return Create<ClientIsNotFoundException>(category, messageId, arguments);
}

ClientIsUnauthorizedException
DataSyncExceptionFactory::CreateClientIsUnauthorizedException(int category, int messageId,
                                                              const std::vector<TString>& arguments) const {
    return Create<ClientIsUnauthorizedException>(category, messageId, arguments);
}

ClientNameConflictException
DataSyncExceptionFactory::CreateClientNameConflictException(int category, int messageId,
                                                            const std::vector<TString>& arguments) const {
    return Create<ClientNameConflictException>(category, messageId, arguments);
}

DataSyncConnectionException
DataSyncExceptionFactory::CreateConnectionException(int category, int messageId,
                                                    const std::vector<TString>& arguments) const {
    // No field is passed, so the constructor's default gives a curl code of 0. That is libcurl's
    // success value, so here it means that no code was given, not that a transfer succeeded.
    return Create<DataSyncConnectionException>(category, messageId, arguments);
}

DataSyncWebException
DataSyncExceptionFactory::CreateWebException(int category, int messageId,
                                             const std::vector<TString>& arguments) const {
    return Create<DataSyncWebException>(category, messageId, arguments);
}

DataSyncWebResponseException
DataSyncExceptionFactory::CreateWebResponseException(int category, int messageId,
                                                     const std::vector<TString>& arguments) const {
    // The identifiers, response code and stack trace take the constructor's defaults. Any such
    // details the caller wants to keep must be in the arguments, and then they exist only in the
    // text.
    return Create<DataSyncWebResponseException>(category, messageId, arguments);
}

DataSourceRefreshNotAllowedException
DataSyncExceptionFactory::CreateRefreshNotAllowedException(int category, int messageId,
                                                           const std::vector<TString>& arguments) const {
    return Create<DataSourceRefreshNotAllowedException>(category, messageId, arguments);
}

SecureStorageException
DataSyncExceptionFactory::CreateSecureStorageException(int category, int messageId,
                                                       const std::vector<TString>& arguments) const {
    return Create<SecureStorageException>(category, messageId, arguments);
}

} // namespace DataSync
