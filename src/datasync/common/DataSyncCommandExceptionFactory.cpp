/*
 * Turns a message identifier and its arguments into a command exception, using the command
 * catalogue. The overloads for no, one and two arguments pack them into a vector and forward to
 * the last one, so the text is formed in one place. The exception is returned, not thrown;
 * throwing it is up to the caller.
 */
#include "datasync/common/DataSyncCommandExceptionFactory.h"

#include "datasync/common/DataSyncCommandMessages.h"

namespace DataSync {

const DataSyncCommandExceptionFactory& DataSyncCommandExceptionFactory::Instance() {
    return ProcessSingleton<DataSyncCommandExceptionFactory>::Instance();
}

// Asking for the catalogue here means it is built before the factory is complete. Only its address
// is kept, as it belongs to its own singleton.
DataSyncCommandExceptionFactory::DataSyncCommandExceptionFactory()
    : m_messages(&DataSyncCommandMessages::Instance()) {}

DataSyncCommandExceptionFactory::~DataSyncCommandExceptionFactory() = default;

DataSyncCommandException DataSyncCommandExceptionFactory::CreateException(int category, int messageId) const {
    return CreateException(category, messageId, std::vector<TString>{});
}

DataSyncCommandException DataSyncCommandExceptionFactory::CreateException(int category, int messageId,
                                                                          const TString& argument) const {
    // The vector type is spelled out because a bare braced argument could also match this same
    // overload, which would then call itself.
    return CreateException(category, messageId, std::vector<TString>{argument});
}

DataSyncCommandException DataSyncCommandExceptionFactory::CreateException(int category, int messageId,
                                                                          const TString& argument1,
                                                                          const TString& argument2) const {
    return CreateException(category, messageId, std::vector<TString>{argument1, argument2});
}

DataSyncCommandException
DataSyncCommandExceptionFactory::CreateException(int category, int messageId,
                                                 const std::vector<TString>& arguments) const {
    // The text is formed when the exception is created, so an exception that is created and never
    // thrown has still passed through FormatAndLog.
    return DataSyncCommandException(category, FormatAndLog(*m_messages, messageId, arguments));
}

} // namespace DataSync
