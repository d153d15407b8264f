/*
 * Holds the schema facts of one item as independent fields with plain getters and setters; no
 * setter checks its argument or adjusts another field. Sizes and collation are optional, so their
 * getters supply a fallback while the matching Has method tells whether a value was really set.
 * Facts without a field of their own go into a text-to-text attribute map. Getters that return
 * references point into the record, so such a reference must not outlive it.
 */
#pragma once
// The description of one column, calculation, parameter or other item of a data source's schema:
// names, types, sizes, nullability, collation and free attributes. A plain value type.

#include "platform/zyncore/Collation.h"
#include "platform/zyncore/DataValue.h"
#include "platform/zyncore/QualifiedName.h"
#include "platform/zyncore/TString.h"
#include "platform/zyndata/MetadataRecordAttributes.h"

#include <optional>
#include <vector>

class MetadataRecord {
public:
    // The numbers are written out and leave 3 to 7 unused, so a new enumerator can be added
    // without shifting the existing values.
    enum Class : int {
        MC_COLUMN = 0,
        MC_CALCULATION = 1,
        MC_PARAMETER = 2,
        MC_SOURCE_WIDE = 8,
        MC_FOREIGN_KEY = 9,
        MC_SAMPLED_DATA = 10,
        MC_UNIQUE_KEY = 11,
    };
    // The unknown state is separate from yes, yet IsNullable treats both alike; compare
    // GetNullability when the difference matters.
    enum Nullability : int { NULLABLE_UNKNOWN = 0, NULLABLE_YES = 1, NULLABLE_NO = 2 };

    MetadataRecord() = default;
    // The name is both the remote name and the one-part local name.
    MetadataRecord(Class recordClass, const TString& name, long remoteType, DataType localType);

    Class GetClass() const { return m_class; }
    void SetClass(Class c) { m_class = c; }

    const QualifiedName& GetLocalName() const { return m_localName; }
    void SetLocalName(const QualifiedName& name) { m_localName = name; }
    const TString& GetRemoteName() const { return m_remoteName; }
    // Changes the remote name only: the local name the constructor copied from it stays.
    // GetRemoteAlias follows the new name as long as no alias is stored.
    void SetRemoteName(const TString& name) { m_remoteName = name; }
    // The alias the column has in the generated SQL; the remote name when none was set.
    const TString& GetRemoteAlias() const { return m_remoteAlias.empty() ? m_remoteName : m_remoteAlias; }
    // Storing an empty alias brings back the fallback to the remote name.
    void SetRemoteAlias(const TString& alias) { m_remoteAlias = alias; }
    // The relation (alias) the column belongs to.
    const QualifiedName& GetParentName() const { return m_parentName; }
    void SetParentName(const QualifiedName& name) { m_parentName = name; }
    const TString& GetFamilyName() const { return m_familyName; }
    void SetFamilyName(const TString& name) { m_familyName = name; }
    const TString& GetCaption() const { return m_caption; }
    void SetCaption(const TString& caption) { m_caption = caption; }

    long GetRemoteType() const { return m_remoteType; }
    void SetRemoteType(long type) { m_remoteType = type; }
    DataType GetLocalType() const { return m_localType; }
    void SetLocalType(DataType type) { m_localType = type; }

    int GetOrdinal() const { return m_ordinal; }
    void SetOrdinal(int ordinal) { m_ordinal = ordinal; }
    bool HasPrecision() const { return m_precision.has_value(); }
    // 0 stands both for an unset precision and for a precision set to 0, so ask HasPrecision first
    // where that matters. Scale and width work the same way.
    int GetPrecision() const { return m_precision.value_or(0); }
    void SetPrecision(int precision) { m_precision = precision; }
    void ClearPrecision() { m_precision.reset(); }
    bool HasScale() const { return m_scale.has_value(); }
    int GetScale() const { return m_scale.value_or(0); }
    void SetScale(int scale) { m_scale = scale; }
    void ClearScale() { m_scale.reset(); }
    bool HasWidth() const { return m_width.has_value(); }
    long GetWidth() const { return m_width.value_or(0); }
    void SetWidth(long width) { m_width = width; }
    void ClearWidth() { m_width.reset(); }

