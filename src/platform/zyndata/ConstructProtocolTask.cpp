/*
 * Turns a protocol creator into either a usable protocol or an exception: a missing creator and a
 * null result both become UnableToConnect errors naming the connection class, whether the creator
 * ran inline or on a worker.
 */
#include "platform/zyndata/ConstructProtocolTask.h"

#include "platform/zyndata/DataConnection.h"
#include "platform/zyndata/DataSourceException.h"

#include <exception>
#include <thread>

ProtocolRef ConstructProtocolTask::NewProtocol(Protocol::Creator creator, const ConnectionAttributes& attrs,
                                               bool onThread) {
    const TString cls = LookupString(attrs, TString(DataConnection::attrClass));
    if (!creator)
        throw DataSourceException(u"No protocol creator for the connection class \"" + cls + u"\"",
                                  DataSourceExceptionType::UnableToConnect);
    ProtocolRef protocol;
    if (onThread) {
        // An exception leaving a thread's function ends the process, so the worker stores it here
        // and the caller rethrows it after the join.
        std::exception_ptr failure;
        std::thread worker([&] {
            try {
                protocol = creator(attrs);
            } catch (...) {
                failure = std::current_exception();
            }
        });
        // The worker writes to this frame's locals by reference, so neither may be read, nor the
        // frame left, before the join.
        worker.join();
        if (failure)
            std::rethrow_exception(failure);
    } else {
        protocol = creator(attrs);
    }
    // A creator that gave up without an error still failed to connect.
    if (!protocol)
        throw DataSourceException(u"Unable to connect: no protocol was created for the connection class \"" +
                                      cls + u"\"",
                                  DataSourceExceptionType::UnableToConnect);
    return protocol;
}
