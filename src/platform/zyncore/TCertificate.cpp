/*
 * Loads the certificates of a named store and keeps each in two forms, Qt's and OpenSSL's.
 * TryLoadCertificates takes the folders from GetStoreDirectories, parses their PEM files and
 * builds a TCertificate per entry, whose constructor converts it through DER. Copies of a
 * TCertificate share one OpenSSL object, which is freed with the last of them.
 */
#include "platform/zyncore/TCertificate.h"

#include "platform/zyncore/FileUtils.h"
#include "platform/zyncore/QtTextConversion.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <openssl/x509.h>

namespace {

constexpr const char* kStoreRoot = "ZynOnlineSyncClient/certstores";

std::shared_ptr<x509_st> ToX509(const QSslCertificate& certificate) {
    const QByteArray der = certificate.toDer();
    if (der.isEmpty())
        return {};
    const auto* bytes = reinterpret_cast<const unsigned char*>(der.constData());
    // d2i_X509 moves the pointer it is given past the data it read, so it gets the local bytes and
    // not the array's own pointer. The new object belongs to the caller, hence X509_free as the
    // deleter below.
    X509* x509 = d2i_X509(nullptr, &bytes, der.size());
    if (!x509)
        return {};
    return std::shared_ptr<x509_st>(x509, X509_free);
}

} // namespace

TCertificate::TCertificate(const QSslCertificate& certificate)
    : m_certificate(certificate), m_x509(ToX509(certificate)) {}

x509_st* TCertificate::AsX509() const {
    return m_x509.get();
}

std::vector<TString> TCertificate::GetStoreDirectories(const TString& store) {
    std::vector<TString> directories;
    // A store name is one folder name: nothing may lead outside the store root.
    if (store.isEmpty() || store.contains(u"/") || store == u"." || store == u"..")
        return directories;
    const TString dataHome = GetUserBaseDirectory("XDG_DATA_HOME", ".local/share").NativeString();
    // Without a data home only the machine folder is searched. With "/data" and the store "Root"
    // the first entry is "/data/ZynOnlineSyncClient/certstores/Root".
    if (!dataHome.isEmpty())
        directories.push_back(dataHome + u"/" + TString::fromUtf8(kStoreRoot) + u"/" + store);
    directories.push_back(TString(u"/etc/") + TString::fromUtf8(kStoreRoot) + u"/" + store);
    return directories;
}

bool TCertificate::TryLoadCertificates(const TString& store, std::vector<TCertificate>& certificates) {
    bool any = false;
    for (const TString& directory : GetStoreDirectories(store)) {
        const QDir dir(TStringToQString(directory));
        if (!dir.exists())
            continue;
        const QFileInfoList files = dir.entryInfoList({QStringLiteral("*.pem"), QStringLiteral("*.crt")},
                                                      QDir::Files | QDir::Readable, QDir::Name);
        for (const QFileInfo& file : files) {
            QFile in(file.absoluteFilePath());
            if (!in.open(QIODevice::ReadOnly))
                continue;
            for (const QSslCertificate& certificate : QSslCertificate::fromData(in.readAll(), QSsl::Pem)) {
                if (certificate.isNull())
                    continue;
                // Entries already in the vector stay, and nothing is compared: a certificate found
                // in both folders is appended twice.
                certificates.emplace_back(certificate);
                any = true;
            }
        }
    }
    return any;
}
