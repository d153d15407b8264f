/*
 * Takes OAuth secrets out of the attributes of Google connections before they are written or
 * compared. For BigQuery the connect-string extras are parsed first, the values found there are
 * moved into the attributes under upper-case names, and the secret keys are then erased from the
 * attributes. Google Analytics has its keys erased directly, and its writer leaves the extras to
 * SanitizeConnectString. Both writers work on a copy of the connection's attributes, mask it only
 * when the formatter excludes secure information, and hand it to Write.
 */
#include "connectors/formatters/GoogleSecretAttributes.h"

#include "connectors/common/GoogleConnectorConstants.h"
#include "platform/zyncore/QtTextConversion.h"
#include "platform/zyndata/DataConnectionFormatter.h"
#include "platform/zyndata/Protocol.h"
#include "platform/zyndata/SQLConnection.h"
#include "platform/zynmixins/GoogleAnalyticsFormatterHelpers.h"
#include "platform/zynmixins/GoogleBigQueryFormatterHelpers.h"
#include "platform/zynmixins/GoogleOAuthValidator.h"
#include "platform/zynmixins/ODBCConstants.h"
#include "platform/zynmixins/ODBCProtocol.h"

#include <QRegExp>
#include <QString>

namespace {

using G = GoogleConnectorConstants;

// Both loops of MaskSecretConnectionAttributes run over this list, so a key added here is made
// known to the parser and also collected into found.
const std::vector<TString>& ExtrasKeys() {
    static const std::vector<TString> keys{TString(G::driverRefreshToken), TString(G::driverClientId),
                                           TString(G::driverClientSecret), TString(G::attrCatalog)};
    return keys;
}

// A non-empty value of the key in the map.
const TString* NonEmpty(const ConnectionAttributes& map, const TString& key) {
    const auto found = map.find(key);
    // The pointer goes straight into the map, so callers must copy the value before they erase its
    // key. An absent key and an empty value both give null.
    return found != map.end() && !found->second.isEmpty() ? &found->second : nullptr;
}

// Every ";;" becomes ";" in one pass, then one ";" at the very start goes.
TString TidyExtras(const TString& text) {
    QString tidied = TStringToQString(text);
    // The replacement does not look again at its own output: ";;a=1;;b=2" becomes ";a=1;b=2" and
    // then "a=1;b=2", but a run of four in the middle still leaves two.
    tidied.replace(QStringLiteral(";;"), QStringLiteral(";"));
    tidied.remove(QRegExp(QStringLiteral("^;")));
    return QStringToTString(tidied);
}

ConnectionAttributes TakeOut(ConnectionAttributes& attrs, const std::vector<TString>& keys) {
    ConnectionAttributes taken;
    for (const TString& key : keys) {
        // Read before the erase below. The result has an entry for each key asked for, whether or
        // not attrs held it.
        taken[key] = LookupString(attrs, key);
        attrs.erase(key);
    }
    return taken;
}

void Write(DataConnectionFormatter& formatter, const ConnectionAttributes& attrs,
           const DataConnection& connection) {
    // The attributes travel beside the connection because the connection itself still holds the
    // unmasked values.
    if (const auto* sql = dynamic_cast<const SQLConnection*>(&connection))
        formatter.OutputSQLConnection(attrs, *sql);
    else
        formatter.OutputMDXConnection(attrs, connection);
}

} // namespace

