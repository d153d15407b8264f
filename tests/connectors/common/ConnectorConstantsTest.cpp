/*
 * Checks the connectors' constants against each other rather than against fixed spellings: class
 * attributes and option names must not repeat, and authentication and location values must stay
 * apart where code has to tell them from one another. The uniqueness tests put the values in a set
 * and look for lost entries. A last test checks that the version constants order, convert and
 * print as version numbers.
 */
#include "platform/zyndata/Constants.h"

#include "connectors/common/ConnectorFileConstants.h"

#include <gtest/gtest.h>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

// Pairs each constants class with its class attribute; the name serves just for the failure
// messages. The table is written by hand, so a new connector's constants are covered once a row is
// added here. It is built on the first call and returned by reference afterwards.
const std::vector<std::pair<const char*, std::u16string_view>>& ClassAttributes() {
    static const std::vector<std::pair<const char*, std::u16string_view>> classes = {
        {"AccessConstants",             AccessConstants::valueClassAttr            },
        {"AnalysisServicesConstants",   AnalysisServicesConstants::valueClassAttr  },
        {"AsterNClusterConstants",      AsterNClusterConstants::valueClassAttr     },
        {"AuroraConstants",             AuroraConstants::valueClassAttr            },
        {"AWSEMRConstants",             AWSEMRConstants::valueClassAttr            },
        {"BigQueryConstants",           BigQueryConstants::valueClassAttr          },
        {"BigSQLConstants",             BigSQLConstants::valueClassAttr            },
        {"CubeDenormConstants",         CubeDenormConstants::valueClassAttr        },
        {"DataEngineConstants",         DataEngineConstants::valueClassAttr        },
        {"DataStaxConstants",           DataStaxConstants::valueClassAttr          },
        {"DB2Constants",                DB2Constants::valueClassAttr               },
        {"EssbaseConstants",            EssbaseConstants::valueClassAttr           },
        {"ExcelConstants",              ExcelConstants::valueClassAttr             },
        {"ExcelDirectConstants",        ExcelDirectConstants::valueClassAttr       },
        {"EXASolutionConstants",        EXASolutionConstants::valueClassAttr       },
        {"FirebirdConstants",           FirebirdConstants::valueClassAttr          },
        {"GeminiConstants",             GeminiConstants::valueClassAttr            },
        {"GenericODBCConstants",        GenericODBCConstants::valueClassAttr       },
        {"GoogleAnalyticsConstants",    GoogleAnalyticsConstants::valueClassAttr   },
        {"GoogleCloudSQLConstants",     GoogleCloudSQLConstants::valueClassAttr    },
        {"GreenplumConstants",          GreenplumConstants::valueClassAttr         },
        {"HanaConstants",               HanaConstants::valueClassAttr              },
        {"HiveConstants",               HiveConstants::valueClassAttr              },
        {"HortonWorksConstants",        HortonWorksConstants::valueClassAttr       },
        {"InformaticaConstants",        InformaticaConstants::valueClassAttr       },
        {"MapRConstants",               MapRConstants::valueClassAttr              },
        {"MarkLogicConstants",          MarkLogicConstants::valueClassAttr         },
        {"MonetDBConstants",            MonetDBConstants::valueClassAttr           },
        {"MySQLConstants",              MySQLConstants::valueClassAttr             },
        {"NetezzaConstants",            NetezzaConstants::valueClassAttr           },
        {"ODataConstants",              ODataConstants::valueClassAttr             },
        {"OracleConstants",             OracleConstants::valueClassAttr            },
        {"ParAccelConstants",           ParAccelConstants::valueClassAttr          },
        {"PostgreSQLConstants",         PostgreSQLConstants::valueClassAttr        },
        {"ProgressOpenEdgeConstants",   ProgressOpenEdgeConstants::valueClassAttr  },
        {"RedShiftConstants",           RedShiftConstants::valueClassAttr          },
        {"SalesforceConstants",         SalesforceConstants::valueClassAttr        },
        {"SapBWConstants",              SapBWConstants::valueClassAttr             },
        {"SparkConstants",              SparkConstants::valueClassAttr             },
        {"SplunkConstants",             SplunkConstants::valueClassAttr            },
        {"SQLLayeredConstants",         SQLLayeredConstants::valueClassAttr        },
        {"SQLServerConstants",          SQLServerConstants::valueClassAttr         },
        {"StatTransferConstants",       StatTransferConstants::valueClassAttr      },
        {"StatTransferDirectConstants", StatTransferDirectConstants::valueClassAttr},
        {"SybaseASEConstants",          SybaseASEConstants::valueClassAttr         },
        {"SybaseIQConstants",           SybaseIQConstants::valueClassAttr          },
        {"TBIOConstants",               TBIOConstants::valueClassAttr              },
        {"TeradataConstants",           TeradataConstants::valueClassAttr          },
        {"TextFileConstants",           TextFileConstants::valueClassAttr          },
        {"TextScanConstants",           TextScanConstants::valueClassAttr          },
        {"VectorWiseConstants",         VectorWiseConstants::valueClassAttr        },
        {"VerticaConstants",            VerticaConstants::valueClassAttr           },
    };
    return classes;
}

