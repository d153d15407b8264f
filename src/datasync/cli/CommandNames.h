/*
 * Keeps the spelling of each command in one place as UTF-16 constants. A command hands its
 * constant to its base class constructor as its name, as DeleteDataSourceCredentialsCommand does,
 * and the first argument of the command line is matched against such names. Being inline constexpr
 * variables, they can be included in many source files and still be one object each.
 */
#pragma once
// The names of the program's commands, as the user sees them in messages and help.

namespace DataSync::CommandNames {
// The factory's lookup ignores case, so no two names may differ in case alone: "Login" and "login"
// would be the same key.
inline constexpr char16_t kHelp[] = u"help";
inline constexpr char16_t kShowConfiguration[] = u"showConfiguration";
inline constexpr char16_t kSetServiceConnection[] = u"setServiceConnection";
inline constexpr char16_t kSetDataSyncRestartInterval[] = u"setDataSyncRestartInterval";
inline constexpr char16_t kAsService[] = u"asService";
inline constexpr char16_t kGetSites[] = u"getSites";
inline constexpr char16_t kLogin[] = u"login";
inline constexpr char16_t kLogout[] = u"logout";
inline constexpr char16_t kGetDataSources[] = u"getDataSources";
inline constexpr char16_t kGetDataSourceWebUrl[] = u"getDataSourceWebUrl";
inline constexpr char16_t kSetDataSourceCredentials[] = u"setDataSourceCredentials";
inline constexpr char16_t kDeleteDataSourceCredentials[] = u"deleteDataSourceCredentials";
inline constexpr char16_t kSetDataSourceConnectionFilePath[] = u"setDataSourceConnectionFilePath";
inline constexpr char16_t kRefreshDataSource[] = u"refreshDataSource";
inline constexpr char16_t kRemoveDataSource[] = u"removeDataSource";
inline constexpr char16_t kInstall[] = u"install";
inline constexpr char16_t kUninstall[] = u"uninstall";
inline constexpr char16_t kPreUpgrade[] = u"preUpgrade";
inline constexpr char16_t kPostUpgrade[] = u"postUpgrade";
inline constexpr char16_t kEnableAutoStart[] = u"enableAutoStart";
inline constexpr char16_t kDisableAutoStart[] = u"disableAutoStart";
} // namespace DataSync::CommandNames
