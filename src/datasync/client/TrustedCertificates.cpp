/*
 * Reads the configured certificate stores and adds their certificates to the OpenSSL store of a
 * connection's TLS context. The callback loads the stores anew on each call, so a changed setting
 * applies from the next context on.
 */
#include "datasync/client/TrustedCertificates.h"

#include "platform/zyncore/TSettings.h"

#include <openssl/ssl.h>
#include <openssl/x509.h>

namespace DataSync {

CertificateStoreMap LoadCertificateStores() {
    CertificateStoreMap stores;
    const TString setting = TSettings::GetStringValue(
        kCertificateStoresSettingsGroup, kCertificateStoresSettingName, kDefaultCertificateStores);
    for (const TString& name : SplitString(setting, u";")) {
        if (name.isEmpty())
            continue;
        std::vector<TCertificate> certificates;
        // The result is not checked: a store that fails to load still gets its entry in the map.
        TCertificate::TryLoadCertificates(name, certificates);
        stores[name] = std::move(certificates);
    }
    return stores;
}

int AddTrustedCertificates(void* /*easyHandle*/, void* sslContext, void* /*userData*/) {
    auto* context = static_cast<SSL_CTX*>(sslContext);
    if (!context)
        return 0;
    X509_STORE* store = SSL_CTX_get_cert_store(context);
    if (!store)
        return 0;
    const CertificateStoreMap stores = LoadCertificateStores();
    // X509_STORE_add_cert takes its own reference, so the local map may release its certificates
    // on return.
    for (const auto& entry : stores)
        for (const TCertificate& certificate : entry.second)
            if (X509* x509 = certificate.AsX509())
                X509_STORE_add_cert(store, x509);
    return 0;
}

} // namespace DataSync
