/*
 * Builds, joins and rethrows the platform's exceptions, and turns the dereference of an empty
 * RefCntPtr into one of them. Messages sit in one vector that is joined for display or for the
 * log. Copying and throwing go through the virtual Clone and ThrowSelf, so an exception handled
 * through its base class keeps its own type.
 */
#include "platform/zyncore/VeltaraException.h"

#include "platform/zyncore/Catalogue.h"
#include "platform/zynsys/RefCntObject.h"

#include <exception>

VeltaraException::VeltaraException(const TString& message) : m_messages{message} {}

VeltaraException::VeltaraException(std::vector<TString> messages) : m_messages(std::move(messages)) {}

void VeltaraException::StackMessage(const TString& message) {
    m_messages.push_back(message);
}

void VeltaraException::StackMessageFront(const TString& message) {
    m_messages.insert(m_messages.begin(), message);
}

TString VeltaraException::GetConcatenatedMessages() const {
    return JoinString(m_messages, u"\n");
}

TString VeltaraException::CollateMessages() const {
    // Line feeds inside a message would split the log line.
    TString joined = JoinString(m_messages, u"; ");
    // The pair is replaced first: with the single line feed first, "a\r\nb" would keep its
    // carriage return instead of becoming "a b".
    joined.Replace(u"\r\n", u" ");
    joined.Replace(u"\n", u" ");
    return joined;
}

// GetKind is virtual, so the prefix names the actual kind although the joining is shared.
TString VeltaraException::CollateMessagesForLog() const {
    return GetKind() + u": " + CollateMessages();
}

std::unique_ptr<VeltaraException> VeltaraException::Clone() const {
    return std::make_unique<VeltaraException>(*this);
}
// ThrowSelf is virtual and could return from a faulty override, while this function promises its
// callers that it never does.
void VeltaraException::Throw() const {
    ThrowSelf();
    std::terminate(); // an override that returns is a programming error
}
void VeltaraException::ThrowSelf() const {
    throw *this;
}

VeltaraCancelException::VeltaraCancelException() : VeltaraExceptionKind(LookupTStr(kStrUserCancelled)) {}

VeltaraOutOfMemoryException::VeltaraOutOfMemoryException()
    : VeltaraExceptionKind(LookupTStr(kStrOutOfMemory)) {}

void ThrowLogicException(const TString& source, int line, const TString& condition) {
    throw VeltaraException(source + u"(" + TString::number(line) + u"): " + condition);
}

void ThrowAbortException(const TString& source, const TString& condition) {
    throw VeltaraException(source + u": " + condition);
}

void ThrowAbortException(const TString& source, int line, const TString& condition) {
    throw VeltaraException(source + u"(" + TString::number(line) + u"): " + condition);
}

void StackExceptionAndRethrow(const VeltaraException& exception, const TString& message) {
    // The caught exception is const, so the message goes onto a clone. Held texts "A" and a new
    // "B" leave as "A", "B".
    std::unique_ptr<VeltaraException> copy = exception.Clone();
    copy->StackMessage(message);
    copy->Throw();
}

namespace {

[[noreturn]] void ThrowNullReference() {
    ThrowLogicException(u"platform/zynsys/RefCntPtr.h", 0, u"dereferenced an empty RefCntPtr");
}

// The initialiser runs for its side effect, registering the hook during static initialisation; the
// bool only gives it a variable to hang on.
const bool s_nullHookInstalled = [] {
    RefCntObjectHooks::SetNullHook(&ThrowNullReference);
    return true;
}();

} // namespace

// Referenced from the link line of every user of zyncore (see CMakeLists.txt), so this object file,
// and with it the throwing null hook, is always linked in.
extern "C" const bool zyncore_null_hook_anchor = s_nullHookInstalled;
