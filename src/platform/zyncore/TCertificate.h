#pragma once
// One X.509 certificate of a named certificate store. A store is a folder of PEM files (each may hold
// several certificates): $XDG_DATA_HOME/ZynOnlineSyncClient/certstores/<store>/ for the user, then
// /etc/ZynOnlineSyncClient/certstores/<store>/ for the machine. Only "Root" holds trust anchors.

#include "platform/zyncore/TString.h"

#include <QSslCertificate>
#include <memory>
#include <vector>

struct x509_st;

class TCertificate {
public:
    explicit TCertificate(const QSslCertificate& certificate);

    // Appends the certificates of the store's folders, user folder first, files in name order. A missing
    // or unreadable folder or file adds nothing. True when at least one certificate was read.
    static bool TryLoadCertificates(const TString& store, std::vector<TCertificate>& certificates);

    // The folders searched for a store, in search order.
    static std::vector<TString> GetStoreDirectories(const TString& store);

    // Owned by this object and valid while it lives; null when the certificate has no DER form.
    x509_st* AsX509() const;

    const QSslCertificate& GetCertificate() const { return m_certificate; }

private:
    QSslCertificate m_certificate;
    std::shared_ptr<x509_st> m_x509;
};
