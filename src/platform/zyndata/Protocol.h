#pragma once
// The base connectors derive their protocols from, and the protocol registry: for each class
// attribute the creator, the attribute normaliser, the driver-bitness function and the matcher that
// tells whether two attribute maps are the same connection. Also the one redaction function,
// SanitizeConnectString, that every connection text passes before it is logged.

#include "platform/zyncore/Collation.h"
#include "platform/zyndata/DriverBitness.h"
#include "platform/zyndata/ProtocolBase.h"
#include "platform/zyndata/Registry.h"

#include <vector>

class Protocol : public ProtocolBase {
public:
    using Creator = ProtocolRef (*)(const ConnectionAttributes& attrs);
    using Normaliser = void (*)(ConnectionAttributes& attrs);
    using BitnessFunction = DriverBitness (*)(const ConnectionAttributes& attrs);
    using Matcher = bool (*)(const ConnectionAttributes& a, const ConnectionAttributes& b);
    using CreateDatabaseFunction = void (*)(const ConnectionAttributes& attrs, const Collation& collation);
    using DeleteDatabaseFunction = void (*)(const ConnectionAttributes& attrs);
    using ConfigureDatabaseFunction = void (*)(const ConnectionAttributes& attrs);
    using ExtDestructor = void (*)();

    struct Registration {
        Creator creator = nullptr;
        Normaliser normaliser = nullptr;
        BitnessFunction bitness = nullptr;
        Matcher matcher = nullptr;
    };
    struct DatabaseRegistration {
        CreateDatabaseFunction create = nullptr;
        DeleteDatabaseFunction remove = nullptr;
        ConfigureDatabaseFunction configure = nullptr;
    };

    explicit Protocol(const ConnectionAttributes& attrs) : ProtocolBase(attrs) {}

    static void RegisterProtocol(const TString& classAttr, Creator creator, Normaliser normaliser,
                                 BitnessFunction bitness, Matcher matcher);
    static const Registration* FindProtocol(const TString& classAttr);
    // The registered creator of the attributes' class, called inline; an unknown class or a null
    // result is a DataSourceException.
    static ProtocolRef ConstructProtocol(const ConnectionAttributes& attrs);
    // The class's normaliser on the map; nothing for a class without one.
    static void NormalizeConnectionAttributes(ConnectionAttributes& attrs);
    static DriverBitness DetectDriverBitness(const ConnectionAttributes& attrs);
    // The class's matcher, else ProtocolBase::MatchesConnectionAttr; maps of two classes never match.
    static bool MatchesConnection(const ConnectionAttributes& a, const ConnectionAttributes& b);

    static void RegisterDatabase(const TString& classAttr, CreateDatabaseFunction create,
                                 DeleteDatabaseFunction remove, ConfigureDatabaseFunction configure);
    static const DatabaseRegistration* FindDatabase(const TString& classAttr);
    // The platform's configure callback: nothing to configure.
    static void ConfigureDatabase(const ConnectionAttributes& attrs);
    static void RegisterExtDestructor(const TString& classAttr, ExtDestructor destructor);
    // Runs every registered external destructor once, at shutdown.
    static void RunExtDestructors();

    // False unless the other-bitness seam (ZYN_TEST_OTHER_BITNESS_ODBCINST) is set.
    static bool CanRunOtherBitnessDrivers();

    // The text with the value of every secret key replaced by "********": passwords, tokens, keys,
    // secrets and the keys registered with RegisterSecretKey, also inside nested connect strings
    // (extras). Understands ODBC braces and OLE DB quotes.
    static TString SanitizeConnectString(const TString& text);
    static bool IsSecretKey(const TString& key);
    // A connector's own secret key names (case-insensitive).
    static void RegisterSecretKey(const TString& key);
    // The attributes without the secret keys.
    static ConnectionAttributes GetConnectionPropertiesWithoutPassword(const ConnectionAttributes& attrs);
    // Erases every attribute whose key is not listed.
    static void RestrictConnectionInfo(ConnectionAttributes& attrs, const std::vector<TString>& keys);
    // The OLE DB form: key=value, the value in double quotes (doubled inside) when it holds ';', '"',
    // '\'', '=' or edge blanks.
    static TString FormatKeyValuePair(const TString& key, const TString& value);
    static constexpr std::u16string_view kMask = u"********";

    // A tuple source of the names: three string columns TABLE_CAT, TABLE_SCHEM, TABLE_NAME holding the
    // last three parts of each name (missing parts null).
    static TupleSourceRef MakeEnumerateTablesTupleSource(const std::vector<QualifiedName>& names);

    // Forgets every registration (tests).
    static void ResetForTests();

protected:
    TupleSourceRef RunQueryImpl(const Query& query, const MetadataRecordList& columns) override;
};
