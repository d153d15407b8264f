/*
 * Checks a column metadata record: the names derived from its constructor, its text attributes,
 * and its optional precision.
 */
#include "platform/zyndata/MetadataRecord.h"

#include <gtest/gtest.h>

TEST(MetadataRecord, NameConstructorSetsRemoteAndLocalNames) {
    MetadataRecord r(MetadataRecord::MC_COLUMN, u"lc_collate", 0, DT_STRING);
    EXPECT_EQ(r.GetRemoteName(), TString(u"lc_collate"));
    // The local name is the remote name wrapped in brackets, while the remote alias is the plain
    // name.
    EXPECT_EQ(r.GetLocalName().GetFullValue(), TString(u"[lc_collate]"));
    EXPECT_EQ(r.GetRemoteAlias(), TString(u"lc_collate"));
    EXPECT_EQ(r.GetLocalType(), DT_STRING);
    EXPECT_TRUE(r.GetCollation().IsUnknown());
    EXPECT_FALSE(r.HasCollation());
    EXPECT_FALSE(r.HasPrecision());
}

TEST(MetadataRecord, AttributeCountsAsTrueOnlyWhenPresentAndTrue) {
    MetadataRecord r(MetadataRecord::MC_COLUMN, u"c", 129, DT_STRING);
    const TString verbatim(MetadataRecordAttributes::attrUseColDefVerbatim);
    EXPECT_FALSE(r.IsAttributeTrue(verbatim));
    // The comparison is case-sensitive: "TRUE" does not count, nor does a missing attribute.
    r.SetAttribute(verbatim, u"TRUE");
    EXPECT_FALSE(r.IsAttributeTrue(verbatim));
    r.SetAttribute(verbatim, u"true");
    EXPECT_TRUE(r.IsAttributeTrue(verbatim));
    EXPECT_EQ(r.GetAttribute(u"absent"), TString());
}

TEST(MetadataRecord, PrecisionCanBeCleared) {
    MetadataRecord r(MetadataRecord::MC_COLUMN, u"n", 131, DT_REAL);
    r.SetPrecision(39);
    // Clearing the copy must leave the original's precision alone, and the two then compare
    // unequal because precision takes part in equality.
    MetadataRecord copy = r;
    copy.ClearPrecision();
    EXPECT_TRUE(r.HasPrecision());
    EXPECT_FALSE(copy.HasPrecision());
    EXPECT_FALSE(copy == r);
}
