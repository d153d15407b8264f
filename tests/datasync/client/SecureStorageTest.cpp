#include "datasync/client/SecureStorage.h"

#include "ClientTestSupport.h"
#include "datasync/client/ClientLoginInformation.h"
#include "datasync/client/ClientSettings.h"
#include "datasync/client/SecureTString.h"
#include "platform/os/CredentialVault.h"
#include "platform/zyncore/testing/LogCapture.h"
#include "support/ScopedEnv.h"
#include "support/TempDir.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>

namespace fs = std::filesystem;
using DataSync::SecureStorage;

namespace {

std::unique_ptr<DataSync::ClientLoginInformation> Login(const TString& user, const TString& password) {
    return DataSync::MakeClientLoginInformation(DataSync::NewSecureTString(TString(user)),
                                                DataSync::NewSecureTString(TString(password)));
}

std::unique_ptr<DataSync::ClientSettings> Settings(const TString& client, const TString& password = u"pw") {
    auto settings = std::make_unique<DataSync::ClientSettings>();
    settings->SetClientName(client);
    settings->SetSiteUri(u"marketing");
    settings->SetLoginInformation(Login(u"alice", password));
    return settings;
}

std::string ReadAll(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
}

class SecureStorageTest : public ::testing::Test {
protected:
    TempDir m_home;
    ScopedEnv m_homeEnv{"HOME", m_home.Path().string()};
    ScopedEnv m_dataEnv{"XDG_DATA_HOME", (m_home.Path() / "data").string()};
    SecureStorage m_storage{u"https://Online.Example.test:8443/"};
};

} // namespace

TEST_F(SecureStorageTest, ServiceKeyIsTheLowerCasedUrlWithoutScheme) {
    const struct {
        const char16_t* url;
        const char16_t* key;
    } cases[] = {
        {u"https://Online.Example.test/", u"online.example.test/"},
        {u"HTTP://online.example.test/",  u"online.example.test/"},
        {u"Online.Example.test",          u"online.example.test" },
        {u"x://a://b",                    u"a://b"               },
    };
    for (const auto& c : cases)
        EXPECT_EQ(SecureStorage(c.url).GetServiceKey(), TString(c.key)) << TString(c.url).toStdString();

    EXPECT_EQ(m_storage.GetLoginTarget(), TString(u"VELTARA_LOGIN_online.example.test:8443/"));
    m_storage.WriteLoginRecord(*Settings(u"c1"));
    EXPECT_EQ(m_storage.GetDataSourceTarget(u"u_1"),
              TString(u"VELTARA_DATA_SOURCE_online.example.test:8443/_c1_u_1"));
    EXPECT_TRUE(SecureStorage(u"HTTP://ONLINE.example.test:8443/").HasLoginRecord())
        << "letter case and scheme do not make another service";
}

TEST_F(SecureStorageTest, LoginRecordRoundTrips) {
    EXPECT_FALSE(m_storage.HasLoginRecord());
    EXPECT_FALSE(m_storage.ReadLoginRecord());
    EXPECT_FALSE(m_storage.DeleteLoginRecord());

    m_storage.WriteLoginRecord(*Settings(u"c1", u"S3cr3t!"));
    const std::shared_ptr<DataSync::ClientSettings> record = m_storage.GetLoginRecord();
    EXPECT_EQ(record->GetClientName(), TString(u"c1"));
    EXPECT_EQ(record->GetSiteUri(), TString(u"marketing"));
    EXPECT_EQ(record->GetLoginInformation().GetUserName(), TString(u"alice"));
    EXPECT_EQ(record->GetLoginInformation().GetUserPassword(), TString(u"S3cr3t!"));
    EXPECT_EQ(m_storage.GetClientName(), TString(u"c1"));

    const std::optional<os::Credential> raw = os::CredRead(m_storage.GetLoginTarget(), os::kCredTypeGeneric);
    ASSERT_TRUE(raw);
    EXPECT_EQ(raw->userName, TString(u"alice"));
    EXPECT_EQ(raw->flags, 2u);
    EXPECT_EQ(raw->persist, 2u);
    EXPECT_EQ(TString(reinterpret_cast<const char16_t*>(raw->blob.data()), raw->blob.size() / 2),
              Settings(u"c1", u"S3cr3t!")->ToJson())
        << "the blob is the record's JSON text in UTF-16 units";

    EXPECT_TRUE(m_storage.DeleteLoginRecord());
    EXPECT_FALSE(m_storage.HasLoginRecord());
}

