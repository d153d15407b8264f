#pragma once
// Everything the registration hands the data layer for one connector class, by registry. A family's
// source fills the kinds of its classes; the registration then walks its phases in their fixed order
// and takes from each kind what that phase registers. An empty field registers nothing.

#include "platform/zyndata/DataConnectionAuthentication.h"
#include "platform/zyndata/DataConnectionDiagnostics.h"
#include "platform/zyndata/DataConnectionParser.h"
#include "platform/zyndata/Protocol.h"
#include "platform/zyndata/RegisterDataSources.h"
#include "platform/zyndata/ValidatingConnector.h"

#include <map>
#include <optional>
#include <string_view>

struct ConnectorKind {
    using ClassHook = void (*)(const TString& classAttr);

    std::u16string_view classAttr = {};

    // Connection.
    RegisterDataSources::ConnectionFactory factory = nullptr;
    RegisterDataSources::VersionDialectSelector versionSelector = nullptr;
    RegisterDataSources::DriverDialectSelector driverSelector = nullptr;

    // Protocol: the wrapper and its companions.
    Protocol::Creator protocol = nullptr;
    Protocol::Normaliser normaliser = nullptr;
    Protocol::BitnessFunction bitness = nullptr;
    Protocol::Matcher matcher = nullptr;

    DataConnectionDiagnostics::DriverEnumerator driverEnumerator = nullptr;

    // Authentication, keychain, database and clean-up.
    std::optional<bool> authRequired = {};
    std::u16string_view integratedAuthValue = {};
    DataConnectionAuthentication::ImpersonationValidator impersonationValidator = nullptr;
    ValidatingConnector::KeychainExtractor keychainExtractor = nullptr;
    Protocol::DatabaseRegistration database = {};
    Protocol::ExtDestructor extDestructor = nullptr;

    // Validation before a refresh; the extract validator only for a class whose connection is registered.
    RegisterDataSources::ValidationMethod validationMethod = nullptr;
    ValidatingConnector::ExtractValidator extractValidator = nullptr;
    // Run with the class attribute once its connection is registered.
    ClassHook dialogConfigHook = nullptr;

    // What the class reads from its connection element, and its formatter hook (the document's
    // writers, formatters, resolver and normaliser); both only for a class whose connection is
    // registered.
    DataConnectionParser::Parser connectionParser = nullptr;
    ClassHook formatterHook = nullptr;

    RegisterDataSources::ConfigCreator configCreator = nullptr;
};

// The kinds by class attribute; adding a kind again replaces the earlier one, so a connector that
// lands replaces its stand-in.
class ConnectorKindTable {
public:
    void Add(const ConnectorKind& kind) { m_kinds[TString(kind.classAttr)] = kind; }
    // The kind of the class; a class the table lacks is a std::logic_error naming it.
    const ConnectorKind& Get(std::u16string_view classAttr) const;
    const ConnectorKind* Find(std::u16string_view classAttr) const;
    // For the registration's own overlays (document callbacks) on kinds already added; null when the
    // class has none.
    ConnectorKind* FindMutable(std::u16string_view classAttr);
    const std::map<TString, ConnectorKind>& All() const { return m_kinds; }

private:
    std::map<TString, ConnectorKind> m_kinds;
};
