#pragma once
// The vocabulary of command-line parameters: their names, the usage and description texts that the
// help shows, and which of them carry a secret.

#include "platform/zyncore/TString.h"

namespace DataSync {

namespace CommandParameters {
inline constexpr char16_t kService[] = u"--service";
inline constexpr char16_t kRemoteAgentService[] = u"--remoteAgentService";
inline constexpr char16_t kProxyHost[] = u"--proxyHost";
inline constexpr char16_t kProxyPort[] = u"--proxyPort";
inline constexpr char16_t kProxyProtocol[] = u"--proxyProtocol";
inline constexpr char16_t kProxyUser[] = u"--proxyUser";
inline constexpr char16_t kProxyPassword[] = u"--proxyPassword";
inline constexpr char16_t kIgnoreCertificatesErrors[] = u"--ignoreCertificatesErrors";
inline constexpr char16_t kConnectionTimeout[] = u"--connectionTimeout";
inline constexpr char16_t kRequestTimeout[] = u"--requestTimeout";
inline constexpr char16_t kSite[] = u"--site";
inline constexpr char16_t kClient[] = u"--client";
inline constexpr char16_t kUser[] = u"--user";
inline constexpr char16_t kPassword[] = u"--password";
inline constexpr char16_t kDataSource[] = u"--dataSource";
inline constexpr char16_t kConnectionFilePath[] = u"--connectionFilePath";
inline constexpr char16_t kProject[] = u"--project";
inline constexpr char16_t kFull[] = u"--full";
inline constexpr char16_t kTimeout[] = u"--timeout";
inline constexpr char16_t kForce[] = u"--force";
inline constexpr char16_t kRestartInterval[] = u"--restartInterval";
} // namespace CommandParameters

inline constexpr char16_t kDefaultProjectName[] = u"default";
inline constexpr char16_t kCommandLogFileName[] = u"DataSyncCommand.log";

// Texts of the help tables; a name the tables lack raises command message 153.
TString GetParameterUsage(const TString& name);
TString GetParameterDescription(const TString& name);

// Parameters whose value is a password: wiped from the argument memory, "-" reads standard input.
bool IsSecretParameter(const TString& name);

} // namespace DataSync
