#pragma once
// What a caller gives a connection configuration when it starts editing a connection: the server,
// port, database and user it was asked for. Empty texts mean "not given".

#include "platform/zyncore/TString.h"
#include "platform/zynsys/RefCntObject.h"

class DSConnectorParams : public RefCntObject {
public:
    DSConnectorParams() = default;
    DSConnectorParams(TString server, TString port, TString database, TString username)
        : m_server(std::move(server)), m_port(std::move(port)), m_database(std::move(database)),
          m_username(std::move(username)) {}

    const TString& Server() const { return m_server; }
    const TString& Port() const { return m_port; }
    const TString& Database() const { return m_database; }
    const TString& Username() const { return m_username; }

private:
    TString m_server;
    TString m_port;
    TString m_database;
    TString m_username;
};
