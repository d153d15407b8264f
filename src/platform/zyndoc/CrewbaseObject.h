#pragma once
// An object the Crewbase server keeps (a user, a project, a data source): its identifier and name as
// the server gives them.

#include "platform/zyncore/TString.h"
#include "platform/zynsys/RefCntObject.h"

class CrewbaseObject : public RefCntObject {
public:
    CrewbaseObject(TString id, TString name) : m_id(std::move(id)), m_name(std::move(name)) {}

    const TString& GetID() const { return m_id; }
    const TString& GetName() const { return m_name; }

private:
    TString m_id;
    TString m_name;
};
