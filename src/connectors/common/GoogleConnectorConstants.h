/*
 * Holds only compile-time views over string literals, so including it adds no start-up work and no
 * view owns or frees its text. Code that writes a setting and code that reads it back meet through
 * these spellings, so a changed letter or case makes a different key. Constants that spell the
 * same text are still separate: editing one leaves the others as they were, and code that relies
 * on them being equal would then stop matching.
 */
#pragma once
// The texts the Google connectors (BigQuery, Google Analytics), their configurations and formatter
// callbacks share: connection attribute names, defaults, driver setting keys, option names and
// separators. Texts that appear under several roles are kept once per role.

#include <string_view>

// Used as a named scope, so no object of it is needed. Its static constexpr members are implicitly
// inline, which lets many sources include the header without a separate definition.
struct GoogleConnectorConstants {
    // Connection attributes and their values.
    static constexpr std::u16string_view attrAccessToken = u"ACCESSTOKEN";
    static constexpr std::u16string_view attrAccessTokenExpiresIn = u"access-token-expires-in";
    static constexpr std::u16string_view attrAccessTokenIssueTime = u"access-token-issue-time";
    static constexpr std::u16string_view attrAccountName = u"account-name";
    static constexpr std::u16string_view attrAccountId = u"account-id";
    // The same text as attrAnalyticsClientId and driverClientIdName, so in one attribute map all
    // three address a single entry. driverClientId differs from them in case only.
    static constexpr std::u16string_view attrClientId = u"CLIENTID";
    static constexpr std::u16string_view attrClientSecret = u"CLIENTSECRET";
    // Differs from attrCatalogName in case only; an exact comparison treats the two as different
    // keys.
    static constexpr std::u16string_view attrCatalog = u"Catalog";
    static constexpr std::u16string_view attrCredentialsDialog = u":crewbase-credentials-dialog";
    static constexpr std::u16string_view attrOAuthClient = u"oauth-client";
    static constexpr std::u16string_view attrCurrency = u"currency";
    static constexpr std::u16string_view attrDimensions = u"dimensions";
    static constexpr std::u16string_view attrEndDate = u"end-date";
    static constexpr std::u16string_view attrAnalyticsClientId = u"CLIENTID";
    static constexpr std::u16string_view attrAnalyticsClientSecret = u"CLIENTSECRET";
    static constexpr std::u16string_view attrGoalNameIds = u"goal-name-ids";
    static constexpr std::u16string_view attrIdToken = u"id-token";
    static constexpr std::u16string_view attrManagedKeychain = u":managed-keychain";
    static constexpr std::u16string_view attrMeasureSet = u"measure-set";
    static constexpr std::u16string_view attrMetrics = u"metrics";
    static constexpr std::u16string_view attrStartDate = u"start-date";
    static constexpr std::u16string_view attrUsername = u"username";
    static constexpr std::u16string_view attrPropertyName = u"property-name";
    static constexpr std::u16string_view attrPropertyId = u"property-id";
    static constexpr std::u16string_view attrProfileName = u"profile-name";
    static constexpr std::u16string_view attrProfileId = u"profile-id";
    static constexpr std::u16string_view attrRefreshToken = u"REFRESHTOKEN";
    static constexpr std::u16string_view attrSampledData = u"sampled-data";
    static constexpr std::u16string_view attrSegmentName = u"segment-name";
    static constexpr std::u16string_view attrSegmentId = u"segment-id";
    static constexpr std::u16string_view attrTimezone = u"timezone";
    static constexpr std::u16string_view attrTotalResults = u"total-results";
    static constexpr std::u16string_view attrTable = u"table";
    static constexpr std::u16string_view attrProject = u"project";
    // Written with an underscore, unlike the hyphenated attribute names around it.
    static constexpr std::u16string_view attrBigQuerySchema = u"bq_schema";
    static constexpr std::u16string_view valueC3 = u"C3";
    static constexpr std::u16string_view valueDefault = u"default";
    // A text, not a number. The same -1 stands in the parentheses of valueDefaultSegmentName, so
    // the two have to change together.
    static constexpr std::u16string_view valueDefaultSegmentId = u"-1";
    // Four blanks before the parenthesis.
    static constexpr std::u16string_view valueDefaultSegmentName = u"All Visits    (-1)";
    static constexpr std::u16string_view valueDimension = u"dimension";
    static constexpr std::u16string_view attrDateType = u"date-type";
    static constexpr std::u16string_view attrIncrementalRefreshEnabled = u"incremental-refresh-enabled";
    static constexpr std::u16string_view keyNullIslandAvoidance = u"NULL_ISLAND_AVOIDANCE";

