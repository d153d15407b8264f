/*
 * Builds records, reads their free attributes and compares two records field by field.
 */
#include "platform/zyndata/MetadataRecord.h"

// The one name fills both name members; everything not listed here keeps its in-class default,
// such as ordinal -1 and unknown nullability.
MetadataRecord::MetadataRecord(Class recordClass, const TString& name, long remoteType, DataType localType)
    : m_class(recordClass), m_localName(name), m_remoteName(name), m_remoteType(remoteType),
      m_localType(localType) {}

// An attribute stored with an empty text gives the same result as a missing one; HasAttribute
// tells them apart.
TString MetadataRecord::GetAttribute(const TString& name) const {
    auto it = m_attributes.find(name);
    return it == m_attributes.end() ? TString() : it->second;
}

bool MetadataRecord::IsAttributeTrue(const TString& name) const {
    auto it = m_attributes.find(name);
    return it != m_attributes.end() && it->second == TString(MetadataRecordAttributes::valueTrue);
}

// Compares stored state, not what the getters answer: an unset precision differs from a precision
// of 0, and an empty alias differs from one spelled like the remote name. A new field must be
// added here by hand.
bool MetadataRecord::operator==(const MetadataRecord& o) const {
    return m_class == o.m_class && m_localName == o.m_localName && m_remoteName == o.m_remoteName &&
           m_remoteAlias == o.m_remoteAlias && m_parentName == o.m_parentName &&
           m_familyName == o.m_familyName && m_caption == o.m_caption && m_remoteType == o.m_remoteType &&
           m_localType == o.m_localType && m_ordinal == o.m_ordinal && m_precision == o.m_precision &&
           m_scale == o.m_scale && m_width == o.m_width && m_padded == o.m_padded &&
           m_containsNull == o.m_containsNull && m_nullability == o.m_nullability &&
           m_collation == o.m_collation && m_castToLocalType == o.m_castToLocalType &&
           m_aggregationType == o.m_aggregationType && m_hidden == o.m_hidden &&
           m_approxCount == o.m_approxCount && m_level == o.m_level && m_layered == o.m_layered &&
           m_attributes == o.m_attributes;
}