void MaskSecretConnectionAttributes(const ConnectionAttributes& attrs, ConnectionAttributes& extras,
                                    ConnectionAttributes& found) {
    // Neither output may be the same map as attrs, which is still read after both have been
    // cleared.
    extras.clear();
    ConnectionAttributes known = attrs;
    for (const TString& key : ExtrasKeys()) {
        // emplace keeps the value of a key that attrs already has; the empty entries are there to
        // make both spellings of the name known to the parser.
        known.emplace(key, TString());
        known.emplace(key.toUpper(), TString());
    }
    const TString text = TidyExtras(LookupString(attrs, TString(ODBCConstants::attrODBCConnectStringExtras)));
    extras = ODBCProtocol::ParseConnectString(text, true, known);

    found.clear();
    for (const TString& key : ExtrasKeys()) {
        const TString upper = key.toUpper();
        // A masked value goes first, so that it cannot win over a real one: with ******** in the
        // extras and abc in the attributes, found gets abc.
        for (const TString& name : {key, upper})
            if (const TString* value = NonEmpty(extras, name); value && *value == TString(kMaskedSecret))
                extras.erase(name);
        // The first non-empty value wins, and the extras come before the attributes. A key without
        // a value anywhere gets no entry in found.
        if (const TString* value = NonEmpty(extras, key)) {
            found[upper] = *value;
            extras.erase(key);
        } else if (const TString* upperValue = NonEmpty(extras, upper)) {
            found[upper] = *upperValue;
            extras.erase(upper);
        } else if (const TString* attr = NonEmpty(attrs, key)) {
            found[upper] = *attr;
        } else if (const TString* upperAttr = NonEmpty(attrs, upper)) {
            found[upper] = *upperAttr;
        }
    }
}

ConnectionAttributes MaskBigQuerySecretAttributes(ConnectionAttributes& attrs) {
    ConnectionAttributes extras;
    ConnectionAttributes found;
    MaskSecretConnectionAttributes(attrs, extras, found);
    // Must come before TakeOut, so that a value from the extras is in attrs when the secret keys
    // are collected and erased.
    for (const auto& [name, value] : found)
        attrs[name] = value;
    const TString extrasName(ODBCConstants::attrODBCConnectStringExtras);
    // Puts back the text left over from the parse; the entry is created even when attrs had no
    // extras.
    attrs[extrasName] = LookupString(extras, extrasName);
    return TakeOut(attrs, GoogleBigQueryFormatterHelpers::GetSecretKeys());
}

ConnectionAttributes MaskGoogleAnalyticsSecretAttributes(ConnectionAttributes& attrs) {
    return TakeOut(attrs, GoogleAnalyticsFormatterHelpers::GetSecretKeys());
}

void BigQueryFormatter::OutputConnection(DataConnectionFormatter& formatter, const DataConnection& connection,
                                         const XMLOutputContext&) {
    ConnectionAttributes attrs = connection.GetConnectionInfo();
    // Runs before the masking and so still sees the secrets.
    GoogleOAuthValidator::ReconcileOAuthFlavor(attrs);
    if (!formatter.GetIncludeSecureInfo()) {
        // The returned secrets are dropped here; only the change to attrs matters.
        MaskBigQuerySecretAttributes(attrs);
        TString& extras = attrs[TString(ODBCConstants::attrODBCConnectStringExtras)];
        extras = Protocol::SanitizeConnectString(extras);
    }
    Write(formatter, attrs, connection);
}

void GoogleAnalyticsFormatter::OutputConnection(DataConnectionFormatter& formatter,
                                                const DataConnection& connection, const XMLOutputContext&) {
    ConnectionAttributes attrs = connection.GetConnectionInfo();
    GoogleOAuthValidator::ReconcileOAuthFlavor(attrs);
    if (!formatter.GetIncludeSecureInfo()) {
        MaskGoogleAnalyticsSecretAttributes(attrs);
        // Extras can name a secret too; none may reach the document.
        if (const auto extras = attrs.find(TString(ODBCConstants::attrODBCConnectStringExtras));
            extras != attrs.end())
            extras->second = Protocol::SanitizeConnectString(extras->second);
    }
    Write(formatter, attrs, connection);
}

void GoogleAnalyticsFormatter::NormaliseConnection(const DOMElement&, ConnectionAttributes& attrs) {
    // Changes the caller's map in place and discards the values taken out.
    MaskGoogleAnalyticsSecretAttributes(attrs);
}