    // Values, driver settings, option names and messages.
    static constexpr std::u16string_view valueTrue = u"true";
    // Lower case, while the driver settings use valueUpperFalse; an exact comparison of one with
    // the other fails.
    static constexpr std::u16string_view valueFalse = u"false";
    static constexpr std::u16string_view valueManagedKeychains = u"managed_keychains";
    static constexpr std::u16string_view valueLatitude = u"Latitude";
    static constexpr std::u16string_view valueLongitude = u"Longitude";
    static constexpr std::u16string_view attrCatalogName = u"CATALOG";
    static constexpr std::u16string_view attrExecCatalog = u"EXECCATALOG";
    static constexpr std::u16string_view valueLoginTitle = u"login_title";
    static constexpr std::u16string_view driverRefreshToken = u"REFRESHTOKEN";
    static constexpr std::u16string_view driverClientIdName = u"CLIENTID";
    static constexpr std::u16string_view driverClientId = u"ClientId";
    static constexpr std::u16string_view driverClientSecretName = u"CLIENTSECRET";
    static constexpr std::u16string_view driverClientSecret = u"ClientSecret";
    static constexpr std::u16string_view valueRedirectUri = u"REDIRECT_URI";
    static constexpr std::u16string_view valueScope = u"SCOPE";
    static constexpr std::u16string_view valuePercent = u"PERCENT";
    static constexpr std::u16string_view valueCurrency = u"CURRENCY";
    static constexpr std::u16string_view valuePercentFormat = u"0.00%";
    static constexpr std::u16string_view valueTermsOfServiceNotAccepted = u"termsOfServiceNotAccepted";
    // A regular expression: the doubled backslashes reach it as single ones, so the parentheses
    // around the s are matched literally. "Unknown metric(s): ga:abc" contains a match, while
    // "Unknown metric: ga:abc" does not. It ends at the prefix, so the name of the rejected field
    // follows the match.
    static constexpr std::u16string_view patternUnknownField =
        u"(Unknown|No such) (dimension|metric)\\(s\\): ga:";
    static constexpr std::u16string_view valueProgressMessage = u"progress_msg";
    static constexpr std::u16string_view valueDefaultCatalog = u"publicdata";
    static constexpr std::u16string_view valueOAuthDesktop = u"desktop";
    static constexpr std::u16string_view valueOAuthServer = u"server";
    static constexpr std::u16string_view valueOAuthServerCustom = u"server-custom";
    // A bare comma: splitting "a, b" on it leaves a blank in front of the b.
    static constexpr std::u16string_view valueMetricsSeparator = u",";
    static constexpr std::u16string_view optionVerboseAuthenticationLogging =
        u"GoogleOAuthVerboseAuthenticationLogging";
    // Carries the same "ga:" prefix that patternUnknownField ends with.
    static constexpr std::u16string_view valueDefaultDimensions = u"ga:date";
    static constexpr std::u16string_view valueCustomMeasureSet = u"Custom";
    static constexpr std::u16string_view keyType = u"type";
    static constexpr std::u16string_view keyQueryName = u"query-name";
    static constexpr std::u16string_view keyCategory = u"category";
    static constexpr std::u16string_view keyName = u"name";
    // The key is spelled "desp"; correcting it to a fuller word would no longer find entries
    // stored under this one.
    static constexpr std::u16string_view keyDescription = u"desp";
    static constexpr std::u16string_view keyAggregation = u"aggregation";
    static constexpr std::u16string_view keyId = u"id";

    // Separators: characters that never occur in the texts they separate.
    static constexpr std::u16string_view sepBase = u"\u17F5\u1801\u17F5";
    // A semicolon between two copies of sepBase, seven UTF-16 units in all, so a plain semicolon
    // inside an item does not split it: "a;b" stays whole. Splitting on sepBase alone would also
    // cut here and leave ";" as an item of its own.
    static constexpr std::u16string_view sepList = u"\u17F5\u1801\u17F5;\u17F5\u1801\u17F5";
    // Built like sepList, with an equals sign in the middle. In a list of pairs, split on sepList
    // first and then each item on sepPair: x, sepPair, 1, sepList, y, sepPair, 2 gives the pairs x
    // and 1, y and 2.
    static constexpr std::u16string_view sepPair = u"\u17F5\u1801\u17F5=\u17F5\u1801\u17F5";

    // Boolean texts of the driver settings.
    static constexpr std::u16string_view valueUpperTrue = u"TRUE";
    // Upper-case counterpart of valueFalse, kept apart because the two differ under an exact
    // comparison.
    static constexpr std::u16string_view valueUpperFalse = u"FALSE";
};
