#pragma once
// A file-system path as the platform passes it around: text in and out (UTF-8 on disk), joins with
// "/", and converts to std::filesystem::path for the standard library.

#include "platform/zyncore/TString.h"

#include <filesystem>

class TPath {
public:
    TPath() = default;
    TPath(const TString& path);
    TPath(const char16_t* path) : TPath(TString(path)) {}
    TPath(std::filesystem::path path) : m_path(std::move(path)) {}

    operator const std::filesystem::path&() const { return m_path; }
    const std::filesystem::path& GetStdPath() const { return m_path; }

    // The path as the system writes it; on Linux the same as GenericString.
    TString NativeString() const;
    // Forward slashes.
    TString GenericString() const;
    TString ToString() const { return NativeString(); }

    bool IsEmpty() const { return m_path.empty(); }
    bool IsAbsolute() const { return m_path.is_absolute(); }
    // The last component ("b.txt"), its stem ("b") and extension with the dot (".txt", empty if none).
    TString Filename() const;
    TString Stem() const;
    TString Extension() const;
    TPath Parent() const { return TPath(m_path.parent_path()); }
    TPath& RemoveFilename();

    TPath& Join(const TPath& part);
    TPath& operator/=(const TPath& part) { return Join(part); }
    friend TPath operator/(TPath a, const TPath& b) { return a.Join(b); }

    // 0 when both name the same path after lexical normalisation ("a/./b/" and "a/b"), else the
    // sign of the ordinal comparison of the normalised texts. The file system is not consulted.
    int Compare(const TPath& other) const;
    friend bool operator==(const TPath& a, const TPath& b) { return a.Compare(b) == 0; }

private:
    std::filesystem::path m_path;
};
