#pragma once
// The machine's certificate stores and the TLS-context callback that adds them to every HTTPS
// connection, on top of libcurl's own trust settings. Which stores are read is the "CAStores" setting.

#include "platform/zyncore/TCertificate.h"
#include "platform/zyncore/TString.h"

#include <map>
#include <vector>

namespace DataSync {

using CertificateStoreMap = std::map<TString, std::vector<TCertificate>>;

// The settings group and name of the store list, and its default.
inline constexpr int kCertificateStoresSettingsGroup = 23;
inline constexpr const char16_t* kCertificateStoresSettingName = u"CAStores";
inline constexpr const char16_t* kDefaultCertificateStores = u"My;Root;CA";

// Each store named in "CAStores" (";"-separated, empty names dropped), read afresh. A store that
// cannot be read maps to no certificates; a name listed twice keeps the later load.
CertificateStoreMap LoadCertificateStores();

// libcurl's CURLOPT_SSL_CTX_FUNCTION: adds every store certificate to the connection's store of the
// SSL_CTX. Always 0 (CURLE_OK); a certificate that cannot be added changes nothing.
int AddTrustedCertificates(void* easyHandle, void* sslContext, void* userData);

} // namespace DataSync