// Walks the table once and collects the values in a set. The checks are EXPECTs, so one run
// reports all the offending rows instead of stopping at the first.
TEST(ConnectorConstants, EveryClassAttributeIsNonEmptyAndDistinct) {
    std::set<std::u16string_view> seen;
    for (const auto& [name, value] : ClassAttributes()) {
        EXPECT_FALSE(value.empty()) << name;
        // The second member of insert's result is false when the value was already there. If two
        // rows both held "x", the first would pass and the second would fail, so the message names
        // the later row of the pair.
        EXPECT_TRUE(seen.insert(value).second) << name << " repeats another class attribute";
    }
    // The class the platform registers in test mode must not collide with a real one.
    EXPECT_EQ(seen.count(u"zombie"), 0u);
}

// For these two connectors the user name and password setting is spelled like the class attribute
// itself. Code that compares or stores either value relies on the equality, so changing one
// constant means changing the other with it.
TEST(ConnectorConstants, UserNameAndPasswordValueOfSQLServerAndGeminiIsTheClassAttribute) {
    EXPECT_EQ(SQLServerConstants::valueAuthUsernameAndPassword, SQLServerConstants::valueClassAttr);
    EXPECT_EQ(GeminiConstants::valueAuthUsernameAndPassword, GeminiConstants::valueClassAttr);
    // Integrated authentication must stay distinguishable from it.
    EXPECT_NE(SQLServerConstants::valueSSPIAttr, SQLServerConstants::valueAuthUsernameAndPassword);
    // Given the equality above, this also keeps Gemini's integrated value different from its class
    // attribute.
    EXPECT_NE(GeminiConstants::valueSSPIAttr, GeminiConstants::valueAuthUsernameAndPassword);
}

// The names come from different connectors, yet two equal ones would share a single entry in the
// registry, and setting the option for one connector would change it for the other. Hive,
// HortonWorks and MapR each have a HiveServer2 option, which makes a copied name an easy slip
// there. A new option has to be added to this list by hand to be covered.
TEST(ConnectorConstants, OptionNamesAreDistinctBecauseOneRegistryHoldsThemAll) {
    const std::vector<std::u16string_view> options = {
        HiveConstants::optionBoolDriverSupportsAdvancedConnectionTypes,
        HiveConstants::optionDriverSupportsHiveServer2,
        HiveConstants::optionDriverSupportsImpala,
        HiveConstants::optionDriverSupportsNewImpala,
        HortonWorksConstants::optionDriverSupportsHiveServer2,
        MapRConstants::optionDriverSupportsHiveServer2,
        OracleConstants::optionBoolAllowPathLoad,
        PostgreSQLConstants::optionBoolAnsi,
        SparkConstants::optionDriverSupportsHTTPAuth,
        VerticaConstants::optionBoolLogProjectionQueries,
    };
    // The set drops repeats while the vector keeps them, so the sizes agree just when the names
    // are all different. With the ten names here, one repeat would leave nine in the set.
    std::set<std::u16string_view> seen(options.begin(), options.end());
    EXPECT_EQ(seen.size(), options.size());
    // A single empty name would pass the size check, being distinct from the rest, so it is ruled
    // out separately.
    EXPECT_EQ(seen.count(u""), 0u);
}

// Compares within two pairs, local Excel against SharePoint and UNC against URL. Nothing is
// checked across the pairs, so a value shared between them would not fail here.
TEST(ConnectorConstants, GeminiLocationValuesAreDistinct) {
    EXPECT_NE(GeminiConstants::valueLocalExcelAttr, GeminiConstants::valueSharePointAttr);
    EXPECT_NE(GeminiConstants::valueUNCAttr, GeminiConstants::valueURLAttr);
}

// Uses 7.4.0 as a server version lying between two PostgreSQL thresholds, so both the inclusive
// lower comparison and the strict upper one are exercised.
TEST(ConnectorConstants, VersionConstantsCompareAsVersions) {
    const VersionNumber server74 = VersionNumber(7, 4, 0);
    EXPECT_TRUE(server74 >= PostgreSQLConnectionConstants::sVersion73);
    EXPECT_TRUE(server74 < PostgreSQLConnectionConstants::sVersion82);
    // Four-part versions equal their three-part forms when the fourth part is 0.
    EXPECT_EQ(ParAccelConnectionConstants::sVersion3500.ToVersion(), VersionNumber(3, 5, 0));
    EXPECT_EQ(ParAccelConnectionConstants::sVersion2501.ToVersion().GetPartCount(), 4);
    EXPECT_TRUE(ParAccelConnectionConstants::sVersion2501.ToVersion() > VersionNumber(2, 5, 0));
    // The digits in the constant's name do not stand for one part each: 4019 is 4.0.19, with 19 as
    // a single part.
    EXPECT_EQ(VerticaConnectionConstants::sDriver4019.ToVersion().GetAsString(), TString(u"4.0.19"));
}

} // namespace
