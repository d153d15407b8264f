/*
 * Creates a connection by looking up its class attribute among the registrations and calling the
 * factory found there. Callers never get null: a missing registration or factory throws as an
 * unsupported platform, while a factory that returns null throws as unable to connect, so the two
 * failures can be told apart.
 */
#include "platform/zyndata/DataConnectionFactory.h"

#include "platform/zyndata/DataConnection.h"
#include "platform/zyndata/DataSourceException.h"
#include "platform/zyndata/RegisterDataSources.h"

RefCntPtr<DataConnection> DataConnectionFactory::CreateConnection(const ConnectionAttributes& attrs) {
    const TString cls = LookupString(attrs, TString(DataConnection::attrClass));
    const RegisterDataSources::ConnectionRegistration* registration =
        RegisterDataSources::FindConnection(cls);
    if (!registration || !registration->factory)
        throw DataSourceException(u"No connection is registered for the class \"" + cls + u"\"",
                                  DataSourceExceptionType::UnsupportedPlatform);
    RefCntPtr<DataConnection> connection = registration->factory(attrs);
    if (!connection)
        throw DataSourceException(u"The connection of the class \"" + cls + u"\" could not be created",
                                  DataSourceExceptionType::UnableToConnect);
    return connection;
}
