#pragma once
// A data source published on the server. Its identifier is its URI, the identifier the service's
// remote-agent API gives it, so GetID and GetURI are the same text.

#include "platform/zyndoc/CrewbaseObject.h"

class CrewbaseDataSource : public CrewbaseObject {
public:
    CrewbaseDataSource(TString id, TString name, TString uri, TString projectId)
        : CrewbaseObject(std::move(id), std::move(name)), m_uri(std::move(uri)),
          m_projectId(std::move(projectId)) {}

    const TString& GetURI() const { return m_uri; }
    const TString& GetProjectID() const { return m_projectId; }

private:
    TString m_uri;
    TString m_projectId;
};
