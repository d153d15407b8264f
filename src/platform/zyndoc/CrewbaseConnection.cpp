/*
 * Turns each operation on the server into one HTTP request and its JSON answer into objects. Url
 * builds the address, Call sends the request and raises on a refused status, and ParseObject
 * checks the body before members are read. Sign-in runs in order: DoGetAuthInformation, the
 * caller's choice of password sign-in, then DoUserLogin, which stores the token. Call sends that
 * token with the requests that follow, until SignOut in the destructor drops it.
 */
#include "platform/zyndoc/CrewbaseConnection.h"

#include "platform/zyncore/Log.h"
#include "platform/zyncore/VeltaraException.h"
#include "platform/zyndoc/ServerRequest.h"

#include <atomic>

namespace {

using Json = nlohmann::json;

constexpr const char16_t* kApiPath = u"/serverapi/1.0";

// Does not own the connection: a pointer read from here is good only while that connection lives.
std::atomic<CrewbaseConnection*> s_current{nullptr};

// A missing member and one of another type both give an empty string, so {"id": 7} reads as no id.
// Callers that cannot go on without a value test for empty.
TString Text(const Json& object, const char* member) {
    const auto found = object.find(member);
    return found != object.end() && found->is_string() ? TString::fromUtf8(found->get<std::string>())
                                                       : TString();
}

// The server's text of a failure: the message of its error object, else nothing.
TString ServerMessage(const std::string& body) {
    // The last argument turns parse exceptions off: a body that is not JSON gives a discarded
    // value, which is not an object, so an HTML error page simply yields no text.
    const Json reply = Json::parse(body, nullptr, false);
    if (reply.is_object()) {
        const auto error = reply.find("error");
        if (error != reply.end() && error->is_object())
            return Text(*error, "message");
    }
    return {};
}

RefCntPtr<CrewbaseDataSource> MakeDataSource(const Json& object) {
    return MakeRefCnt<CrewbaseDataSource>(Text(object, "id"), Text(object, "name"), Text(object, "uri"),
                                          Text(object, "projectId"));
}

} // namespace

bool CrewbaseAuthInfo::OffersPasswordSignIn() const {
    for (const TString& method : m_methods)
        if (method == TString(kPasswordMethod))
            return true;
    return false;
}

CrewbaseConnection::CrewbaseConnection(const TString& serviceUrl, CrewbaseAuthenticator* authenticator,
                                       const TString& organisation, bool registerAsCurrent)
    : m_authenticator(authenticator), m_organisation(organisation), m_registered(registerAsCurrent) {
    // All slashes at the end are removed because kApiPath begins with one; otherwise the address
    // would hold a double slash.
    TString base = serviceUrl;
    while (base.endsWith(u"/"))
        base.str().pop_back();
    m_apiUrl = base + kApiPath;
    // The connection registered last wins; an earlier one lives on but is no longer current.
    if (m_registered)
        s_current.store(this);
}

CrewbaseConnection::~CrewbaseConnection() {
    SignOut();
    if (m_registered) {
        // Clears the pointer only if it still names this object. If A and then B registered,
        // destroying A leaves B current, and destroying B leaves none, not A. The local copy is
        // needed because a failed exchange overwrites its first argument.
        CrewbaseConnection* self = this;
        s_current.compare_exchange_strong(self, nullptr);
    }
}

CrewbaseConnection* CrewbaseConnection::GetSingleton() {
    return s_current.load();
}

// Encodes each path segment and query part on its own, so callers pass raw text. Segments
// "projects" and "default" give the API address followed by "/projects/default"; the first query
// pair is joined with "?", later ones with "&".
std::string CrewbaseConnection::Url(const std::vector<TString>& segments,
                                    const std::vector<std::pair<TString, TString>>& query) const {
    std::string url = m_apiUrl.toStdString();
    for (const TString& segment : segments)
        url += "/" + ServerRequest::EncodeSegment(segment);
    char separator = '?';
    for (const auto& [name, value] : query) {
        url += separator + ServerRequest::EncodeSegment(name) + "=" + ServerRequest::EncodeSegment(value);
        separator = '&';
    }
    return url;
}

