#include "platform/zyndoc/CrewbaseCredentials.h"

CrewbaseCredentials::CrewbaseCredentials(const TString& user, const TString& password, const TString& site)
    : m_user(user), m_site(site) {
    // Reserved up front, so the copy never grows into a second, unwiped buffer.
    m_password.reserve(password.size());
    m_password = password;
}

CrewbaseCredentials::~CrewbaseCredentials() {
    WipeTString(m_password);
}
