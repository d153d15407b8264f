/*
 * Turns a category and a message identifier, with no, one, two or a list of text arguments, into a
 * DataSyncCommandException returned by value. The constructor is private and open to the singleton
 * template as a friend, so callers go through Instance(), whose const reference still allows each
 * creator because they are all const.
 */
#pragma once
// Builds the command line's exceptions from the command catalogue. A process-wide singleton.

#include "datasync/common/DataSyncException.h"
#include "datasync/common/ExceptionFactory.h"
#include "datasync/common/ProcessSingleton.h"

#include <vector>

namespace DataSync {

class DataSyncCommandExceptionFactory final : public ExceptionFactory {
public:
    static const DataSyncCommandExceptionFactory& Instance();

    ~DataSyncCommandExceptionFactory() override;

    // The caller throws what these return.
    DataSyncCommandException CreateException(int category, int messageId) const;
    DataSyncCommandException CreateException(int category, int messageId, const TString& argument) const;
    DataSyncCommandException CreateException(int category, int messageId, const TString& argument1,
                                             const TString& argument2) const;
    DataSyncCommandException CreateException(int category, int messageId,
                                             const std::vector<TString>& arguments) const;

private:
    friend class ProcessSingleton<DataSyncCommandExceptionFactory>;
    DataSyncCommandExceptionFactory();

    // Pointer to const: the factory can look up and format texts through it but cannot call
    // AddMessage, which is not const.
    const IDataSyncMessages* m_messages;
};

} // namespace DataSync
