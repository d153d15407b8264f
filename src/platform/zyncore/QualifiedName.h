#pragma once
// A dotted name of parts (database.schema.table, dimension.hierarchy.level). The full value writes
// each part in brackets with "]" doubled: [dbo].[Order]]s]. ParseLocal and ParseGlobal read that
// form back (bare parts allowed too); ParseUnquoted splits plain text at every dot.

#include "platform/zyncore/TString.h"

#include <compare>
#include <cstddef>
#include <vector>

class QualifiedName {
public:
    QualifiedName() = default;
    explicit QualifiedName(const TString& part) : m_parts{part} {}
    QualifiedName(const TString& root, const TString& leaf) : m_parts{root, leaf} {}
    explicit QualifiedName(std::vector<TString> parts) : m_parts(std::move(parts)) {}

    // "[a].[b]", "a.[b.c]", "[x]]y]"; an unclosed bracket keeps the rest as one part. Empty text: no part.
    static QualifiedName ParseLocal(const TString& text);
    static QualifiedName ParseGlobal(const TString& text);
    // "a.b c" gives the parts a and "b c"; brackets are ordinary characters here.
    static QualifiedName ParseUnquoted(const TString& text);

    int GetCount() const { return static_cast<int>(m_parts.size()); }
    bool IsEmpty() const { return m_parts.empty(); }
    const std::vector<TString>& GetParts() const { return m_parts; }
    // Empty text for an index out of range.
    TString GetPart(int index) const;

    TString GetFullValue() const;
    // The last part (empty when none).
    TString GetLeafValue() const;
    // The first part (empty when none).
    TString GetRootValue() const;

    // Adds a part after the last one.
    QualifiedName& PushValue(const TString& part);
    // Adds a part in front of the first one.
    QualifiedName& PushRoot(const TString& part);
    // Removes the last or the first part; nothing when empty.
    QualifiedName& PopValue();
    QualifiedName& PopRoot();

    // Part by part, ordinal.
    friend bool operator==(const QualifiedName& a, const QualifiedName& b) = default;
    friend std::strong_ordering operator<=>(const QualifiedName& a, const QualifiedName& b) {
        return a.m_parts <=> b.m_parts;
    }

    std::size_t GetHash() const;
    // Hasher for unordered containers: std::unordered_map<QualifiedName, V, QualifiedName::Hash>.
    struct Hash {
        std::size_t operator()(const QualifiedName& name) const { return name.GetHash(); }
    };

private:
    std::vector<TString> m_parts;
};

template <> struct std::hash<QualifiedName> {
    std::size_t operator()(const QualifiedName& name) const { return name.GetHash(); }
};
