#pragma once
// The small functions the registration hands the data layer for each connector class: the connection
// factory, the protocol creator (one protocol class, or a choice between two) and the protocol wrapper
// that runs the creator through ConstructProtocolTask. Written once as templates; each connector class
// instantiates them with its own classes.

#include "platform/zyndata/ConstructProtocolTask.h"
#include "platform/zyndata/DataConnection.h"
#include "platform/zyndata/Protocol.h"

// Allocates and constructs the connection from the attributes and returns it holding one reference.
// A throwing constructor gives the memory back (the new-expression frees it) and the exception passes.
template <class Connection> RefCntPtr<DataConnection> CreateConnectionOf(const ConnectionAttributes& attrs) {
    return RefCntPtr<DataConnection>(new Connection(attrs));
}

// Protocol creators: construct the class from the attributes, or from a private copy of them.
template <class Proto> ProtocolRef CreateProtocolOf(const ConnectionAttributes& attrs) {
    return ProtocolRef(new Proto(attrs));
}
template <class Proto> ProtocolRef CreateProtocolFromCopy(const ConnectionAttributes& attrs) {
    ConnectionAttributes copy = attrs;
    return ProtocolRef(new Proto(copy));
}
// The same for a connector's own NewProtocol function.
template <Protocol::Creator NewProtocol> ProtocolRef CreateFromCopy(const ConnectionAttributes& attrs) {
    ConnectionAttributes copy = attrs;
    return NewProtocol(copy);
}

// OLE DB or ODBC: the connection's customization "CAP_ODBC_USE_NATIVE_PROTOCOL", when set, overrides
// its attribute DataConnection::attrNativeODBCProtocol; "no" chooses the OLE DB creator, anything else
// the ODBC creator, which then sees the attribute "yes". A connection of the class is made first (and
// held until the protocol exists). Both creators get a private copy; the caller's map is unchanged.
ProtocolRef CreateNativeChoiceProtocol(const ConnectionAttributes& attrs, Protocol::Creator oleDb,
                                       Protocol::Creator odbc);
// As the native choice, but only the attribute decides and no connection is made.
ProtocolRef CreateMySQLChoiceProtocol(const ConnectionAttributes& attrs, Protocol::Creator myOdbc,
                                      Protocol::Creator mySqlOdbc);
// A workbook opened locally gets the local creator, any other (or none named) the OLAP creator.
ProtocolRef CreateLocationChoiceProtocol(const ConnectionAttributes& attrs, Protocol::Creator local,
                                         Protocol::Creator olap);

template <Protocol::Creator OleDb, Protocol::Creator Odbc>
ProtocolRef NativeChoiceCreator(const ConnectionAttributes& attrs) {
    return CreateNativeChoiceProtocol(attrs, OleDb, Odbc);
}
template <Protocol::Creator MyOdbc, Protocol::Creator MySqlOdbc>
ProtocolRef MySQLChoiceCreator(const ConnectionAttributes& attrs) {
    return CreateMySQLChoiceProtocol(attrs, MyOdbc, MySqlOdbc);
}
template <Protocol::Creator Local, Protocol::Creator Olap>
ProtocolRef LocationChoiceCreator(const ConnectionAttributes& attrs) {
    return CreateLocationChoiceProtocol(attrs, Local, Olap);
}

// Whether a protocol of the attributes connects on a worker thread.
using ConnectOnThreadFunction = bool (*)(const ConnectionAttributes& attrs);
// The flag of the protocols that always connect on a worker thread.
bool AlwaysConnectOnThread(const ConnectionAttributes& attrs);

// The protocol wrapper the protocol registry receives: the creator run by ConstructProtocolTask with
// the connect-on-thread flag computed from the same attributes.
template <Protocol::Creator Create, ConnectOnThreadFunction OnThread>
ProtocolRef ConstructProtocolWith(const ConnectionAttributes& attrs) {
    return ConstructProtocolTask::NewProtocol(Create, attrs, OnThread(attrs));
}
template <Protocol::Creator Create> ProtocolRef ConstructProtocol(const ConnectionAttributes& attrs) {
    return ConstructProtocolWith<Create, &ProtocolBase::CheckConnectOnThread>(attrs);
}