// The text in what must be a verb phrase, since it is put after "could not" and "refused to" in
// the messages.
CrewbaseConnection::Reply CrewbaseConnection::Call(const TString& what, const std::string& method,
                                                   const std::string& url, const std::string& body,
                                                   const TPath& uploadFile, const TPath& downloadFile,
                                                   int acceptedStatus) {
    ServerRequest request(method, url);
    if (!m_token.empty())
        request.SetBearerToken(m_token);
    // A body goes out with POST only; for another method the argument is ignored. PUT sends its
    // content as the upload file.
    if (method == "POST")
        request.SetJsonBody(body);
    if (!uploadFile.IsEmpty())
        request.SetUploadFile(uploadFile);
    if (!downloadFile.IsEmpty())
        request.SetDownloadFile(downloadFile);
    ServerRequest::Response response;
    try {
        response = request.Perform();
    } catch (const VeltaraException& e) {
        StackExceptionAndRethrow(e, u"The Crewbase server could not " + what + u".");
    }
    // The default accepted status, 0, is no HTTP status, so only 200 to 299 pass then. A caller
    // that accepts 404 gets it back as a normal reply and must test for it before using the body.
    if ((response.status >= 200 && response.status < 300) || response.status == acceptedStatus)
        return {response.status, std::move(response.body)};
    std::vector<TString> messages{
        TString::Format(u"The Crewbase server refused to %s (HTTP %d).", what, response.status)};
    // The second message is added only when the body holds an error object with a text, so a
    // refusal may carry one message.
    if (const TString text = ServerMessage(response.body); !text.isEmpty())
        messages.push_back(text);
    throw VeltaraException(std::move(messages));
}

// An empty body, broken JSON and a valid array or number all raise here, so callers can look up
// members without checking the kind of value first.
nlohmann::json CrewbaseConnection::ParseObject(const TString& what, const std::string& body) {
    Json reply = Json::parse(body, nullptr, false);
    if (!reply.is_object())
        throw VeltaraException(u"The Crewbase server's answer to " + what + u" is not a JSON object.");
    return reply;
}

RefCntPtr<CrewbaseAuthInfo> CrewbaseConnection::DoGetAuthInformation(const std::vector<TString>*,
                                                                     const TString& site) {
    const TString what = u"describe the sign-in of the site";
    const Json reply = ParseObject(what, Call(what, "GET",
                                              Url(
                                                  {
                                                      u"auth"
    },
                                                  {{u"site", site}}))
                                             .body);
    // Entries that are not strings are skipped. An answer without a methods array gives an empty
    // list, and DoUserLogin then refuses password sign-in for that site.
    std::vector<TString> methods;
    if (const auto found = reply.find("methods"); found != reply.end() && found->is_array())
        for (const Json& method : *found)
            if (method.is_string())
                methods.push_back(TString::fromUtf8(method.get<std::string>()));
    return MakeRefCnt<CrewbaseAuthInfo>(std::move(methods), Text(reply, "site"));
}

RefCntPtr<CrewbaseUser> CrewbaseConnection::DoUserLogin(const RefCntPtr<CrewbaseAuthInfo>& info,
                                                        const RefCntPtr<CrewbaseCredentials>& credentials,
                                                        bool noDialog) {
    // These checks come before the authenticator is called, so nobody is asked for a password for
    // a sign-in that cannot go ahead.
    if (!info || !info->GetPasswordSignIn())
        throw VeltaraException(u"No sign-in method was chosen for the Crewbase server.");
    if (!info->OffersPasswordSignIn())
        throw VeltaraException(u"The site does not offer sign-in with a user name and password.");
    if (!m_authenticator)
        throw VeltaraException(u"The Crewbase connection has no authenticator.");
    const RefCntPtr<CrewbaseCredentials> accepted =
        m_authenticator->Authenticate(*info, credentials, noDialog);
    std::string body =
        Json{
            {"user",     accepted->GetUserName().toStdString()},
            {"password", accepted->GetPassword().toStdString()},
            {"site",     accepted->GetSite().toStdString()    }
    }
            .dump();
    const TString what = u"sign in";
    Reply reply;
    try {
        reply = Call(what, "POST", Url({u"auth", u"signin"}), body);
    } catch (...) {
        std::fill(body.begin(), body.end(), '\0');
        throw;
    }
    std::fill(body.begin(), body.end(), '\0');
    const Json answer = ParseObject(what, reply.body);
    const TString token = Text(answer, "token");
    // Tested before the members are set, because an empty token means "not signed in" to
    // IsSignedIn, Call and SignOut. A failed sign-in leaves the earlier token and site as they
    // were.
    if (token.isEmpty())
        throw VeltaraException(u"The Crewbase server's answer to sign in holds no token.");
    m_token = token.toStdString();
    m_siteId = Text(answer, "siteId");
    // The user name comes from the accepted credentials, not from the answer; a missing userId or
    // siteId becomes an empty string.
    return MakeRefCnt<CrewbaseUser>(Text(answer, "userId"), accepted->GetUserName(), m_siteId);
}

// Runs in the destructor, so a failed request is logged instead of thrown. Without a token no
// request is made.
void CrewbaseConnection::SignOut() noexcept {
    if (m_token.empty())
        return;
    try {
        Call(u"sign out", "POST", Url({u"auth", u"signout"}), "{}");
    } catch (const VeltaraException& e) {
        LogMessage(3, e.GetConcatenatedMessages());
    } catch (...) {
        LogMessage(3, u"Signing out of the Crewbase server failed.");
    }
    // Reached after a failed request as well, so the connection counts as signed out whatever the
    // server replied.
    std::fill(m_token.begin(), m_token.end(), '\0');
    m_token.clear();
}

