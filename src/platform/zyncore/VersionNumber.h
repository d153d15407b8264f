#pragma once
// A version of a server, driver or document: a list of unsigned parts. Versions order part by part
// with missing parts counted as 0, so the empty version equals 0.0.0 and 9.4 equals 9.4.0.

#include "platform/zyncore/TString.h"

#include <compare>
#include <cstddef>
#include <cstdint>
#include <vector>

class VersionNumber {
public:
    VersionNumber() = default;
    VersionNumber(std::uint32_t major, std::uint32_t minor, std::uint32_t build)
        : m_parts{major, minor, build} {}
    explicit VersionNumber(std::vector<std::uint32_t> parts) : m_parts(std::move(parts)) {}
    // Parses text: skips skipWords blank-separated words (and leading blanks), then reads digit runs
    // joined by sep1 or sep2; anything else ends the version, and so does a blank sep2. "9.4-1" with
    // ('.', '-') is 9.4.1, "8.0.2 on x86" with ('.', ' ') is 8.0.2. Text that does not start with a
    // digit gives the empty version. A part too large for 32 bits is capped at 4294967295.
    VersionNumber(const TString& text, char16_t sep1, char16_t sep2, int skipWords = 0);

    int GetPartCount() const { return static_cast<int>(m_parts.size()); }
    // 0 for a missing part.
    std::uint32_t GetPart(int index) const;
    std::uint32_t GetMajor() const { return GetPart(0); }
    std::uint32_t GetMinor() const { return GetPart(1); }
    std::uint32_t GetBuild() const { return GetPart(2); }
    const std::vector<std::uint32_t>& GetParts() const { return m_parts; }
    bool IsEmpty() const { return m_parts.empty(); }

    // Keeps at most the first n parts.
    VersionNumber& Truncate(int n);

    // <0, 0, >0; missing parts count as 0.
    int compare(const VersionNumber& other) const;
    friend bool operator==(const VersionNumber& a, const VersionNumber& b) { return a.compare(b) == 0; }
    friend std::strong_ordering operator<=>(const VersionNumber& a, const VersionNumber& b) {
        return a.compare(b) <=> 0;
    }

    // The parts joined by '.', at least three: 14 gives "14.0.0", the empty version "0.0.0".
    TString GetAsString() const;
    // The parts joined by sep without trailing zero parts: 7.0.0 gives "7", 6.1.0 "6.1", 0.0.0 "0".
    TString GetNumbersAsString(char16_t sep = u'.') const;

private:
    std::vector<std::uint32_t> m_parts;
};
