/*
 * Keeps the client's registration at the service and the local login record in step. Signing in
 * registers first and writes the record afterwards; signing out unregisters first and deletes
 * afterwards, so a failed request leaves the local side unchanged. The forced sign-out alone goes
 * on to delete after a failure it catches. Every operation holds one recursive mutex from start to
 * end, so a slow request also delays a plain query such as IsClientLoggedIn.
 */
#include "datasync/client/ClientRegistrationHandler.h"

#include "datasync/client/ClientLoginInformation.h"
#include "datasync/client/ClientSettings.h"
#include "datasync/client/DataSyncProxy.h"
#include "datasync/client/SecureStorage.h"
#include "datasync/client/ServerConnector.h"
#include "datasync/client/SiteCollection.h"
#include "datasync/common/DataSyncClientMessages.h"
#include "datasync/common/DataSyncExceptionFactory.h"
#include "datasync/common/DateTimeTexts.h"
#include "platform/zyncore/Log.h"

namespace DataSync {
namespace {

constexpr int kMessageAlreadySignedIn = 1;
constexpr int kMessageUnregisterFailed = 112;
constexpr int kMessageNoUserCredentials = 144;

// Called before the login record is read, so a null pointer is reported as category 21, message
// 144, and not with the category 0 that ClientSettings::SetLoginInformation would raise.
void CheckLoginInformation(const std::unique_ptr<ClientLoginInformation>& loginInformation) {
    if (!loginInformation)
        throw DataSyncExceptionFactory::Instance().CreateException(21, kMessageNoUserCredentials);
}

} // namespace

ClientRegistrationHandler::ClientRegistrationHandler(std::shared_ptr<DataSyncProxy> restClient,
                                                     std::shared_ptr<SecureStorage> credentialStorage)
    : m_restClient(std::move(restClient)), m_credentialStorage(std::move(credentialStorage)) {}

// Releases the storage before the proxy, the order in which the members would be destroyed by
// themselves. Both are shared, so either lives on while someone else holds it.
ClientRegistrationHandler::~ClientRegistrationHandler() {
    m_credentialStorage.reset();
    m_restClient.reset();
}

void ClientRegistrationHandler::LoginClient(const ClientSettings& clientSettings) {
    const std::lock_guard lock(m_handlerMutex);
    // Also when the stored name is the new one: a signed-in client is never replaced silently.
    if (IsClientLoggedIn())
        throw DataSyncExceptionFactory::Instance().CreateException(1, kMessageAlreadySignedIn,
                                                                   m_credentialStorage->GetClientName());
    m_restClient->RegisterClient(clientSettings, GetTimeZoneId());
    m_credentialStorage->WriteLoginRecord(clientSettings);
}

void ClientRegistrationHandler::LogoutClient() {
    const std::lock_guard lock(m_handlerMutex);
    const std::shared_ptr<ClientSettings> record = m_credentialStorage->GetLoginRecord();
    m_restClient->UnregisterClient(*record);
    m_credentialStorage->DeleteAllCredentials();
}

void ClientRegistrationHandler::ForceLogoutClient() {
    const std::lock_guard lock(m_handlerMutex);
    // ReadLoginRecord can return null, which here means there is nothing to sign out of.
    const std::shared_ptr<ClientSettings> record = m_credentialStorage->ReadLoginRecord();
    if (!record)
        return;
    // Catches DataSyncException only; another exception type leaves the method before the deletion
    // below.
    try {
        m_restClient->UnregisterClient(*record);
    } catch (const DataSyncException& e) {
        LogMessage(3,
                   DataSyncClientMessages::Instance().FormatMessage(kMessageUnregisterFailed, e.GetText()));
    }
    m_credentialStorage->DeleteAllCredentials();
}

bool ClientRegistrationHandler::IsClientLoggedIn() {
    const std::lock_guard lock(m_handlerMutex);
    // Answers from the stored record alone; the service is not asked whether it still knows the
    // client.
    return m_credentialStorage->HasLoginRecord();
}

void ClientRegistrationHandler::SetUserCredentials(std::unique_ptr<ClientLoginInformation> loginInformation) {
    const std::lock_guard lock(m_handlerMutex);
    CheckLoginInformation(loginInformation);
    const std::shared_ptr<ClientSettings> record = m_credentialStorage->GetLoginRecord();
    // Client name and site stay as loaded, and the record is then written back whole.
    record->SetLoginInformation(std::move(loginInformation));
    m_credentialStorage->WriteLoginRecord(*record);
}

void ClientRegistrationHandler::ValidateUserCredentials(
    std::unique_ptr<ClientLoginInformation> loginInformation) {
    const std::lock_guard lock(m_handlerMutex);
    CheckLoginInformation(loginInformation);
    ServerConnector connector(m_restClient->GetServiceConnectionSettings());
    // An in-memory copy: the stored record keeps its login information.
    const std::shared_ptr<ClientSettings> record = m_credentialStorage->GetLoginRecord();
    record->SetLoginInformation(std::move(loginInformation));
    // The method returns nothing, so a failed sign-in can reach the caller only as an exception.
    connector.SignIn(*record);
}

std::shared_ptr<ClientSettings> ClientRegistrationHandler::GetClientSettings() {
    const std::lock_guard lock(m_handlerMutex);
    // Can be null, as ForceLogoutClient allows for, so callers have to check.
    return m_credentialStorage->ReadLoginRecord();
}

std::shared_ptr<SiteCollection>
ClientRegistrationHandler::GetSites(std::unique_ptr<ClientLoginInformation> loginInformation) {
    const std::lock_guard lock(m_handlerMutex);
    return m_restClient->GetSites(std::move(loginInformation));
}

} // namespace DataSync