RefCntPtr<CrewbaseDataSource> CrewbaseConnection::GetDataSource(const TString& uri) {
    const TString what = u"find the data source";
    // The empty arguments stand for body, upload and download, which have to be filled in to reach
    // the accepted status. Only 404 means "not there"; another refusal still raises.
    const Reply reply = Call(what, "GET", Url({u"datasources", u"by-uri", uri}), {}, {}, {}, 404);
    if (reply.status == 404)
        return nullptr;
    return MakeDataSource(ParseObject(what, reply.body));
}

// No 404 is accepted here, so a server without a default project raises instead of giving null.
RefCntPtr<CrewbaseProject> CrewbaseConnection::GetDefaultProject(bool, int) {
    const TString what = u"find the default project";
    const Json reply = ParseObject(what, Call(what, "GET", Url({u"projects", u"default"})).body);
    return MakeRefCnt<CrewbaseProject>(Text(reply, "id"), Text(reply, "name"));
}

RefCntPtr<CrewbaseProject> CrewbaseConnection::GetProjectName(const TString& name) {
    const TString what = u"find the project";
    const Json reply = ParseObject(what, Call(what, "GET",
                                              Url(
                                                  {
                                                      u"projects"
    },
                                                  {{u"name", name}}))
                                             .body);
    // The server does the filtering by name: the first object in the list is taken without
    // comparing its name again. An empty list or a missing member gives null, but a 404 raises.
    if (const auto list = reply.find("projects"); list != reply.end() && list->is_array())
        for (const Json& project : *list)
            if (project.is_object())
                return MakeRefCnt<CrewbaseProject>(Text(project, "id"), Text(project, "name"));
    return nullptr;
}

RefCntPtr<CrewbaseDataSource>
CrewbaseConnection::GetDataSourceName(const TString& name, const RefCntPtr<CrewbaseProject>& project) {
    // A null project gives null without a request, so the result of GetProjectName can be passed
    // straight in.
    if (!project)
        return nullptr;
    const TString what = u"find the data source in the project";
    const Json reply = ParseObject(what, Call(what, "GET",
                                              Url(
                                                  {
                                                      u"projects", project->GetID(), u"datasources"
    },
                                                  {{u"name", name}}))
                                             .body);
    if (const auto list = reply.find("datasources"); list != reply.end() && list->is_array())
        for (const Json& dataSource : *list)
            if (dataSource.is_object())
                return MakeDataSource(dataSource);
    return nullptr;
}

TString CrewbaseConnection::GetDataSourceVDZNoExtract(const TString& id, const TString& path) {
    // The archive goes into the download file rather than the reply, so the reply is dropped;
    // refusals have already raised inside Call.
    Call(u"hand out the data source's definition", "GET",
         Url(
             {
                 u"datasources", id, u"content"
    },
             {{u"extract", u"false"}}),
         {}, {}, TPath(path));
    return path;
}

TString CrewbaseConnection::GetRedirectWithTrustedTicketUrl(const TString& url) {
    const TString what = u"give a trusted ticket";
    const Json reply = ParseObject(what, Call(what, "POST",
                                              Url({
                                                  u"trusted-tickets"
    }),
                                              Json{{"url", url.toStdString()}}.dump())
                                             .body);
    // The address is the whole result, so an answer without it is a failure rather than an empty
    // string.
    const TString redirect = Text(reply, "url");
    if (redirect.isEmpty())
        throw VeltaraException(u"The Crewbase server's answer to give a trusted ticket holds no url.");
    return redirect;
}

bool CrewbaseConnection::DownloadExtract(const TString& id, const TPath& path) {
    const Reply reply = Call(u"hand out the data source's extract", "GET",
                             Url({u"datasources", id, u"extract"}), {}, {}, path, 404);
    // False means the server answered 404; any other refusal has raised before this line.
    return reply.status != 404;
}

std::int64_t CrewbaseConnection::PublishExtract(const TString& id, const TPath& path,
                                                const TString& refreshType) {
    const TString what = u"publish the extract";
    const Reply reply = Call(what, "PUT",
                             Url(
                                 {
                                     u"datasources", id, u"extract"
    },
                                 {{u"refreshType", refreshType}}),
                             {}, path);
    const Json answer = ParseObject(what, reply.body);
    // A missing count is not taken for 0, and "12" or 12.0 is refused too, while a real 0 is
    // returned. The server has already answered with success by now, so an exception from here
    // does not mean that it rejected the extract.
    const auto rows = answer.find("rows");
    if (rows == answer.end() || !rows->is_number_integer())
        throw VeltaraException(u"The Crewbase server's answer to publish the extract holds no row count.");
    return rows->get<std::int64_t>();
}
