/*
 * Checks how the configuration file is created, read, validated and saved, and which error a bad
 * value raises. The tests work on a real file: they write text or change an object and save it,
 * load it again through LoadOrCreate, and compare the values or the bytes on disk. The fixture
 * moves the repository folder, the home directory and the data directory into a temporary
 * directory, so a test starts without a configuration file. Several tests also verify that a
 * failed load or save leaves the existing file unchanged, and that the proxy password stays
 * readable through its getter while the file, the masked text and the log do not show it.
 */
#include "datasync/client/DataSyncConfiguration.h"

#include "ClientTestSupport.h"
#include "platform/zyncore/testing/AppConfigScope.h"
#include "platform/zyncore/testing/LogCapture.h"
#include "support/ScopedEnv.h"
#include "support/TempDir.h"

#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace DataSync;
namespace fs = std::filesystem;
namespace pt = boost::posix_time;

namespace {

// Returns the raw bytes without any conversion, so comparisons are exact. A file that cannot be
// opened gives an empty string and no error.
std::string ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

class DataSyncConfigurationTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_appConfig->SetUserRepositoryDir(TString::fromUtf8((m_home.Path() / "repo").string()));
    }

    // Asks for the path on each call, so it follows a test that switches the repository folder.
    fs::path ConfigPath() const { return DataSyncConfiguration::GetConfigurationFilePath(); }

    // Replaces the whole file. The folder is created here because a test may write its text before
    // any load has made it, and the temporary stream is closed at the end of its statement, so the
    // text is complete before the next read.
    void WriteConfig(const std::string& text) const {
        fs::create_directories(ConfigPath().parent_path());
        std::ofstream(ConfigPath(), std::ios::binary) << text;
    }

    // Puts the members directly behind the service URL inside the same object, so a non-empty text
    // has to begin with a comma, as in , "requestTimeout": 100. The URL is included because
    // connection settings without it are refused.
    static std::string WithService(const std::string& members) {
        return R"({"serviceConnectionSettings": {"serviceUrl": "https://svc.example.test")" + members + "}}";
    }

    // Has to be declared first: the members below take their paths from it, and they are destroyed
    // before the directory object is.
    TempDir m_home;
    ScopedEnv m_homeEnv{"HOME", m_home.Path().string()};
    ScopedEnv m_dataEnv{"XDG_DATA_HOME", (m_home.Path() / "data").string()};
    AppConfigScope m_appConfig;
};

} // namespace

TEST_F(DataSyncConfigurationTest, MissingFileIsCreatedPrivateWithTheDefaults) {
    // With this mask an ordinary new file would get 0666 without 022, that is 0644 and readable by
    // everyone. The 0600 expected below must therefore come from the code that creates the file.
    // The mask belongs to the whole process, so it is put back straight after the call.
    const mode_t old = ::umask(022);
    const auto configuration = DataSyncConfiguration::LoadOrCreate();
    ::umask(old);
    EXPECT_EQ(ConfigPath(),
              m_home.Path() / "repo" / "ZynOnlineSyncClient" / "ZynOnlineSyncClientConfiguration.txt");
    struct stat st {};
    ASSERT_EQ(::stat(ConfigPath().c_str(), &st), 0);
    // The mask 07777 removes the file type bits from st_mode and leaves the permissions together
    // with the set-id and sticky bits.
    EXPECT_EQ(st.st_mode & 07777, 0600u);

    const auto file = ParseJson(TString::fromUtf8(ReadFile(ConfigPath())));
    ASSERT_TRUE(file.has_value());
    // Compared as text, so the names, the order of the members and the way durations are written
    // are all fixed here. Durations are hours, minutes and seconds; a whole day is 24:00:00,
    // without a separate day part.
    const std::string expected =
        R"({"serviceConnectionSettings":{"serviceUrl":")" +
        ServiceConnectionSettings::GetDefaultServiceUrl().toStdString() +
        R"(","connectionTimeout":"00:00:30","requestTimeout":"00:01:00",)"
        R"("maxAttemptsToRedirectHttpRequests":5},)"
        R"("dataSourceRefreshSettings":{"shutdownTimeoutInSeconds":"00:00:30",)"
        R"("downloadDataSourcesInterval":"00:30:00","checkRefreshDataSourcesInterval":"00:00:05",)"
        R"("dataSources":[]},"dataSyncRestartInterval":"24:00:00",)"
        R"("internetConnectionMonitorInterval":"00:00:30"})";
    EXPECT_EQ(file->dump(), expected);
    EXPECT_EQ(configuration->ToJson(), DataSyncConfiguration::CreateDefault()->ToJson());
    EXPECT_FALSE(fs::exists(m_home.Path() / "data")) << "no password, so no vault key was needed";
}

