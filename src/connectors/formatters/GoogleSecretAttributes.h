#pragma once
// The OAuth secrets of the Google connectors (refresh token, client id and secret, also inside the
// ODBC connect-string extras of a BigQuery connection) taken out of an attribute map, so that a
// document written without secure information and a normalised connection hold none; and the
// connection writers and normaliser that use them.

#include "platform/zyncore/DOMElement.h"
#include "platform/zyndata/ConnectionAttributes.h"
#include "platform/zyndata/XMLOutputContext.h"

class DataConnection;
class DataConnectionFormatter;

// A value masked earlier: no secret.
inline constexpr std::u16string_view kMaskedSecret = u"********";

// Parses the attributes' connect-string extras into `extras` (the known keys as entries, the rest
// under the extras attribute) and puts into `found`, under upper-case names, the refresh token,
// client id, client secret and catalog, each from the extras when given there (then removed from
// them), else from the attributes.
void MaskSecretConnectionAttributes(const ConnectionAttributes& attrs, ConnectionAttributes& extras,
                                    ConnectionAttributes& found);
// Takes BigQuery's secrets out of the attributes, from the extras too; returns them.
ConnectionAttributes MaskBigQuerySecretAttributes(ConnectionAttributes& attrs);
// Takes Google Analytics' secrets out of the attributes; returns them.
ConnectionAttributes MaskGoogleAnalyticsSecretAttributes(ConnectionAttributes& attrs);

namespace BigQueryFormatter {
void OutputConnection(DataConnectionFormatter& formatter, const DataConnection& connection,
                      const XMLOutputContext& context);
}
namespace GoogleAnalyticsFormatter {
void OutputConnection(DataConnectionFormatter& formatter, const DataConnection& connection,
                      const XMLOutputContext& context);
// Secrets play no part in a comparison.
void NormaliseConnection(const DOMElement& connection, ConnectionAttributes& attrs);
} // namespace GoogleAnalyticsFormatter
