// Every cube configuration creator against its row, and the ways of reaching a cube each offers and
// applies.

#include "ConfigFixture.h"
#include "connectors/config/EssbaseConnectionConfig.h"
#include "connectors/config/MSASConnectionConfig.h"
#include "connectors/config/PowerPivotConnectionConfig.h"
#include "connectors/config/SapBWConnectionConfig.h"
#include "connectors/config/TeradataOLAPConnectionConfig.h"
#include "platform/zyncore/Catalogue.h"
#include "platform/zyndata/Constants.h"
#include "support/ScopedEnv.h"
#include "support/TempDir.h"

#include <string>

namespace {

using Creator = RefCntPtr<BaseConnectionConfig> (*)(RefCntPtr<DataSource>);
using Option = HierarchicalDSConnectionConfig::ConnectionSpecificationOption;

// "Step N: S".
TString Step(int n, StringId s) {
    // The number is supplied before the catalogue text, matching the order in which template 7001
    // shows them; swapping the two arg calls would exchange them in the prompt.
    return LookupTFmtStr(7001).arg(TString::number(n)).arg(LookupTStr(s)).ToString();
}

// Holds the expected answers of one configuration class. The rows are filled by position, so a
// field added or moved here shifts the initialisers in CubeRows, and neighbours of one type, such
// as the prompt and term strings, could swap without a compile error.
struct CubeRow {
    const char* name;
    Creator create;
    std::u16string_view classAttr;
    StringId typeLabel;
    int mode;
    std::vector<int> options;
    // A member of options in each row: 3 out of {3, 0} for AnalysisServices, 8 out of {8} for
    // PowerPivot, and 0 elsewhere.
    int defaultOption;
    bool measuresDimension;
    TString catalogPrompt;
    TString catalogTerm;
    TString cubePrompt;
    TString cubeTerm;
    TString specificationPrompt;
    std::vector<int> categories;
};

// Texts are looked up by identifier instead of being written out, so the rows follow the catalogue
// in use. gtest calls the generator while it registers parameterized tests, before a test body
// runs, so the catalogue must already answer at that point.
std::vector<CubeRow> CubeRows() {
    // These three texts stand where a class keeps the general wording. PowerPivot and TeradataOLAP
    // keep both terms, AnalysisServices keeps only the cube term, and all but AnalysisServices
    // keep the specification prompt.
    const TString baseCatalogTerm = LookupTStr(kStrCatalogTerm);
    const TString baseCubeTerm = LookupTStr(kStrCubeTerm);
    const TString baseSpecification = LookupTStr(kStrConnectionSpecificationPrompt);
    return {
        {"Essbase",
         &CreateEssbaseConnectionConfig,
         EssbaseConstants::valueClassAttr,
         62,                          1,
         {0},
         0,                                          true,
         Step(1,                        7002),
         LookupTStr(7013),
         Step(2,                                    7003),
         LookupTStr(7014),
         baseSpecification, {0}},
        {"AnalysisServices",
         &CreateMSASConnectionConfig,
         AnalysisServicesConstants::valueClassAttr,
         59, 3,
         {3, 0},
         3,                                      false,
         Step(1,                             7004),
         LookupTStr(7014),
         Step(2, 7005),
         baseCubeTerm,           LookupTStr(7027),
         {0}},
        {"PowerPivot",
         &CreatePowerPivotConnectionConfig,
         GeminiConstants::valueClassAttr,
         78,                       0,
         {8},
         8,            false,
         LookupTStr(7006),
         baseCatalogTerm,                                           LookupTStr(7007),
         baseCubeTerm,                       baseSpecification,
         {0} },
        {"SapBW",
         &CreateSapBWConnectionConfig,
         SapBWConstants::valueClassAttr,
         105,                       8,
         {0},
         0,             false,
         Step(1,  7008),
         LookupTStr(7015),
         Step(2,                      7009),
         LookupTStr(7016),
         baseSpecification, {0, 1}},
        {"TeradataOLAP",
         &CreateTeradataOLAPConnectionConfig,
         TBIOConstants::valueClassAttr,
         106,           1,
         {0},
         0, false,
         LookupTStr(7010),
         baseCatalogTerm,                                           LookupTStr(7011),
         baseCubeTerm,                                       baseSpecification,
         {0, 1}        },
    };
}

class CubeConfigRows : public ::testing::TestWithParam<CubeRow> {};

TEST_P(CubeConfigRows, AnswersAsItsRowSays) {
    const CubeRow& row = GetParam();
    // Creators return the base type, so the cast gives null if one builds something outside the
    // cube hierarchy; the ASSERT that follows stops the test before a null pointer is used.
    const auto config = DynamicPointerCast<HierarchicalDSConnectionConfig>(row.create(MakeDataSource({
        {u"class", TString(row.classAttr)}
    })));
    ASSERT_TRUE(config);
    // By now the temporary returned by the creator is gone, so config must be the only owner. A
    // higher count would mean that the creator or the constructor leaked a reference and the
    // object would never be freed.
    EXPECT_EQ(config->GetRefCount(), 1);
    EXPECT_EQ(config->GetConnectionClass(), TString(row.classAttr));
    EXPECT_EQ(config->GetConnectionType(), BaseConnectionConfig::ConnectionTypeServer);
    EXPECT_EQ(config->ConnectionTypeLabel(), LookupTStr(row.typeLabel));
    EXPECT_EQ(config->GetAuthenticationMode(), row.mode);
    // Vector equality compares order as well, so an answer of {0, 3} fails against the row's {3,
    // 0}.
    EXPECT_EQ(config->GetAuthenticationOptions(), row.options);
    EXPECT_EQ(config->GetDefaultAuthenticationOption(), row.defaultOption);
    EXPECT_EQ(config->UserSpecifiedMeasuresDimension(), row.measuresDimension);
    EXPECT_EQ(config->CatalogPrompt(), row.catalogPrompt);
    EXPECT_EQ(config->CatalogTerminology(), row.catalogTerm);
    EXPECT_EQ(config->CubePrompt(), row.cubePrompt);
    EXPECT_EQ(config->CubeTerminology(), row.cubeTerm);
    EXPECT_EQ(config->ConnectionSpecificationPrompt(), row.specificationPrompt);
    EXPECT_EQ(config->CubeMetadataCategories(), row.categories);
    // A percent sign left in the prompt would be a placeholder that no argument filled, which the
    // comparison with the row misses if both sides carry the same leftover.
    EXPECT_FALSE(config->CatalogPrompt().contains(u"%"));
}

INSTANTIATE_TEST_SUITE_P(AllCreators, CubeConfigRows, ::testing::ValuesIn(CubeRows()),
                         [](const ::testing::TestParamInfo<CubeRow>& param) {
                             // The row name becomes part of the test name, so it must be unique
                             // within the table and use only characters gtest accepts there, which
                             // excludes spaces and hyphens.
                             return std::string(param.param.name);
                         });

// Returns a pointer into the caller's vector, valid only while that vector lives and is not
// resized, or null if no option is selected. The scan goes on after a hit so that a second
// selected option is reported; in that case the last one is returned.
const Option* Selected(const std::vector<Option>& options) {
    const Option* selected = nullptr;
    for (const Option& option : options)
        if (option.selected) {
            // This has to be EXPECT: the ASSERT macros return without a value and do not compile
            // in a function that returns a pointer.
            EXPECT_EQ(selected, nullptr) << "two options selected";
            selected = &option;
        }
    return selected;
}

TEST(CubeConnectionSpecification, EssbaseOffersItsServer) {
    const auto config = MakeRefCnt<EssbaseConnectionConfig>(MakeDataSource({
        {u"server", u"ess1"}
    }));
    const auto options = config->GetConnectionSpecificationOptions();
    // A wrong count must end the test here, because the next lines index the first element.
    ASSERT_EQ(options.size(), 1u);
    EXPECT_EQ(options[0].kind, 1);
    EXPECT_EQ(options[0].label, LookupTStr(7021));
    EXPECT_TRUE(options[0].selected);
    EXPECT_EQ(options[0].value, u"ess1");
    ConnectionAttributes attrs;
    // Essbase offers a single way to connect, so the identifier has no effect: only the value ess2
    // reaches the attributes, and no trace of "ignored" may appear in them.
    config->ApplyConnectionSpecification(attrs, u"ignored", u"ess2");
    EXPECT_EQ(attrs, (ConnectionAttributes{
                         {u"server", u"ess2"}
    }));
}

TEST(CubeConnectionSpecification, AnalysisServicesSelectsALocalCubeByFileOrByAnExistingServerPath) {
    TempDir dir;
    // The file has to exist on disk, since the second case below depends on the server text being
    // the path of a real file. The directory object therefore stays alive for the whole test.
    const TString cube = TString::fromUtf8(dir.WriteFile("sales.cub", "cube").string());
    // A plain host name selects the remote server, an existing file path in server selects the
    // local cube, and a filename attribute selects the local cube even though /x.cub is not
    // created here and server still holds a host name.
    struct {
        ConnectionAttributes attrs;
        const char16_t* selected;
    } cases[] = {
        {{{u"server", u"olap.example"}},                           u"remoteServer"},
        {{{u"server", cube}},                                      u"localCube"   },
        {{{u"server", u"olap.example"}, {u"filename", u"/x.cub"}}, u"localCube"   },
    };
    for (const auto& c : cases) {
        // The configuration is a temporary that is destroyed at the end of this statement; const
        // auto makes options a copy of its own, so it can be read afterwards.
        const auto options =
            MakeRefCnt<MSASConnectionConfig>(MakeDataSource(c.attrs))->GetConnectionSpecificationOptions();
        ASSERT_EQ(options.size(), 2u);
        EXPECT_EQ(options[0].id, u"remoteServer");
        EXPECT_EQ(options[1].id, u"localCube");
        const Option* selected = Selected(options);
        ASSERT_TRUE(selected);
        EXPECT_EQ(selected->id, TString(c.selected));
        // The value comes from server even where filename decided the selection: the third case
        // expects olap.example, not /x.cub.
        EXPECT_EQ(selected->value, LookupString(c.attrs, u"server"));
        // An option that is not selected carries no value, so the current server text appears
        // beside one choice only.
        for (const Option& option : options) {
            if (!option.selected) {
                EXPECT_EQ(option.value, TString());
            }
        }
    }
}

TEST(CubeConnectionSpecification, AnalysisServicesRemoteServerEmptiesTheFileName) {
    const auto config = MakeRefCnt<MSASConnectionConfig>(MakeDataSource({}));
    ConnectionAttributes attrs{
        {u"filename", u"/x.cub"}
    };
    // Choosing the remote server keeps the filename key and sets it to empty text. A leftover
    // /x.cub would select the local cube again, as the selection test above shows for a filename
    // next to a host name.
    config->ApplyConnectionSpecification(attrs, u"remoteServer", u"olap.example");
    EXPECT_EQ(attrs, (ConnectionAttributes{
                         {u"filename", u""            },
                         {u"server",   u"olap.example"}
    }));
    // The same attributes are used again, so this also checks the switch back: the path goes into
    // both filename and server and replaces the host name.
    config->ApplyConnectionSpecification(attrs, u"localCube", u"/y.cub");
    EXPECT_EQ(attrs, (ConnectionAttributes{
                         {u"filename", u"/y.cub"},
                         {u"server",   u"/y.cub"}
    }));
}

// Applies the option and checks what it wrote; an option of the three is then the one selected.
void CheckPowerPivotOption(const TString& id, const TString& value, const ConnectionAttributes& written) {
    // Starts from empty attributes, so the comparison below sees exactly what one apply call
    // wrote, and an unexpected extra attribute fails it too.
    ConnectionAttributes attrs;
    MakeRefCnt<PowerPivotConnectionConfig>(MakeDataSource({}))
        ->ApplyConnectionSpecification(attrs, id, value);
    EXPECT_EQ(attrs, written) << id.toStdString();
    // An unknown identifier matches none of the three options, so there is no selection to read
    // back.
    if (id == u"somethingElse")
        return;
    // A second configuration is built from the written attributes, so the selection has to be
    // worked out from them alone and cannot rest on state kept in the first object.
    const auto options =
        MakeRefCnt<PowerPivotConnectionConfig>(MakeDataSource(attrs))->GetConnectionSpecificationOptions();
    ASSERT_EQ(options.size(), 3u);
    const Option* selected = Selected(options);
    ASSERT_TRUE(selected);
    EXPECT_EQ(selected->id, id);
    // The original text must survive the round trip. For sharepointUNC the server attribute holds
    // the converted address, so the value expected here equals display-path and not server.
    EXPECT_EQ(selected->value, value);
}

TEST(CubeConnectionSpecification, PowerPivotSelectionFollowsWhatApplyWrote) {
    CheckPowerPivotOption(u"localExcel", u"/b/sales.xlsx",
                          {
                              {u"authentication", u"sspi"         },
                              {u"excel-location", u"local"        },
                              {u"server",         u"/b/sales.xlsx"},
                              {u"filename",       u"/b/sales.xlsx"}
    });
    CheckPowerPivotOption(u"sharepointUNC", u"\\\\sp\\books\\sales.xlsx",
                          {
                              {u"authentication", u"sspi"                       },
                              {u"excel-location", u"sharepoint"                 },
                              {u"display-path",   u"\\\\sp\\books\\sales.xlsx"  },
                              {u"path-type",      u"unc"                        },
                              {u"server",         u"https://sp/books/sales.xlsx"}
    });
    CheckPowerPivotOption(u"sharepointURL", u"https://sp/books/sales.xlsx",
                          {
                              {u"authentication", u"sspi"                       },
                              {u"excel-location", u"sharepoint"                 },
                              {u"display-path",   u"https://sp/books/sales.xlsx"},
                              {u"path-type",      u"url"                        },
                              {u"server",         u"https://sp/books/sales.xlsx"}
    });
    // Another identifier: the authentication, location and display path only.
    CheckPowerPivotOption(
        u"somethingElse", u"x",
        {
            {u"authentication", u"sspi"      },
            {u"excel-location", u"sharepoint"},
            {u"display-path",   u"x"         }
    });
}

TEST(CubeConnectionSpecification, APowerPivotUNCPathWithoutAHostLeavesTheServer) {
    ConnectionAttributes attrs{
        {u"server", u"https://old/"}
    };
    // The text has no leading double backslash and so no host to build an address from. The old
    // server stays in place, while path-type and display-path are still written.
    MakeRefCnt<PowerPivotConnectionConfig>(MakeDataSource({}))
        ->ApplyConnectionSpecification(attrs, u"sharepointUNC", u"not-a-share");
    EXPECT_EQ(attrs[u"server"], u"https://old/");
    EXPECT_EQ(attrs[u"path-type"], u"unc");
    EXPECT_EQ(attrs[u"display-path"], u"not-a-share");
}

TEST(CubeConnectionSpecification, SapBWListsTheDefinedConnectionsEvenWhenTheServerIsNoneOfThem) {
    TempDir dir;
    // The variable has to be set before the options are requested, and it points at a file inside
    // dir. Declaring env after dir means it is destroyed first, so the variable never outlasts the
    // file it names.
    ScopedEnv env("SAPLOGON_INI_FILE",
                  dir.WriteFile("saplogon.ini", "[Description]\nItem1=BW Production\n"
                                                "Item2=BW Test\n[Server]\nItem1=bwp.example\n"
                                                "Item2=bwt.example\n[Database]\nItem1=00\n")
                      .string());
    const auto options = MakeRefCnt<SapBWConnectionConfig>(MakeDataSource({
                                                               {u"server", u"other"}
    }))
                             ->GetConnectionSpecificationOptions();
    ASSERT_EQ(options.size(), 1u);
    EXPECT_EQ(options[0].kind, 0);
    EXPECT_EQ(options[0].label, LookupTStr(7023));
    EXPECT_TRUE(options[0].selected);
    // The current server is reported as it stands and is not replaced by a listed entry, although
    // "other" matches neither description.
    EXPECT_EQ(options[0].value, u"other");
    // Choices are the description texts in item order. Item2 has no entry under [Database] and is
    // listed all the same.
    EXPECT_EQ(options[0].choices, (std::vector<TString>{u"BW Production", u"BW Test"}));
}

TEST(CubeConnectionSpecification, TeradataOLAPOffersNoChoicesWithoutAProvider) {
    const auto config = MakeRefCnt<TeradataOLAPConnectionConfig>(MakeDataSource({
        {u"server", u"t"}
    }));
    const auto options = config->GetConnectionSpecificationOptions();
    ASSERT_EQ(options.size(), 1u);
    EXPECT_TRUE(options[0].choices.empty());
    ConnectionAttributes attrs;
    // An empty identifier is enough here, because the value goes to server whichever option is
    // named.
    config->ApplyConnectionSpecification(attrs, u"", u"t2");
    EXPECT_EQ(attrs, (ConnectionAttributes{
                         {u"server", u"t2"}
    }));
}

} // namespace
