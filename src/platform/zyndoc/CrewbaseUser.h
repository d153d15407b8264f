#pragma once
// The user a sign-in made: the server's user and site identifiers.

#include "platform/zyndoc/CrewbaseObject.h"

class CrewbaseUser : public CrewbaseObject {
public:
    CrewbaseUser(TString id, TString name, TString siteId)
        : CrewbaseObject(std::move(id), std::move(name)), m_siteId(std::move(siteId)) {}

    const TString& GetSiteID() const { return m_siteId; }

private:
    TString m_siteId;
};
