#pragma once
// The formatter hooks of the connector classes: each fills, for its class, the six registries of the
// data-source document (property formatter, table-name formatter, connection files, connection
// writer, resolver, normaliser) with the platform's generic-ODBC or data-class defaults and the
// class's own callbacks. A hook does nothing for a class whose connection is not registered.

#include "platform/zyncore/DOMElement.h"
#include "platform/zyncore/TString.h"

// The empty resolver.
void DoNothing(DOMElement& connection);

void RegisterAsterNClusterFormatters(const TString& classAttr);
void RegisterAuroraFormatters(const TString& classAttr);
void RegisterAWSEMRFormatters(const TString& classAttr);
void RegisterBigQueryFormatters(const TString& classAttr);
void RegisterCubeDenormFormatters(const TString& classAttr);
void RegisterDataStaxFormatters(const TString& classAttr);
void RegisterDB2Formatters(const TString& classAttr);
void RegisterEXASolutionFormatters(const TString& classAttr);
void RegisterGeminiFormatters(const TString& classAttr);
void RegisterGoogleAnalyticsFormatters(const TString& classAttr);
void RegisterGoogleCloudSQLFormatters(const TString& classAttr);
void RegisterGreenplumFormatters(const TString& classAttr);
void RegisterHanaFormatters(const TString& classAttr);
void RegisterHiveFormatters(const TString& classAttr);
void RegisterHortonWorksFormatters(const TString& classAttr);
void RegisterInformaticaFormatters(const TString& classAttr);
void RegisterMapRFormatters(const TString& classAttr);
void RegisterMonetDBFormatters(const TString& classAttr);
void RegisterMySQLFormatters(const TString& classAttr);
void RegisterOracleFormatters(const TString& classAttr);
void RegisterParAccelFormatters(const TString& classAttr);
void RegisterPostgreSQLFormatters(const TString& classAttr);
void RegisterProgressOpenEdgeFormatters(const TString& classAttr);
void RegisterRedShiftFormatters(const TString& classAttr);
void RegisterSapBWFormatters(const TString& classAttr);
void RegisterSparkFormatters(const TString& classAttr);
void RegisterSplunkFormatters(const TString& classAttr);
void RegisterSQLServerFormatters(const TString& classAttr);
void RegisterStatTransferDirectFormatters(const TString& classAttr);
void RegisterSybaseASEFormatters(const TString& classAttr);
void RegisterSybaseIQFormatters(const TString& classAttr);
void RegisterTBIOFormatters(const TString& classAttr);
void RegisterVectorWiseFormatters(const TString& classAttr);
void RegisterVerticaFormatters(const TString& classAttr);
