/*
 * Turns the stored attributes of a PowerPivot connection into a list of three ways to reach the
 * workbook, and turns the chosen way back into attributes. GetConnectionSpecificationOptions reads
 * the workbook location and the path type to preselect one option; ApplyConnectionSpecification
 * writes those same attributes, so the two methods have to agree on which value marks which
 * option.
 */
#include "connectors/config/PowerPivotConnectionConfig.h"

#include "platform/zyncore/Catalogue.h"
#include "platform/zyndata/AuthenticationEnums.h"
#include "platform/zyndata/Constants.h"
#include "platform/zynmixins/PowerPivotConnectionHelpers.h"

PowerPivotConnectionConfig::PowerPivotConnectionConfig(RefCntPtr<DataSource> dataSource)
    : HierarchicalDSConnectionConfig(std::move(dataSource), 0) {
    SetConnectionType(ConnectionTypeServer);
}

PowerPivotConnectionConfig::~PowerPivotConnectionConfig() = default;

TString PowerPivotConnectionConfig::GetConnectionClass() const {
    return TString(GeminiConstants::valueClassAttr);
}

TString PowerPivotConnectionConfig::ConnectionTypeLabel() const {
    return LookupTStr(78);
}

int PowerPivotConnectionConfig::GetAuthenticationMode() const {
    return AuthenticationEnums::ModeNone;
}

std::vector<int> PowerPivotConnectionConfig::GetAuthenticationOptions() const {
    // The list holds one entry, the same one that GetDefaultAuthenticationOption returns, so the
    // default is among the options offered.
    return {AuthenticationEnums::OptionIntegratedWorkbook};
}

int PowerPivotConnectionConfig::GetDefaultAuthenticationOption() const {
    return AuthenticationEnums::OptionIntegratedWorkbook;
}

TString PowerPivotConnectionConfig::CatalogPrompt() const {
    return LookupTStr(7006);
}

TString PowerPivotConnectionConfig::CubePrompt() const {
    return LookupTStr(7007);
}

std::vector<PowerPivotConnectionConfig::ConnectionSpecificationOption>
PowerPivotConnectionConfig::GetConnectionSpecificationOptions() const {
    ConnectionSpecificationOption url;
    url.kind = 1;
    url.id = TString(kOptionSharepointURL);
    url.label = LookupTStr(7026);
    ConnectionSpecificationOption unc;
    unc.kind = 2;
    unc.id = TString(kOptionSharepointUNC);
    unc.label = LookupTStr(7025);
    ConnectionSpecificationOption local;
    local.kind = 2;
    local.id = TString(kOptionLocalExcel);
    local.label = LookupTStr(7024);
    // Exactly one option ends up selected. The local location is tested first because
    // ApplyConnectionSpecification leaves the path type alone for a local workbook: a UNC path
    // type kept from an earlier choice must not win over it. With neither attribute set, as on a
    // fresh connection, the web address is preselected with the server as its value.
    if (GetConnectionAttribute(TString(GeminiConstants::attrGeminiExcelLocation)) ==
        TString(GeminiConstants::valueLocalExcelAttr)) {
        local.selected = true;
        local.value = GetConnectionAttribute(TString(DataConnection::attrFilename));
    } else if (GetConnectionAttribute(TString(GeminiConstants::attrGeminiPathType)) ==
               TString(GeminiConstants::valueUNCAttr)) {
        unc.selected = true;
        unc.value = GetConnectionAttribute(TString(GeminiConstants::attrGeminiDisplayPath));
    } else {
        url.selected = true;
        url.value = GetConnectionAttribute(TString(DataConnection::attrServer));
    }
    return {url, unc, local};
}

void PowerPivotConnectionConfig::ApplyConnectionSpecification(ConnectionAttributes& attrs,
                                                              const TString& optionId, const TString& value) {
    attrs[TString(DataConnection::attrAuthentication)] = TString(AnalysisServicesConstants::valueSSPIAttr);
    if (optionId == TString(kOptionLocalExcel)) {
        attrs[TString(GeminiConstants::attrGeminiExcelLocation)] =
            TString(GeminiConstants::valueLocalExcelAttr);
        // The path goes into both attributes; the file name is the one the option list reads back
        // for a local workbook.
        attrs[TString(DataConnection::attrServer)] = value;
        attrs[TString(DataConnection::attrFilename)] = value;
        return;
    }
    // Shared by both SharePoint options. The display path keeps the value as it was entered, which
    // lets the UNC option show it again although the server may hold a web address converted from
    // it.
    attrs[TString(GeminiConstants::attrGeminiExcelLocation)] = TString(GeminiConstants::valueSharePointAttr);
    attrs[TString(GeminiConstants::attrGeminiDisplayPath)] = value;
    if (optionId == TString(kOptionSharepointUNC)) {
        attrs[TString(GeminiConstants::attrGeminiPathType)] = TString(GeminiConstants::valueUNCAttr);
        // A path that gives no web address leaves the server as it was.
        TString url;
        if (PowerPivotConnectionHelpers::UNCToHTTP(value, url))
            attrs[TString(DataConnection::attrServer)] = url;
    } else if (optionId == TString(kOptionSharepointURL)) {
        attrs[TString(GeminiConstants::attrGeminiPathType)] = TString(GeminiConstants::valueURLAttr);
        // A web address needs no conversion, so it becomes the server as it is, and the option
        // list reads it back from there.
        attrs[TString(DataConnection::attrServer)] = value;
    }
}

RefCntPtr<BaseConnectionConfig> CreatePowerPivotConnectionConfig(RefCntPtr<DataSource> dataSource) {
    return MakeRefCnt<PowerPivotConnectionConfig>(std::move(dataSource));
}
