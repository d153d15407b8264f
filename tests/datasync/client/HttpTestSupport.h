#pragma once
// Test helpers of the HTTP layer and the REST client: a private environment (settings and certificate
// stores in a temporary folder, no proxy variables), credentials, and one call of a request.

#include "datasync/client/ClientLoginInformation.h"
#include "datasync/client/HttpRequest.h"
#include "datasync/client/HttpRequestBuilder.h"
#include "datasync/client/SecureTString.h"
#include "datasync/client/TrustedCertificates.h"
#include "platform/zyncore/TSettings.h"
#include "support/ScopedEnv.h"
#include "support/TempDir.h"

#include <filesystem>
#include <memory>
#include <string>

class HttpTestEnvironment {
public:
    HttpTestEnvironment() : m_dir("zynhttp") {
        m_env.Set("XDG_DATA_HOME", (m_dir / "data").string())
            .Set("XDG_CONFIG_HOME", (m_dir / "config").string());
        for (const char* name : {"http_proxy", "https_proxy", "HTTP_PROXY", "HTTPS_PROXY", "all_proxy",
                                 "ALL_PROXY", "no_proxy", "NO_PROXY"})
            m_env.Unset(name);
    }

    // Copies a PEM file into the user's certificate store of that name.
    void Trust(const std::string& store, const std::string& pemFile, const std::string& asName = "") const {
        const std::filesystem::path folder = m_dir / ("data/ZynOnlineSyncClient/certstores/" + store);
        std::filesystem::create_directories(folder);
        std::filesystem::copy_file(
            pemFile, folder / (asName.empty() ? std::filesystem::path(pemFile).filename().string() : asName),
            std::filesystem::copy_options::overwrite_existing);
    }

    void SetCertificateStores(const TString& stores) const {
        TSettings::SetStringValue(DataSync::kCertificateStoresSettingsGroup,
                                  DataSync::kCertificateStoresSettingName, stores);
    }

    ScopedEnv& Env() { return m_env; }
    const TempDir& Dir() const { return m_dir; }

private:
    TempDir m_dir;
    ScopedEnv m_env;
};

inline std::unique_ptr<DataSync::ClientLoginInformation> MakeLogin(const char16_t* user,
                                                                   const char16_t* password) {
    return DataSync::MakeClientLoginInformation(DataSync::NewSecureTString(TString(user)),
                                                DataSync::NewSecureTString(TString(password)));
}

struct HttpReply {
    int curlCode = -1;
    TString errorText;
    int status = 0;
    TString headerText;
    TString body;
    std::shared_ptr<DataSync::HttpRequest> request;
};

inline HttpReply Send(const DataSync::HttpRequestBuilder& builder) {
    HttpReply reply;
    reply.request = builder.CreateRequest();
    reply.curlCode = reply.request->Perform(reply.errorText, reply.status, reply.headerText, reply.body);
    return reply;
}

inline TString T(const std::string& text) {
    return TString::fromStdString(text);
}