TEST_F(SecureStorageTest, WithoutLoginRecordDataSourceOperationsRaiseMessage7) {
    const std::function<void()> calls[] = {
        [&] { m_storage.GetLoginRecord(); },
        [&] { m_storage.GetDataSourceTarget(u"u"); },
        [&] { m_storage.ReadDataSourceCredentials(u"u"); },
        [&] { m_storage.GetDataSourceCredentials(u"u"); },
        [&] { m_storage.WriteDataSourceCredentials(u"u", Login(u"db", u"pw")); },
        [&] { m_storage.DeleteDataSourceCredentials(u"u"); },
        [&] { m_storage.EnumerateDataSourceUris(); },
        [&] { m_storage.DeleteAllCredentials(); },
    };
    for (const auto& call : calls)
        ExpectDataSyncError(call, 0, 7);
    EXPECT_FALSE(fs::exists(os::GetCredentialVaultPath())) << "nothing was touched";
}

TEST_F(SecureStorageTest, DataSourceCredentialsRoundTripAndEnumerate) {
    m_storage.WriteLoginRecord(*Settings(u"c1"));
    EXPECT_FALSE(m_storage.ReadDataSourceCredentials(u"ds_1"));
    const auto empty = m_storage.GetDataSourceCredentials(u"ds_1");
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->GetUserName().empty() && empty->GetUserPassword().empty());

    m_storage.WriteDataSourceCredentials(u"ds_1", Login(u"dbuser", u"dbPa55"));
    m_storage.WriteDataSourceCredentials(u"ds_2_x", Login(u"other", u"x"));
    m_storage.WriteDataSourceCredentials(u"ds_1", Login(u"dbuser2", u"dbPa66"));
    const auto got = m_storage.ReadDataSourceCredentials(u"ds_1");
    ASSERT_TRUE(got);
    EXPECT_EQ(got->GetUserName(), TString(u"dbuser2"));
    EXPECT_EQ(got->GetUserPassword(), TString(u"dbPa66"));
    EXPECT_EQ(*m_storage.EnumerateDataSourceUris(), (std::set<TString>{u"ds_1", u"ds_2_x"}))
        << "a URI holding \"_\" comes back whole";

    EXPECT_TRUE(m_storage.DeleteDataSourceCredentials(u"ds_1"));
    EXPECT_FALSE(m_storage.DeleteDataSourceCredentials(u"ds_1"));
    EXPECT_EQ(*m_storage.EnumerateDataSourceUris(), (std::set<TString>{u"ds_2_x"}));

    m_storage.DeleteAllCredentials();
    EXPECT_FALSE(m_storage.HasLoginRecord());
    EXPECT_FALSE(os::CredEnumerate(u"*"));
}

TEST_F(SecureStorageTest, ClientsSharingANamePrefixNeverSeeOrDeleteEachOthersCredentials) {
    SecureStorage otherService(u"https://other.example.test/");
    otherService.WriteLoginRecord(*Settings(u"a"));
    otherService.WriteDataSourceCredentials(u"u1", Login(u"o", u"o"));

    // Client "a_b" saved "u2"; its target equals client "a"'s target for the URI "b_u2".
    m_storage.WriteLoginRecord(*Settings(u"a_b"));
    m_storage.WriteDataSourceCredentials(u"u2", Login(u"ab", u"ab-pw"));
    m_storage.WriteDataSourceCredentials(u"x", Login(u"ab", u"ab-pw"));

    m_storage.WriteLoginRecord(*Settings(u"a"));
    m_storage.WriteDataSourceCredentials(u"y", Login(u"a", u"a-pw"));
    EXPECT_EQ(*m_storage.EnumerateDataSourceUris(), (std::set<TString>{u"y"}));
    EXPECT_FALSE(m_storage.ReadDataSourceCredentials(u"b_u2")) << "a_b's credential is not a's";
    EXPECT_FALSE(m_storage.DeleteDataSourceCredentials(u"b_u2"));
    m_storage.DeleteAllCredentials();

    m_storage.WriteLoginRecord(*Settings(u"a_b"));
    EXPECT_EQ(*m_storage.EnumerateDataSourceUris(), (std::set<TString>{u"u2", u"x"}));
    EXPECT_EQ(m_storage.ReadDataSourceCredentials(u"u2")->GetUserPassword(), TString(u"ab-pw"));
    EXPECT_EQ(*otherService.EnumerateDataSourceUris(), (std::set<TString>{u"u1"})) << "another service key";
}

