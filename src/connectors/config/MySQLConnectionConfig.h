/*
 * Declares the plain MySQL variant, which overrides only the connection class and the property
 * lookup and is created through a factory returning the base type.
 */
#pragma once
// The connection configuration of MySQL data sources.

#include "connectors/config/MySQLBaseConnectionConfig.h"

class MySQLConnectionConfig : public MySQLBaseConnectionConfig {
public:
    explicit MySQLConnectionConfig(RefCntPtr<DataSource> dataSource);
    ~MySQLConnectionConfig() override;

    TString GetConnectionClass() const override;
    TString ValueForProperty(const QualifiedName& table, const TString& property) const override;
};

RefCntPtr<BaseConnectionConfig> CreateMySQLConnectionConfig(RefCntPtr<DataSource> dataSource);
