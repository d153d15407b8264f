#pragma once
// The order in which the registration walks the connector classes, phase by phase: which classes each
// phase covers and in what sequence. What is registered for a class comes from its ConnectorKind.

#include <span>
#include <string_view>

// The platform's test protocol, registered only in test mode.
inline constexpr std::u16string_view kZombieClassAttr = u"zombie";

struct ConnectionPhaseRow {
    std::u16string_view classAttr;
    // Registered through the registration object itself rather than the running registrar.
    bool onRegistrationObject = false;
};

enum class AuthenticationStep {
    AuthRequired,
    IntegratedAuth,
    Keychain,
    Impersonation,
    Database,
    ExtDestructor
};

struct AuthenticationPhaseRow {
    AuthenticationStep step;
    std::u16string_view classAttr;
};

// Feature flags that add configuration creators: the five cube configurations, and Google Analytics'.
inline constexpr int kCubeConfigurationsFeatureFlag = 88;
inline constexpr int kGoogleAnalyticsConfigurationFeatureFlag = 89;

struct ConfigurationPhaseRow {
    std::u16string_view classAttr;
    // 0: always; else the feature flag that must be on.
    int featureFlag = 0;
};

struct RegistrationOrder {
    static std::span<const ConnectionPhaseRow> Connections();
    static std::span<const std::u16string_view> Protocols();
    static std::span<const std::u16string_view> DriverEnumerators();
    static std::span<const AuthenticationPhaseRow> Authentication();
    static std::span<const std::u16string_view> Parsers();
    static std::span<const std::u16string_view> FormatterHooks();
    static std::span<const std::u16string_view> ValidationMethods();
    static std::span<const std::u16string_view> ExtractValidators();
    static std::span<const std::u16string_view> DialogConfigurations();
    static std::span<const ConfigurationPhaseRow> Configurations();
};
