/*
 * Checks how a client's name, site and login are held, validated and carried through JSON and
 * back. Secrets first move into secure strings, these make up the login record, and the record
 * goes into the settings. Bad values are refused by the setters, by Validate and again while
 * parsing. Errors are compared by category and full message text, so a changed number or argument
 * fails the test.
 */
#include "datasync/client/ClientSettings.h"

#include "ClientTestSupport.h"
#include "platform/zyncore/testing/LogCapture.h"

#include <gtest/gtest.h>

using namespace DataSync;

namespace {

// The parameters are taken by value because NewSecureTString empties its source, so a caller's own
// strings stay whole.
std::unique_ptr<ClientLoginInformation> Login(TString user, TString password) {
    return MakeClientLoginInformation(NewSecureTString(user), NewSecureTString(password));
}

} // namespace

TEST(SecureTString, TakesTheTextOverAndLeavesNoCopyInTheSource) {
    for (TString source : {TString(u"short"), TString(u"a much longer secret than fits inline")}) {
        const TString expected = source;
        SecureTString secure = NewSecureTString(source);
        EXPECT_EQ(*secure, expected);
        EXPECT_TRUE(source.empty());
        source.resize(source.capacity());
        for (const char16_t c : source.str())
            EXPECT_EQ(c, u'\0');
    }
}

TEST(SecureTString, DestroyingLeavesNoCharacterOfTheText) {
    // A short text is kept inside the TString object itself, so its bytes can be looked at afterwards.
    alignas(TString) unsigned char storage[sizeof(TString)] = {};
    // Placement new builds the string in memory the test owns, so the bytes remain readable once
    // the string is destroyed.
    auto* text = new (storage) TString(u"pw");
    const std::u16string_view secret(u"pw");
    // Searches the whole object as 16-bit units, wherever in it the characters are kept; dividing
    // by 2 turns the byte count into units.
    const auto contains = [&] {
        const std::u16string_view bytes(reinterpret_cast<const char16_t*>(storage), sizeof storage / 2);
        return bytes.find(secret) != std::u16string_view::npos;
    };
    // Proves that the text really lies in the buffer. If it were on the heap, the last check would
    // pass without testing anything.
    ASSERT_TRUE(contains());
    DestroySecureTString(*text);
    EXPECT_FALSE(contains());
}

TEST(ClientLoginInformation, BasicAuthorizationJoinsNameAndPasswordUnchanged) {
    // The encoded text is "user:pa:ss"; the colon inside the password is not escaped.
    EXPECT_EQ(Login(u"user", u"pa:ss")->GetBasicAuthorization(), TString(u"dXNlcjpwYTpzcw=="));
    EXPECT_EQ(Login(u"user", u"")->GetBasicAuthorization(), TString(u"dXNlcjo="));
    // In UTF-8 the name is C3 BC, the colon 3A and the password E2 82 AC, and these six bytes make
    // the eight Base64 characters.
    EXPECT_EQ(Login(u"\u00fc", u"\u20ac")->GetBasicAuthorization(), TString(u"w7w64oKs")) << "UTF-8 first";
}

TEST(ClientLoginInformation, SettersRefuseEmptyValuesAndKeepThePrevious) {
    auto login = Login(u"user", u"secret");
    ExpectDataSyncError([&] { login->SetUserName(NewSecureTString(TString())); }, 0, 151);
    ExpectDataSyncError([&] { login->SetUserName(nullptr); }, 0, 151);
    ExpectDataSyncError([&] { login->SetUserPassword(NewSecureTString(TString())); }, 0, 152);
    EXPECT_EQ(login->GetUserName(), TString(u"user"));
    EXPECT_EQ(login->GetUserPassword(), TString(u"secret"));
    // With both values empty the user name is reported, not the password.
    ExpectDataSyncError([] { Login(u"", u"")->Validate(); }, 0, 151);
    ExpectDataSyncError([] { Login(u"u", u"")->Validate(); }, 0, 152);
}

