#pragma once
// The credentials of one sign-in: user name, password and site (empty: the default site). The
// password is wiped when the object goes.

#include "platform/zyncore/TString.h"
#include "platform/zynsys/RefCntObject.h"

class CrewbaseCredentials : public RefCntObject {
public:
    CrewbaseCredentials(const TString& user, const TString& password, const TString& site);
    ~CrewbaseCredentials() override;
    CrewbaseCredentials(const CrewbaseCredentials&) = delete;
    CrewbaseCredentials& operator=(const CrewbaseCredentials&) = delete;

    const TString& GetUserName() const { return m_user; }
    const TString& GetPassword() const { return m_password; }
    const TString& GetSite() const { return m_site; }

private:
    TString m_user;
    TString m_password;
    TString m_site;
};
