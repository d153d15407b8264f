/*
 * Edits the stored connection settings in three steps that must run in this order: Init loads the
 * current settings, a recognised parameter overwrites one of them in memory, and Execute writes
 * the result back. Because parsing starts from the loaded values, a setting missing from the
 * command line survives. Until Init has run the settings pointer is null, and both parsing and
 * execution dereference it.
 */
#include "datasync/cli/SetServiceConnectionCommand.h"

#include "datasync/cli/CommandMessageText.h"
#include "datasync/cli/CommandNames.h"
#include "datasync/cli/CommandParameters.h"
#include "datasync/cli/IgnoreCase.h"
#include "datasync/cli/SecretArguments.h"
#include "datasync/client/DataSyncConfiguration.h"
#include "datasync/client/ProxyServer.h"
#include "datasync/client/ServiceConnectionSettings.h"

namespace DataSync {

SetServiceConnectionCommand::SetServiceConnectionCommand()
    : DataSyncCommand(CommandNames::kSetServiceConnection, 27) {}

SetServiceConnectionCommand::~SetServiceConnectionCommand() = default;

TString SetServiceConnectionCommand::GetHelp() const {
    using namespace CommandParameters;
    return FormatHelp({kService, kRemoteAgentService, kProxyHost, kProxyPort, kProxyProtocol, kProxyUser,
                       kProxyPassword, kRequestTimeout, kConnectionTimeout, kIgnoreCertificatesErrors});
}

void SetServiceConnectionCommand::Init() {
    // Only the settings are kept, not the configuration they came from, so Execute has to load it
    // again before it can save.
    m_settings = DataSyncConfiguration::LoadOrCreate()->GetServiceConnectionSettings();
}

bool SetServiceConnectionCommand::TrySetParameter(const TString& name, const TString& value) {
    using namespace CommandParameters;
    // The base class gets the first chance: a name it takes never reaches the settings below.
    if (DataSyncCommand::TrySetParameter(name, value))
        return true;
    const auto is = [&name](const char16_t* parameter) { return EqualsIgnoreCase(name, parameter); };
    if (is(kService))
        m_settings->SetServiceUrl(value);
    else if (is(kRemoteAgentService))
        m_settings->SetRemoteAgentServiceUrl(value);
    else if (is(kProxyHost))
        m_settings->GetProxyServer()->SetServerName(value);
    else if (is(kProxyPort))
        m_settings->GetProxyServer()->SetServerPort(value.toInt());
    else if (is(kProxyProtocol))
        m_settings->GetProxyServer()->SetProtocol(ParseProxyProtocol(value));
    else if (is(kProxyUser))
        m_settings->GetProxyServer()->SetUserName(value);
    else if (is(kProxyPassword)) {
        // The resolved password is a plain local copy, wiped as soon as the settings have taken
        // it.
        TString password = ResolveSecretValue(name, value);
        m_settings->GetProxyServer()->SetUserPassword(password);
        WipeTString(password);
    } else if (is(kIgnoreCertificatesErrors))
        // The value is not looked at: the switch cannot be cleared through this command.
        m_settings->SetIgnoreCertificatesErrors(true);
    else if (is(kConnectionTimeout))
        m_settings->SetConnectionTimeout(boost::posix_time::seconds(value.toLongLong()));
    else if (is(kRequestTimeout))
        m_settings->SetRequestTimeout(boost::posix_time::seconds(value.toLongLong()));
    else
        return false;
    return true;
}

void SetServiceConnectionCommand::Execute() {
    LogProgress(u"Setting the connection settings for service: " + m_settings->GetServiceUrl());
    const auto configuration = DataSyncConfiguration::LoadOrCreate();
    // Only the connection settings are replaced; the rest of the configuration is saved as this
    // second load returned it.
    configuration->SetServiceConnectionSettings(m_settings);
    configuration->Save();
    ReportResult(FormatCommandMessage(47, {m_settings->GetServiceUrl()}));
}

} // namespace DataSync