TEST(ClientSettings, SiteAndValidation) {
    ClientSettings settings;
    EXPECT_EQ(settings.GetSiteUri(), TString(u"default"));
    // An empty site is not an error: it falls back to "default".
    settings.SetSiteUri(u"");
    EXPECT_EQ(settings.GetSiteUri(), TString(u"default"));
    // The comparison with the default site ignores case.
    settings.SetSiteUri(u"DeFault");
    EXPECT_TRUE(settings.IsDefaultSite());
    settings.SetSiteUri(u"sales");
    EXPECT_FALSE(settings.IsDefaultSite());
    // Empty client name and empty password: the client name only.
    ExpectDataSyncError([&] { settings.Validate(); }, 0, 6);
    ExpectDataSyncError([&] { settings.SetClientName(u""); }, 0, 6);
    ExpectDataSyncError([&] { settings.SetLoginInformation(nullptr); }, 0, 144);
    settings.SetClientName(u"c");
    // With the client name set, validation reaches the login, which is still empty, so the user
    // name is the next thing reported.
    ExpectDataSyncError([&] { settings.Validate(); }, 0, 151);
    settings.SetLoginInformation(Login(u"u", u"p"));
    EXPECT_NO_THROW(settings.Validate());
}

TEST(ClientSettings, JsonRoundTrip) {
    ClientSettings settings;
    settings.SetClientName(u"client \u00e9");
    settings.SetSiteUri(u"site");
    settings.SetLoginInformation(Login(u"user", u"p\"w"));
    const TString text = settings.ToJson();
    EXPECT_LT(text.Find(u"clientName"), text.Find(u"siteUri"));
    EXPECT_LT(text.Find(u"siteUri"), text.Find(u"userCredentials"));
    const auto back = ParseClientSettings(text);
    EXPECT_EQ(back->GetClientName(), settings.GetClientName());
    EXPECT_EQ(back->GetSiteUri(), TString(u"site"));
    EXPECT_EQ(back->GetLoginInformation().GetUserPassword(), TString(u"p\"w"));
    // Writing the parsed settings again must give the identical text, which also covers the
    // escaped quote and the accented letter.
    EXPECT_EQ(back->ToJson(), text);

    EXPECT_EQ(ParseClientSettings(
                  uR"({"clientName":"c","siteUri":"","userCredentials":{"userName":"u","userPassword":"p"}})")
                  ->GetSiteUri(),
              TString(u"default"));
}

TEST(ClientSettings, BadLoginRecordsRaiseWithoutShowingThePassword) {
    LogCapture log;
    ExpectDataSyncError([] { ParseClientSettings(uR"({"clientName":"c","siteUri":"s"})"); }, 0, 74,
                        {u"userCredentials"});
    ExpectDataSyncError(
        [] {
            ParseClientSettings(uR"({"clientName":"c","siteUri":"s","userCredentials":{"userName":"u"}})");
        },
        0, 86, {u"userPassword"});
    // An empty name in the JSON raises the same error as the setter and Validate, so parsing does
    // not hand out settings without a client name.
    ExpectDataSyncError(
        [] {
            ParseClientSettings(
                uR"({"clientName":"","siteUri":"s","userCredentials":{"userName":"u","userPassword":"p"}})");
        },
        0, 6);
    // The outer object lacks its closing brace, so the text cannot be parsed although the password
    // in it is readable.
    const TString damaged =
        uR"({"clientName":"c","siteUri":"s","userCredentials":{"userName":"u","userPassword":"S3cr3t!"})";
    // The message gives only the length of the damaged record, where other parse errors may quote
    // the text itself.
    ExpectDataSyncError([&] { ParseClientSettings(damaged); }, 0, 81,
                        {u"login record, " + TString::number(damaged.GetLength()) + u" characters"});
    EXPECT_FALSE(log.Contains(u"S3cr3t"));
}