    bool GetPaddedSemantics() const { return m_padded; }
    void SetPaddedSemantics(bool padded) { m_padded = padded; }
    bool GetContainsNull() const { return m_containsNull; }
    // Kept apart from the nullability: setting one does not update the other, so a caller that
    // learns a column has no NULL must set both.
    void SetContainsNull(bool containsNull) { m_containsNull = containsNull; }
    Nullability GetNullability() const { return m_nullability; }
    void SetNullability(Nullability n) { m_nullability = n; }
    // A column that can hold NULL, or of which nothing is known.
    bool IsNullable() const { return m_nullability != NULLABLE_NO; }

    // Tells a record without a collation from one that was explicitly given the unknown collation;
    // GetCollation answers the same for both.
    bool HasCollation() const { return m_collation.has_value(); }
    // The unknown collation when none was set.
    const Collation& GetCollation() const { return m_collation ? *m_collation : GetUnknownCollation(); }
    void SetCollation(const Collation& c) { m_collation = c; }
    void ClearCollation() { m_collation.reset(); }

    bool NeedsCastToLocalType() const { return m_castToLocalType; }
    void SetCastToLocalType(bool cast) { m_castToLocalType = cast; }
    int GetAggregationType() const { return m_aggregationType; }
    void SetAggregationType(int aggregation) { m_aggregationType = aggregation; }
    bool IsHidden() const { return m_hidden; }
    void SetHidden(bool hidden) { m_hidden = hidden; }
    long long GetApproxCount() const { return m_approxCount; }
    void SetApproxCount(long long count) { m_approxCount = count; }
    int GetLevel() const { return m_level; }
    void SetLevel(int level) { m_level = level; }
    bool IsLayered() const { return m_layered; }
    void SetLayered(bool layered) { m_layered = layered; }

    const MetadataAttributeMap& GetAttributes() const { return m_attributes; }
    bool HasAttribute(const TString& name) const { return m_attributes.count(name) != 0; }
    // Empty when absent.
    TString GetAttribute(const TString& name) const;
    // Overwrites the value of an attribute that is already present.
    void SetAttribute(const TString& name, const TString& value) { m_attributes[name] = value; }
    // Removing an absent attribute does nothing.
    void RemoveAttribute(const TString& name) { m_attributes.erase(name); }
    // Present and equal to "true".
    bool IsAttributeTrue(const TString& name) const;

    bool operator==(const MetadataRecord& other) const;

private:
    Class m_class = MC_COLUMN;
    QualifiedName m_localName;
    TString m_remoteName;
    // Stored as given, where empty means no alias; the fallback is applied in the getter.
    TString m_remoteAlias;
    QualifiedName m_parentName;
    TString m_familyName;
    TString m_caption;
    long m_remoteType = 0;
    DataType m_localType = DT_UNKNOWN;
    // Starts at -1, so a record that was never numbered differs from one placed at position 0.
    int m_ordinal = -1;
    std::optional<int> m_precision;
    std::optional<int> m_scale;
    std::optional<long> m_width;
    bool m_padded = false;
    // Together with the unknown nullability below, a new record makes no promise that NULL is
    // absent.
    bool m_containsNull = true;
    Nullability m_nullability = NULLABLE_UNKNOWN;
    std::optional<Collation> m_collation;
    bool m_castToLocalType = false;
    int m_aggregationType = 0;
    bool m_hidden = false;
    // The default of -1 keeps a count that was never set distinct from a real count of 0.
    long long m_approxCount = -1;
    int m_level = 0;
    bool m_layered = false;
    MetadataAttributeMap m_attributes;
};

using MetadataRecordList = std::vector<MetadataRecord>;
