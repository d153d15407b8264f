/*
 * Fills the process-wide table sDataConnectionOptions, in which each option name leads to a setter
 * and a getter. RegisterConnectionOptions passes its fixed list through RegisterConnectionOption,
 * which warns about a name already present and then stores the new pair regardless. Installing
 * again is therefore possible, at the price of one warning for each option.
 */
#include "connectors/registry/ConnectionOptions.h"

#include "connectors/common/ConnectionOptionFlags.h"
#include "connectors/common/SharedConnectorFunctions.h"
#include "connectors/registry/PendingHook.h"
#include "platform/zyncore/Log.h"
#include "platform/zyndata/Constants.h"

using namespace PendingHook;

void RegisterConnectionOption(const TString& name, DataConnectionOption::Setter setter,
                              DataConnectionOption::Getter getter) {
    // The names are searched before the assignment below; afterwards the new name would be found
    // each time and the warning would be meaningless.
    for (const TString& key : DataConnectionOption::GetNames()) {
        if (key == name)
            LogMessage(ConcatWideTString(u"Warning: Option is being registered twice: ", name));
    }
    // Assigning through the index adds a new name or replaces the earlier setter and getter, so
    // the last registration wins.
    sDataConnectionOptions[name] = DataConnectionOption(setter, getter);
}

void RegisterConnectionOptions() {
    // A null setter registers an option with a getter only, as for all the driver capabilities in
    // this list.
    RegisterConnectionOption(TString(HiveConstants::optionBoolDriverSupportsAdvancedConnectionTypes), nullptr,
                             OptionGetter<u"HiveConnection::DriverSupportsAdvancedConnectionTypes">);
    RegisterConnectionOption(TString(HiveConstants::optionDriverSupportsHiveServer2), nullptr,
                             OptionGetter<u"HiveConnection::DriverSupportsHiveServer2">);
    RegisterConnectionOption(TString(HiveConstants::optionDriverSupportsImpala), nullptr,
                             OptionGetter<u"HiveConnection::DriverSupportsImpala">);
    RegisterConnectionOption(TString(HiveConstants::optionDriverSupportsNewImpala), nullptr,
                             OptionGetter<u"HiveConnection::DriverSupportsNewImpala">);
    RegisterConnectionOption(TString(HortonWorksConstants::optionDriverSupportsHiveServer2), nullptr,
                             OptionGetter<u"HortonWorksConnection::DriverSupportsHiveServer2">);
    RegisterConnectionOption(TString(MapRConstants::optionDriverSupportsHiveServer2), nullptr,
                             OptionGetter<u"MapRConnection::DriverSupportsHiveServer2">);
    // Oracle's path-load switch and PostgreSQL's ANSI switch use ordinary functions for both
    // directions.
    RegisterConnectionOption(TString(OracleConstants::optionBoolAllowPathLoad), &SetOracleAllowPathLoadOption,
                             &GetOracleAllowPathLoadOption);
    RegisterConnectionOption(TString(PostgreSQLConstants::optionBoolAnsi), &SetPostgreSQLAnsiOption,
                             &GetPostgreSQLAnsiOption);
    RegisterConnectionOption(TString(SparkConstants::optionDriverSupportsHTTPAuth), nullptr,
                             OptionGetter<u"SparkConnection::DriverSupportsHTTPAuth">);
    // Has a setter as well as a getter, because the projection-query log is a switch and not a
    // capability of the driver.
    RegisterConnectionOption(TString(VerticaConstants::optionBoolLogProjectionQueries),
                             OptionSetter<u"VerticaConnection::SetLogProjectionQueries">,
                             OptionGetter<u"VerticaConnection::GetLogProjectionQueries">);
}
