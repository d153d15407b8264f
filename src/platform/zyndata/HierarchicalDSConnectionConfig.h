#pragma once
// The connection configuration of a cube connector: the user says how the cube is reached (a
// connection-specification option), then picks a catalog and a cube. Every answer here is a default
// a connector overrides; GetConnectionClass has no default.

#include "platform/zyndata/DSConnectionConfig.h"

#include <vector>

class HierarchicalDSConnectionConfig : public DSConnectionConfig {
public:
    // One way of reaching the cube, as the connection page offers it.
    struct ConnectionSpecificationOption {
        int kind = 0;
        bool selected = false;
        TString label;
        TString value;
        std::vector<TString> choices;
        TString id;
        friend bool operator==(const ConnectionSpecificationOption&,
                               const ConnectionSpecificationOption&) = default;
    };

    HierarchicalDSConnectionConfig(RefCntPtr<DataSource> dataSource, int flags);
    ~HierarchicalDSConnectionConfig() override;

    virtual TString ConnectionTypeLabel() const;
    virtual int GetAuthenticationMode() const;
    virtual std::vector<int> GetAuthenticationOptions() const;
    virtual int GetDefaultAuthenticationOption() const;
    virtual bool UserSpecifiedMeasuresDimension() const { return false; }
    virtual TString CatalogPrompt() const;
    virtual TString CatalogTerminology() const;
    virtual TString CubePrompt() const;
    virtual TString CubeTerminology() const;
    virtual TString ConnectionSpecificationPrompt() const;
    // Codes of CubeMetadataCategory, in order.
    virtual std::vector<int> CubeMetadataCategories() const;
    virtual std::vector<ConnectionSpecificationOption> GetConnectionSpecificationOptions() const;
    // Writes the chosen option and its value into the caller's map; the base sets the server.
    virtual void ApplyConnectionSpecification(ConnectionAttributes& attrs, const TString& optionId,
                                              const TString& value);
};
