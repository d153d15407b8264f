#pragma once
// The connection to the maker's server (docs/server-api.md): sign-in, the objects it keeps, the
// download of a data source's definition and extract and the publication of a new extract. Each call is
// one HTTPS request on the caller's thread; the destructor signs out. Transport failures and refused
// requests raise VeltaraException: the first message names the call and the status, the second is the
// server's own text. Look-ups of something the server does not have give an empty result instead.

#include "platform/zyncore/TPath.h"
#include "platform/zyndoc/CrewbaseAuthInfo.h"
#include "platform/zyndoc/CrewbaseAuthenticator.h"
#include "platform/zyndoc/CrewbaseCredentials.h"
#include "platform/zyndoc/CrewbaseDataSource.h"
#include "platform/zyndoc/CrewbaseProject.h"
#include "platform/zyndoc/CrewbaseUser.h"
#include "platform/zynsys/RefCntObject.h"
#include "platform/zynsys/RefCntPtr.h"

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

class CrewbaseConnection : public RefCntObject {
public:
    // The authenticator must outlive the connection. registerAsCurrent makes this connection
    // GetSingleton() while it lives.
    CrewbaseConnection(const TString& serviceUrl, CrewbaseAuthenticator* authenticator,
                       const TString& organisation, bool registerAsCurrent);
    ~CrewbaseConnection() override;
    CrewbaseConnection(const CrewbaseConnection&) = delete;
    CrewbaseConnection& operator=(const CrewbaseConnection&) = delete;

    // The connection registered as current; null when none.
    static CrewbaseConnection* GetSingleton();

    // How the site (empty: the default site) lets users sign in. The list of wanted methods is not
    // used: the server offers what it offers. An unknown site raises.
    RefCntPtr<CrewbaseAuthInfo> DoGetAuthInformation(const std::vector<TString>* methods,
                                                     const TString& site);
    // Signs in with the credentials the authenticator accepts; password sign-in must have been chosen
    // on the information. Wrong credentials, an unknown site or a transport failure raise.
    RefCntPtr<CrewbaseUser> DoUserLogin(const RefCntPtr<CrewbaseAuthInfo>& info,
                                        const RefCntPtr<CrewbaseCredentials>& credentials, bool noDialog);
    bool IsSignedIn() const { return !m_token.empty(); }

    // Null when the server has no such data source.
    RefCntPtr<CrewbaseDataSource> GetDataSource(const TString& uri);
    // The project data sources go to when none is named. The arguments are not used.
    RefCntPtr<CrewbaseProject> GetDefaultProject(bool create, int searchIntent);
    // The first project of that name; null when none.
    RefCntPtr<CrewbaseProject> GetProjectName(const TString& name);
    // The first data source of that name in the project; null when none.
    RefCntPtr<CrewbaseDataSource> GetDataSourceName(const TString& name,
                                                    const RefCntPtr<CrewbaseProject>& project);

    // Downloads the data source's archive without its extract into the file; returns the path written.
    TString GetDataSourceVDZNoExtract(const TString& id, const TString& path);
    // The address that signs a browser in with a trusted ticket and goes on to the URL.
    TString GetRedirectWithTrustedTicketUrl(const TString& url);

    // Downloads the extract the server holds into the file; false when it has none yet.
    bool DownloadExtract(const TString& id, const TPath& path);
    // Publishes the extract file; refreshType "full" or "incremental". Returns the rows the server
    // received. A refusal (403 "Not enough permissions" among them) raises and changes nothing there.
    std::int64_t PublishExtract(const TString& id, const TPath& path, const TString& refreshType);

private:
    struct Reply {
        int status = 0;
        std::string body;
    };

    std::string Url(const std::vector<TString>& segments,
                    const std::vector<std::pair<TString, TString>>& query = {}) const;
    // Performs the request; a status outside 200-299 raises, except the one the caller accepts.
    Reply Call(const TString& what, const std::string& method, const std::string& url,
               const std::string& body = {}, const TPath& uploadFile = {}, const TPath& downloadFile = {},
               int acceptedStatus = 0);
    static nlohmann::json ParseObject(const TString& what, const std::string& body);
    void SignOut() noexcept;

    TString m_apiUrl;
    CrewbaseAuthenticator* m_authenticator;
    TString m_organisation;
    bool m_registered;
    std::string m_token;
    TString m_siteId;
};

using CrewbaseConnectionRef = RefCntPtr<CrewbaseConnection>;