// Each row holds the text of a file and either a check on the loaded configuration or the error to
// expect. The category, message and arguments count only in rows whose check is null.
TEST_F(DataSyncConfigurationTest, TableOfFiles) {
    // clang-format off
    using Check = std::function<void(const DataSyncConfiguration&)>;
    const struct {
        const char* name;
        std::string file;
        Check check;      // when the file reads
        int category = 0; // else the error
        int message = 0;
        std::vector<TString> arguments = {};
    } cases[] = {
        {"empty object", "{}",
         [](const DataSyncConfiguration& c) {
             // Members missing from the file take their default values, so an object without any
             // members equals the default configuration.
             EXPECT_EQ(c.ToJson(), DataSyncConfiguration::CreateDefault()->ToJson());
         }},
        {"socks5 in lower case", WithService(R"(, "proxyServer": {"serverName": "p", "protocol": "socks5"})"),
         [](const DataSyncConfiguration& c) {
             EXPECT_EQ(c.GetServiceConnectionSettings()->GetProxyServer()->GetProtocol(), ProxyServer::kProtocolSocks5);
         }},
        {"HTTP protocol", WithService(R"(, "proxyServer": {"serverName": "p", "protocol": "Http"})"),
         [](const DataSyncConfiguration& c) {
             // Protocol names are accepted in different letter cases, as this row and the one
             // before show, but a name outside the known set is an error and does not fall back to
             // a default.
             EXPECT_EQ(c.GetServiceConnectionSettings()->GetProxyServer()->GetProtocol(), ProxyServer::kProtocolHttp);
         }},
        {"FTP protocol", WithService(R"(, "proxyServer": {"serverName": "p", "protocol": "FTP"})"), nullptr, 18, 127},
        {"port as text", WithService(R"(, "proxyServer": {"serverName": "p", "serverPort": "8080"})"),
         [](const DataSyncConfiguration& c) {
             EXPECT_EQ(c.GetServiceConnectionSettings()->GetProxyServer()->GetServerPort(), 8080);
         }},
        {"port of letters", WithService(R"(, "proxyServer": {"serverName": "p", "serverPort": "abc"})"),
         [](const DataSyncConfiguration& c) {
             // Text that is not a number gives port 0 and no error, while the row above shows that
             // digits in quotes are converted.
             EXPECT_EQ(c.GetServiceConnectionSettings()->GetProxyServer()->GetServerPort(), 0);
         }},
        {"numeric request time-out", WithService(R"(, "requestTimeout": 100, "connectionTimeout": "00:00:10")"),
         [](const DataSyncConfiguration& c) {
             // A duration has to be text. The number 100 is passed over and the default of
             // 00:01:00, or 60 seconds, stays, while the valid connection time-out next to it is
             // still read.
             EXPECT_EQ(c.GetServiceConnectionSettings()->GetRequestTimeout(), pt::seconds(60));
             EXPECT_EQ(c.GetServiceConnectionSettings()->GetConnectionTimeout(), pt::seconds(10));
         }},
        {"restart interval just under an hour", R"({"dataSyncRestartInterval": "00:59:59"})", nullptr, 18, 128,
         {u"3600"}},
        {"restart interval of an hour", R"({"dataSyncRestartInterval": "01:00:00"})",
         [](const DataSyncConfiguration& c) { EXPECT_EQ(c.GetDataSyncRestartInterval(), pt::hours(1)); }},
        {"fractions do not count", R"({"dataSyncRestartInterval": "00:59:59.999"})", nullptr, 18, 128, {u"3600"}},
        {"negative restart interval", R"({"dataSyncRestartInterval": "-01:00:00"})", nullptr, 18, 128, {u"3600"}},
        {"monitor interval unchecked", R"({"internetConnectionMonitorInterval": "00:00:01"})",
         [](const DataSyncConfiguration& c) {
             // One second is accepted here, whereas the restart interval in the rows above needs
             // at least 3600. That limit looks at whole seconds: 00:59:59.999 counts as 3599 and
             // is refused, and 01:00:00 is just enough.
             EXPECT_EQ(c.GetInternetConnectionMonitorInterval(), pt::seconds(1));
         }},
        {"empty remote-agent URL", WithService(R"(, "remoteAgentServiceUrl": "")"),
         [](const DataSyncConfiguration& c) {
             EXPECT_EQ(c.GetServiceConnectionSettings()->GetRemoteAgentServiceUrl(), TString());
             EXPECT_EQ(c.GetServiceConnectionSettings()->GetEffectiveRemoteAgentServiceUrl(),
                       TString(u"https://svc.example.test"));
         }},
        {"remote-agent URL", WithService(R"(, "remoteAgentServiceUrl": "http://127.0.0.1:9/x")"),
         [](const DataSyncConfiguration& c) {
             // A remote-agent URL of its own takes the place of the service URL in the effective
             // address.
             EXPECT_EQ(c.GetServiceConnectionSettings()->GetEffectiveRemoteAgentServiceUrl(),
                       TString(u"http://127.0.0.1:9/x"));
         }},
        {"proxy without server name", WithService(R"(, "proxyServer": {"serverPort": 8080, "userName": "u"})"),
         [](const DataSyncConfiguration& c) {
             // The port is kept in the object although the server name is missing; the proxy is
             // left out only when the configuration is written.
             EXPECT_EQ(c.GetServiceConnectionSettings()->GetProxyServer()->GetServerPort(), 8080);
             EXPECT_EQ(c.ToJson().Find(u"proxyServer"), -1) << "saved without the proxy";
         }},
        {"service URL missing", R"({"serviceConnectionSettings": {}})", nullptr, 0, 86, {u"serviceUrl"}},
        {"service URL invalid", R"({"serviceConnectionSettings": {"serviceUrl": "ftp://x"}})", nullptr, 18, 129,
         {u"ftp://x"}},
        {"remote-agent URL invalid", WithService(R"(, "remoteAgentServiceUrl": "svc")"), nullptr, 18, 129, {u"svc"}},
        {"not an object", "[1, 2]", nullptr, 18, 143},
        {"not JSON", "{\"serviceConnectionSettings\": ", nullptr, 18, 143},
        {"empty file", "", nullptr, 18, 143},
        {"refresh settings out of range", R"({"dataSourceRefreshSettings": {"shutdownTimeoutInSeconds": "00:00:01"}})",
         nullptr, 18, 130, {u"15", u"180"}},
    };
    // clang-format on
    for (const auto& c : cases) {
        // Adds the name of the row to every failure message in this pass; without it the rows
        // could not be told apart, as they share the same lines.
        SCOPED_TRACE(c.name);
        WriteConfig(c.file);
        if (c.check) {
            std::shared_ptr<DataSyncConfiguration> configuration;
            // Leaves the test at once if the load throws, so the check below never dereferences an
            // empty pointer.
            ASSERT_NO_THROW(configuration = DataSyncConfiguration::LoadOrCreate());
            c.check(*configuration);
        } else {
            ExpectDataSyncError([] { DataSyncConfiguration::LoadOrCreate(); }, c.category, c.message,
                                c.arguments);
            EXPECT_EQ(ReadFile(ConfigPath()), c.file) << "a file that does not read is left untouched";
        }
    }
}

TEST_F(DataSyncConfigurationTest, BadDurationTextsRaiseTheParsersError) {
    WriteConfig(WithService(R"(, "connectionTimeout": "")"));
    // The first text surfaces as std::out_of_range. For the malformed one below only the throw is
    // required, not a particular type.
    EXPECT_THROW(DataSyncConfiguration::LoadOrCreate(), std::out_of_range);
    WriteConfig(R"({"dataSyncRestartInterval": "x:y:z"})");
    EXPECT_ANY_THROW(DataSyncConfiguration::LoadOrCreate());
    EXPECT_EQ(ReadFile(ConfigPath()), R"({"dataSyncRestartInterval": "x:y:z"})");
}

TEST_F(DataSyncConfigurationTest, SaveAndLoadRoundTrip) {
    auto configuration = DataSyncConfiguration::LoadOrCreate();
    auto settings = configuration->GetServiceConnectionSettings();
    settings->SetServiceUrl(u"https://svc.example.test/base");
    settings->SetRemoteAgentServiceUrl(u"https://agents.example.test");
    settings->SetProxyServer(std::make_shared<ProxyServer>(
        u"proxy.example.test", 3128, ProxyServer::kProtocolHttp, u"proxyUser", u"S3cr3t!"));
    // The time-out setter takes a negative value, unlike the restart interval, and the sign has to
    // survive in the file as -00:00:05.
    settings->SetConnectionTimeout(pt::seconds(-5));
    settings->SetRequestTimeout(pt::seconds(100));
    settings->SetMaxAttemptsToRedirectHttpRequests(7);
    settings->SetIgnoreCertificatesErrors(true);
    // Longer than a day, to show that the hours simply run on: it is written as 36:00:00.
    configuration->SetDataSyncRestartInterval(pt::hours(36));
    // The space in the file name has to come back unchanged as well, which the comparison of the
    // masked texts covers.
    configuration->GetDataSourceRefreshSettings()->SetDataSourceSettings(
        std::make_shared<DataSourceSettings>(u"uri", "/data/Sales file.tds"));
    configuration->Save();

    const auto loaded = DataSyncConfiguration::LoadOrCreate();
    // The masked text shows asterisks in place of the password, so a wrong password would go
    // unnoticed here; the next check compares it separately.
    EXPECT_EQ(loaded->ToMaskedJson(), configuration->ToMaskedJson());
    EXPECT_EQ(loaded->GetServiceConnectionSettings()->GetProxyServer()->GetUserPassword(),
              TString(u"S3cr3t!"));
    EXPECT_EQ(loaded->GetDataSyncRestartInterval(), pt::hours(36));
    const std::string file = ReadFile(ConfigPath());
    EXPECT_NE(file.find("\"dataSyncRestartInterval\": \"36:00:00\""), std::string::npos) << file;
    EXPECT_NE(file.find("\"ignoreCertificatesErrors\": true"), std::string::npos);
    EXPECT_NE(file.find("\"connectionTimeout\": \"-00:00:05\""), std::string::npos);
}

TEST_F(DataSyncConfigurationTest, ProxyPasswordIsNeverInTheFileInClear) {
    auto configuration = DataSyncConfiguration::LoadOrCreate();
    // A proxy without a server name is not written at all, so without this line the password would
    // never reach the file and the checks below would prove nothing about it.
    configuration->GetServiceConnectionSettings()->GetProxyServer()->SetServerName(u"proxy");
    configuration->GetServiceConnectionSettings()->GetProxyServer()->SetUserPassword(u"S3cr3t!");
    configuration->Save();
    const std::string file = ReadFile(ConfigPath());
    EXPECT_EQ(file.find("S3cr3t"), std::string::npos) << file;
    // The prefix marks a value in protected form. On reading, it separates such a value from a
    // password typed in clear.
    EXPECT_NE(file.find("\"userPassword\": \"zynp1:"), std::string::npos) << file;

    // Neither the clear password nor its protected form may appear in this text; a fixed row of
    // asterisks replaces both. Find returns a position from 0 upwards, or a negative number when
    // there is no match.
    const TString masked = configuration->ToMaskedJson();
    EXPECT_GE(masked.Find(u"\"userPassword\": \"********\""), 0) << masked.toStdString();
    EXPECT_LT(masked.Find(u"zynp1:"), 0);
}

TEST_F(DataSyncConfigurationTest, ClearPasswordFromAnOlderFileIsProtectedByTheNextSave) {
    // The password has no prefix, so it is read as it stands and no error is raised.
    WriteConfig(
        WithService(R"(, "proxyServer": {"serverName": "p", "userName": "u", "userPassword": "S3cr3t!"})"));
    auto configuration = DataSyncConfiguration::LoadOrCreate();
    EXPECT_EQ(configuration->GetServiceConnectionSettings()->GetProxyServer()->GetUserPassword(),
              TString(u"S3cr3t!"));
    configuration->Save();
    const std::string file = ReadFile(ConfigPath());
    EXPECT_EQ(file.find("S3cr3t"), std::string::npos) << file;
    // Loading the file once more gives the original password, so the protected form can be turned
    // back and the save loses nothing.
    EXPECT_EQ(DataSyncConfiguration::LoadOrCreate()
                  ->GetServiceConnectionSettings()
                  ->GetProxyServer()
                  ->GetUserPassword(),
              TString(u"S3cr3t!"));
}

TEST_F(DataSyncConfigurationTest, DamagedProtectedPasswordFailsAndLeavesTheFile) {
    // The value has the prefix but its content does not hold up, so the load must fail; taking the
    // whole text as a clear password would hide the damage.
    const std::string text =
        WithService(R"(, "proxyServer": {"serverName": "p", "userPassword": "zynp1:AAAA"})");
    WriteConfig(text);
    EXPECT_THROW(DataSyncConfiguration::LoadOrCreate(), std::runtime_error);
    EXPECT_EQ(ReadFile(ConfigPath()), text);
}

TEST_F(DataSyncConfigurationTest, BrokenFileNeverPutsItsTextIntoTheLog) {
    LogCapture log;
    // The comma after the closing brace spoils the JSON only once the password has been passed, so
    // a parser message quoting its input could contain it.
    WriteConfig(WithService(R"(, "proxyServer": {"serverName": "p", "userPassword": "S3cr3t!"})") + ",");
    ExpectDataSyncError([] { DataSyncConfiguration::LoadOrCreate(); }, 18, 143);
    // Makes sure that the failure was logged at all; otherwise the next check would also succeed
    // on an empty log.
    EXPECT_TRUE(log.Contains(u"configuration file, "));
    EXPECT_FALSE(log.Contains(u"S3cr3t"));
}

TEST_F(DataSyncConfigurationTest, FailedSaveIsReportedAndKeepsTheOldFile) {
    auto configuration = DataSyncConfiguration::LoadOrCreate();
    // Kept for the last line, which compares it after the repository folder has been switched
    // back.
    const std::string before = ReadFile(ConfigPath());
    // Changes the object, so a save that wrongly reached the old file would alter its bytes and be
    // noticed.
    configuration->SetDataSyncRestartInterval(pt::hours(2));
    // A parent that is a file refuses the write for root too.
    const fs::path blocked = m_home.Path() / "blocked";
    std::ofstream(blocked) << "x";
    // Write takes its path from the caller, while Save further down derives it from the repository
    // folder, so both ways to the disk are tried.
    EXPECT_THROW(configuration->Write(blocked / "ZynOnlineSyncClientConfiguration.txt"),
                 fs::filesystem_error);

    // The repository folder is now an ordinary file, so no directory can be created below it and
    // both saving and creating the default file have to fail.
    m_appConfig->SetUserRepositoryDir(TString::fromUtf8(blocked.string()));
    EXPECT_THROW(configuration->Save(), fs::filesystem_error);
    EXPECT_THROW(DataSyncConfiguration::LoadOrCreate(), fs::filesystem_error)
        << "creating the default file fails";
    EXPECT_EQ(ReadFile(blocked), "x");

    // Switches back so that ConfigPath points at the first file again and can be compared with its
    // earlier content.
    m_appConfig->SetUserRepositoryDir(TString::fromUtf8((m_home.Path() / "repo").string()));
    EXPECT_EQ(ReadFile(ConfigPath()), before);
}

TEST_F(DataSyncConfigurationTest, RepositoryFolderMustBeKnown) {
    m_appConfig->SetUserRepositoryDir(u"");
    // The path lookup and the load raise the same error, so a caller of LoadOrCreate sees the
    // cause directly.
    ExpectDataSyncError([] { DataSyncConfiguration::GetConfigurationFilePath(); }, 18, 145);
    ExpectDataSyncError([] { DataSyncConfiguration::LoadOrCreate(); }, 18, 145);
}

TEST_F(DataSyncConfigurationTest, RemoveDeletesTheFileIfThere) {
    // Called only for its side effect of creating the file that is about to be removed.
    DataSyncConfiguration::LoadOrCreate();
    ASSERT_TRUE(fs::exists(ConfigPath()));
    DataSyncConfiguration::Remove();
    EXPECT_FALSE(fs::exists(ConfigPath()));
    // The file is already gone at this point, so removing it again must count as success.
    EXPECT_NO_THROW(DataSyncConfiguration::Remove());
}

TEST_F(DataSyncConfigurationTest, SettersRefuseEmptyObjectsAndBadValues) {
    auto configuration = DataSyncConfiguration::CreateDefault();
    ExpectDataSyncError([&] { configuration->SetServiceConnectionSettings(nullptr); }, 18, 143);
    ExpectDataSyncError([&] { configuration->SetDataSourceRefreshSettings(nullptr); }, 18, 57);
    // The setter keeps the same limit as reading from a file: -5 and 0 seconds are both below 3600
    // and are refused with that limit as the argument.
    ExpectDataSyncError([&] { configuration->SetDataSyncRestartInterval(pt::seconds(-5)); }, 18, 128,
                        {u"3600"});
    ExpectDataSyncError([&] { configuration->SetDataSyncRestartInterval(pt::seconds(0)); }, 18, 128,
                        {u"3600"});
    auto settings = configuration->GetServiceConnectionSettings();
    ExpectDataSyncError([&] { settings->SetProxyServer(nullptr); }, 18, 141);
    ExpectDataSyncError([&] { settings->SetServiceUrl(u""); }, 18, 129, {u""});
    // The scheme is compared with regard to case, so capitals are refused here, although proxy
    // protocol names may be written in either case.
    ExpectDataSyncError([&] { settings->SetServiceUrl(u"HTTPS://x"); }, 18, 129, {u"HTTPS://x"});
    ExpectDataSyncError([] { ParseProxyProtocol(u"ftp"); }, 18, 127);
    // Turning an unknown number into text gives an empty result, while parsing an unknown name
    // throws.
    EXPECT_EQ(ProxyProtocolToText(7), TString());
    // Needed for the check below: without a server name the whole proxy would be left out, and the
    // unknown protocol would never come to be written.
    settings->GetProxyServer()->SetServerName(u"p");
    // The setter takes the number without checking it, so the writer has to deal with a value that
    // has no text.
    settings->GetProxyServer()->SetProtocol(7);
    // Writes, parses and writes again. A protocol written in some unreadable form would make Parse
    // throw, and a value lost on the way would make the two texts differ.
    EXPECT_EQ(DataSyncConfiguration::Parse(configuration->ToJson())->ToJson(), configuration->ToJson())
        << "an unknown protocol is not written, so the file still reads";
}
