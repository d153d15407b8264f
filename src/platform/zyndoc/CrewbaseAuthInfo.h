#pragma once
// How a site of the server lets users sign in: the methods it offers and the site they belong to.
// The caller chooses password sign-in before DoUserLogin; no other method is spoken.

#include "platform/zyncore/TString.h"
#include "platform/zynsys/RefCntObject.h"

#include <vector>

class CrewbaseAuthInfo : public RefCntObject {
public:
    static constexpr const char16_t* kPasswordMethod = u"password";

    CrewbaseAuthInfo(std::vector<TString> methods, TString site)
        : m_methods(std::move(methods)), m_site(std::move(site)) {}

    const std::vector<TString>& GetMethods() const { return m_methods; }
    bool OffersPasswordSignIn() const;
    const TString& GetSite() const { return m_site; }
    // 1 chooses sign-in with user name and password.
    void SetPasswordSignIn(int on) { m_passwordSignIn = on != 0; }
    bool GetPasswordSignIn() const { return m_passwordSignIn; }

private:
    std::vector<TString> m_methods;
    TString m_site;
    bool m_passwordSignIn = false;
};