TEST_F(SecureStorageTest, DamagedLoginRecordNeverShowsItsPassword) {
    const TString texts[] = {
        u"{\"clientName\":\"c\",\"siteUri\":\"default\",\"userCredentials\":{\"userName\":\"u\","
        u"\"userPassword\":\"S3cr3t!\"",
        u"{\"siteUri\":\"default\",\"userCredentials\":{\"userName\":\"u\",\"userPassword\":\"S3cr3t!\"}}",
        u"{\"clientName\":\"c\",\"siteUri\":\"default\",\"userCredentials\":{\"userName\":\"u\","
        u"\"userPassword\":\"S3cr3t!\",\"x\":[}}",
    };
    for (const TString& text : texts) {
        os::Credential raw;
        raw.target = m_storage.GetLoginTarget();
        raw.blob.Bytes().assign(reinterpret_cast<const std::uint8_t*>(text.data()),
                                reinterpret_cast<const std::uint8_t*>(text.data() + text.size()));
        ASSERT_TRUE(os::CredWrite(raw));
        LogCapture log;
        try {
            m_storage.ReadLoginRecord();
            ADD_FAILURE() << "a damaged record was accepted";
        } catch (const DataSync::DataSyncException& e) {
            EXPECT_FALSE(e.GetText().contains(u"S3cr3t!")) << e.GetText().toStdString();
        }
        EXPECT_FALSE(log.Lines().empty());
        for (const LogCapture::Line& line : log.Lines())
            EXPECT_FALSE(line.text.contains(u"S3cr3t!")) << line.text.toStdString();
    }
}

TEST_F(SecureStorageTest, VaultFailuresRaiseTheStoreMessagesWithTheCause) {
    m_storage.WriteLoginRecord(*Settings(u"c1", u"Pa55-w0rd-Unique"));
    m_storage.WriteDataSourceCredentials(u"ds", Login(u"db", u"Db-Pa55-Unique"));
    for (const fs::directory_entry& e : fs::recursive_directory_iterator(m_home.Path())) {
        if (e.is_regular_file()) {
            const std::string bytes = ReadAll(e.path());
            for (const TString& secret : {TString(u"Pa55-w0rd-Unique"), TString(u"Db-Pa55-Unique")}) {
                const std::string utf16(reinterpret_cast<const char*>(secret.data()), secret.size() * 2);
                EXPECT_EQ(bytes.find(secret.toStdString()), std::string::npos) << e.path();
                EXPECT_EQ(bytes.find(utf16), std::string::npos) << e.path();
            }
        }
    }

    const fs::path vault = os::GetCredentialVaultPath();
    std::string damaged = ReadAll(vault);
    damaged[damaged.size() - 1] = static_cast<char>(damaged[damaged.size() - 1] ^ 0x40);
    std::ofstream(vault, std::ios::binary | std::ios::trunc) << damaged;

    ExpectDataSyncError([&] { m_storage.ReadLoginRecord(); }, 0, 84, {u"Bad message"});
    ExpectDataSyncError([&] { m_storage.WriteLoginRecord(*Settings(u"c2")); }, 0, 109, {u"Bad message"});
    ExpectDataSyncError([&] { m_storage.DeleteLoginRecord(); }, 0, 68, {u"Bad message"});
    EXPECT_EQ(ReadAll(vault), damaged);
}
