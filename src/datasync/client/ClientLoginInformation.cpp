/*
 * Holds a user name and password as secure strings and converts them to an HTTP Basic token, or to
 * JSON and back. Neither pointer is null after construction: the constructor replaces a null with
 * an empty string and the setters refuse one, so the other methods dereference without checking.
 * Empty text is allowed at construction, which lets a record start blank and be filled later;
 * Validate is what finds it still blank.
 */
#include "datasync/client/ClientLoginInformation.h"

#include "datasync/common/DataSyncExceptionFactory.h"
#include "platform/os/Base64.h"

#include <string>

namespace DataSync {
namespace {

constexpr int kMessageNoUserName = 151;
constexpr int kMessageNoPassword = 152;

const TString kUserName = u"userName";
const TString kUserPassword = u"userPassword";

[[noreturn]] void Throw(int messageId) {
    throw DataSyncExceptionFactory::Instance().CreateException(0, messageId);
}

// Runs before the setter's assignment, which is why a refused value leaves the old one in place.
SecureTString Checked(SecureTString value, int messageId) {
    if (!value || value->empty())
        Throw(messageId);
    return value;
}

SecureTString NonNull(SecureTString value) {
    return value ? std::move(value) : NewSecureTString(TString());
}

} // namespace

ClientLoginInformation::ClientLoginInformation(SecureTString userNameValue, SecureTString userPasswordValue)
    : userName(NonNull(std::move(userNameValue))), userPassword(NonNull(std::move(userPasswordValue))) {}

void ClientLoginInformation::SetUserName(SecureTString value) {
    userName = Checked(std::move(value), kMessageNoUserName);
}

void ClientLoginInformation::SetUserPassword(SecureTString value) {
    userPassword = Checked(std::move(value), kMessageNoPassword);
}

// Reports one problem at a time: with both texts empty, only the missing user name is raised.
void ClientLoginInformation::Validate() const {
    if (userName->empty())
        Throw(kMessageNoUserName);
    if (userPassword->empty())
        Throw(kMessageNoPassword);
}

// With user name "ab" and password "cd" the buffer reserves 2 + 1 + 2 = 5 characters, the joined
// text is "ab:cd" and the result is "YWI6Y2Q=".
TString ClientLoginInformation::GetBasicAuthorization() const {
    TString joined;
    // Reserved up front: growing would leave an unwiped copy of the password behind.
    joined.reserve(userName->size() + 1 + userPassword->size());
    joined += *userName;
    joined += u':';
    joined += *userPassword;
    std::string utf8 = joined.toStdString();
    const TString encoded = TString::fromAscii(os::Base64Encode(utf8));
    // Both plain copies are cleared; the encoded text can be decoded back to the password and is
    // the caller's to look after.
    ZeroBuffer(utf8.data(), utf8.size());
    WipeTString(joined);
    return encoded;
}

JsonObject ClientLoginInformation::ToJson() const {
    JsonObject object = JsonObject::object();
    SetJsonString(object, kUserName, *userName);
    SetJsonString(object, kUserPassword, *userPassword);
    return object;
}

std::unique_ptr<ClientLoginInformation> MakeEmptyClientLoginInformation() {
    return std::make_unique<ClientLoginInformation>(NewSecureTString(TString()), NewSecureTString(TString()));
}

// Makes no check for empty text; a caller that needs filled credentials calls Validate on the
// result.
std::unique_ptr<ClientLoginInformation> MakeClientLoginInformation(SecureTString userName,
                                                                   SecureTString password) {
    return std::make_unique<ClientLoginInformation>(std::move(userName), std::move(password));
}

std::unique_ptr<ClientLoginInformation> ParseClientLoginInformation(const JsonObject& object) {
    TString name = GetRequiredJsonString(object, kUserName);
    SecureTString secureName = NewSecureTString(name);
    TString password = GetRequiredJsonString(object, kUserPassword);
    SecureTString securePassword = NewSecureTString(password);
    return MakeClientLoginInformation(std::move(secureName), std::move(securePassword));
}

} // namespace DataSync
