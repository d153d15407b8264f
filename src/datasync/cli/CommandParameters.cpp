/*
 * Answers questions about a parameter name: its usage text, its description and whether its value
 * is a password. The two text getters go through FindParameter to one table that is built on first
 * use and not changed afterwards. IsSecretParameter does not consult that table, so a new password
 * parameter has to be added to its test as well as to the table.
 */
#include "datasync/cli/CommandParameters.h"

#include "datasync/cli/IgnoreCase.h"
#include "datasync/common/DataSyncCommandExceptionFactory.h"

#include <map>

namespace DataSync {

namespace {

// The usage is the form to type, with the value's placeholder in angle brackets; "--full" has no
// placeholder because it is shown as a bare name.
struct ParameterTexts {
    TString usage;
    TString description;
};

const std::map<TString, ParameterTexts>& ParameterTable() {
    using namespace CommandParameters;
    // A function-local static is initialised once, on the first call, even when threads race for
    // it, so no initialisation order between source files matters. With no comparator given, the
    // keys are ordered by TString's own comparison and not by LessIgnoreCase, so look names up
    // with the constants of CommandParameters.
    static const std::map<TString, ParameterTexts> table{
        {kService,                  {u"--service=<service_url>", u"The URL of the service."}                      },
        {kRemoteAgentService,
         {u"--remoteAgentService=<remote_agent_service_url>", u"The URL of the Remote Agent Service."}            },
        {kProxyHost,                {u"--proxyHost=<proxy_host_name>", u"The host name of the proxy."}            },
        {kProxyPort,                {u"--proxyPort=<proxy_port>", u"The port of the proxy."}                      },
        {kProxyProtocol,            {u"--proxyProtocol=<proxy_protocol>", u"The protocol of the proxy."}          },
        {kProxyUser,                {u"--proxyUser=<proxy_user_name>", u"The user name of the proxy."}            },
        {kProxyPassword,            {u"--proxyPassword=<proxy_user_password>", u"The user password of the proxy."}},
        {kIgnoreCertificatesErrors,
         {u"--ignoreCertificatesErrors=<ignore_certificates_errors>",
          u"If set, the connection will ignore the certificates errors."}                                         },
        {kConnectionTimeout,
         {u"--connectionTimeout=<connection_timeout>",
          u"The connection timeout in seconds. The default value is 30 seconds."}                                 },
        {kRequestTimeout,
         {u"--requestTimeout=<request_timeout>",
          u"The request timeout in seconds. The default value is 100 seconds."}                                   },
        {kSite,                     {u"--site=<site_uri>", u"The URI of the site."}                               },
        {kClient,                   {u"--client=<client_name>", u"The client name."}                              },
        {kUser,                     {u"--user=<user_name>", u"The name of the user."}                             },
        {kPassword,                 {u"--password=<user_password>", u"The password of the user."}                 },
        {kDataSource,               {u"--dataSource=<data_source_name>", u"The name of the data source."}         },
        {kConnectionFilePath,
         {u"--connectionFilePath=<data_source_connection_file_path>",
          u"The file path of the data source connection."}                                                        },
        {kProject,                  {u"--project=<project_name>", u"The name of the project."}                    },
        {kFull,
         {u"--full",
          u"Force a full data source refresh. If not set, an incremental refresh will be performed. "
          u"Not all data sources support an incremental refresh."}                                                },
        {kTimeout,                  {u"--timeout=<timeout_in_seconds>", u"The timeout in seconds."}               },
        {kForce,
         {u"--force=<force_flag>",
          u"If the force flag is set, then the operation is going to get completed."}                             },
        {kRestartInterval,
         {u"--restartInterval=<restart_interval_in_seconds>", u"The restart interval in seconds."}                },
    };
    return table;
}

// The result refers into the static table and so outlives the call.
const ParameterTexts& FindParameter(const TString& name) {
    const auto& table = ParameterTable();
    const auto it = table.find(name);
    // A name missing from the table stops the help with an exception instead of showing an empty
    // row, so each constant that a command lists in its help needs an entry.
    if (it == table.end())
        throw DataSyncCommandExceptionFactory::Instance().CreateException(16, 153, name);
    return it->second;
}

} // namespace

TString GetParameterUsage(const TString& name) {
    return FindParameter(name).usage;
}

TString GetParameterDescription(const TString& name) {
    return FindParameter(name).description;
}

// Expects the name alone, already cut off at the "=": "--password=x" as a whole would not match.
// Case is ignored as in DataSourceCommand::TrySetParameter, so "--PASSWORD" is treated as a
// password too.
bool IsSecretParameter(const TString& name) {
    return EqualsIgnoreCase(name, CommandParameters::kPassword) ||
           EqualsIgnoreCase(name, CommandParameters::kProxyPassword);
}

} // namespace DataSync
