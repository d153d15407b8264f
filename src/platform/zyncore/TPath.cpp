/*
 * Converts between TString and std::filesystem::path and leaves the path rules to the standard
 * library. Only Compare works on normalised text; the other methods keep the path as given.
 */
#include "platform/zyncore/TPath.h"

namespace {

TString FromStd(const std::filesystem::path& p) {
    return TString::fromUtf8(p.string());
}

// Trailing slashes are cut because lexical normalisation keeps one: "a/../b//" becomes "b/" and
// then "b". The size check keeps the root "/" whole.
std::string NormalisedText(const std::filesystem::path& p) {
    std::string s = p.lexically_normal().generic_string();
    while (s.size() > 1 && s.back() == '/')
        s.pop_back();
    return s;
}

} // namespace

TPath::TPath(const TString& path) : m_path(path.toStdString()) {}

TString TPath::NativeString() const {
    return FromStd(m_path);
}

TString TPath::GenericString() const {
    return TString::fromUtf8(m_path.generic_string());
}

TString TPath::Filename() const {
    return FromStd(m_path.filename());
}

TString TPath::Stem() const {
    return FromStd(m_path.stem());
}

TString TPath::Extension() const {
    return FromStd(m_path.extension());
}

TPath& TPath::RemoveFilename() {
    // The separator stays: "a/b.txt" becomes "a/", where Parent gives "a".
    m_path.remove_filename();
    return *this;
}

TPath& TPath::Join(const TPath& part) {
    // An absolute part replaces the path: "/a" joined with "/b" is "/b".
    m_path /= part.m_path;
    return *this;
}

int TPath::Compare(const TPath& other) const {
    const int c = NormalisedText(m_path).compare(NormalisedText(other.m_path));
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}
