/*
 * Prepares the proxy credentials and performs a password sign-in to the Crewbase server. The
 * constructor writes the proxy user name and password into the application-wide configuration, so
 * it takes effect before SignIn opens a connection. SignIn then asks the server for its
 * authentication information, switches that to password sign-in and logs in with it.
 */
#include "datasync/client/ServerConnector.h"

#include "datasync/client/ClientLoginInformation.h"
#include "datasync/client/ClientSettings.h"
#include "datasync/client/ProxyServer.h"
#include "datasync/client/ServiceConnectionSettings.h"
#include "datasync/common/DataSyncExceptionFactory.h"
#include "platform/zyncore/AppConfig.h"
#include "platform/zyncore/QtTextConversion.h"
#include "platform/zyncore/VeltaraException.h"

#include <QCoreApplication>

namespace DataSync {
namespace {

constexpr int kMessageSignInFailed = 66;

} // namespace

ServerConnector::ServerConnector(std::shared_ptr<ServiceConnectionSettings> settings)
    : m_settings(std::move(settings)) {
    // Only the configured record's credentials reach the platform; the proxy itself is the one the
    // environment gives the server connection.
    const std::shared_ptr<ProxyServer> proxy = m_settings->GetProxyServer();
    AppConfig& config = AppConfig::GetInstance();
    // Without a proxy record empty texts are written, so that credentials set by an earlier
    // connector do not stay in the shared configuration.
    config.SetProxyUsername(proxy ? proxy->GetUserName() : TString());
    config.SetProxyPassword(proxy ? proxy->GetUserPassword() : TString());
}

CrewbaseConnectionRef ServerConnector::SignIn(const ClientSettings& loginRecord) {
    try {
        auto connection =
            MakeRefCnt<CrewbaseConnection>(m_settings->GetServiceUrl(), &m_authenticator,
                                           QStringToTString(QCoreApplication::organizationName()), true);
        // The default site is passed as an empty text. The same value goes into the credentials
        // and the authentication query, so both refer to one site.
        const TString site = loginRecord.IsDefaultSite() ? TString() : loginRecord.GetSiteUri();
        const ClientLoginInformation& login = loginRecord.GetLoginInformation();
        const auto credentials =
            MakeRefCnt<CrewbaseCredentials>(login.GetUserName(), login.GetUserPassword(), site);
        const RefCntPtr<CrewbaseAuthInfo> info = connection->DoGetAuthInformation(nullptr, site);
        // Sign in with user name and password.
        info->SetPasswordSignIn(1);
        connection->DoUserLogin(info, credentials, true);
        return connection;
    } catch (const VeltaraException& e) {
        // Only platform exceptions are translated; others pass through unchanged.
        throw DataSyncExceptionFactory::Instance().CreateException(11, kMessageSignInFailed,
                                                                   e.CollateMessagesForLog());
    }
}

} // namespace DataSync
