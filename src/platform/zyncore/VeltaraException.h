#pragma once
// The platform's exception family. None derives from std::exception, so a catch of std::exception
// never swallows one. Each keeps a stack of messages: the first is the exception's own text, later
// ones are context stacked on the way up.

#include "platform/zyncore/TString.h"

#include <memory>
#include <vector>

class VeltaraException {
public:
    VeltaraException() = default;
    explicit VeltaraException(const TString& message);
    explicit VeltaraException(std::vector<TString> messages);
    virtual ~VeltaraException() = default;
    VeltaraException(const VeltaraException&) = default;
    VeltaraException& operator=(const VeltaraException&) = default;

    const std::vector<TString>& GetMessages() const { return m_messages; }
    // Adds context after the messages already held.
    void StackMessage(const TString& message);
    // Puts a message before all others: it becomes the exception's first text.
    void StackMessageFront(const TString& message);
    // The messages joined by line feeds.
    TString GetConcatenatedMessages() const;
    // One line for the log: the kind, then the messages joined by "; ".
    virtual TString CollateMessagesForLog() const;
    // The class name shown by CollateMessagesForLog.
    virtual TString GetKind() const { return u"VeltaraException"; }

    virtual std::unique_ptr<VeltaraException> Clone() const;
    // Throws a copy of the exception as its most derived type.
    [[noreturn]] void Throw() const;

protected:
    TString CollateMessages() const;
    // Each class throws *this as itself; Throw makes sure nothing returns.
    virtual void ThrowSelf() const;

private:
    std::vector<TString> m_messages;
};

// Base for every exception kind: gives Clone and Throw the most derived type, so a kind cannot be
// sliced by forgetting them. class MyException : public VeltaraExceptionKind<MyException> { ... };
template <class Derived, class Base = VeltaraException> class VeltaraExceptionKind : public Base {
public:
    using Base::Base;
    std::unique_ptr<VeltaraException> Clone() const override {
        return std::make_unique<Derived>(static_cast<const Derived&>(*this));
    }

protected:
    void ThrowSelf() const override { throw static_cast<const Derived&>(*this); }
};

// A user or task cancel; by default carries catalogue string 43.
class VeltaraCancelException : public VeltaraExceptionKind<VeltaraCancelException> {
public:
    VeltaraCancelException();
    explicit VeltaraCancelException(const TString& message) : VeltaraExceptionKind(message) {}
    TString GetKind() const override { return u"VeltaraCancelException"; }
};

class VeltaraOutOfMemoryException : public VeltaraExceptionKind<VeltaraOutOfMemoryException> {
public:
    VeltaraOutOfMemoryException();
    explicit VeltaraOutOfMemoryException(const TString& message) : VeltaraExceptionKind(message) {}
    TString GetKind() const override { return u"VeltaraOutOfMemoryException"; }
};

// A malformed XML document.
class DOMException : public VeltaraExceptionKind<DOMException> {
public:
    using VeltaraExceptionKind::VeltaraExceptionKind;
    TString GetKind() const override { return u"DOMException"; }
};

// A query or request that returned no data where some was required.
class NoDataException : public VeltaraExceptionKind<NoDataException> {
public:
    using VeltaraExceptionKind::VeltaraExceptionKind;
    TString GetKind() const override { return u"NoDataException"; }
};

// An internal-logic failure: a VeltaraException with the text "src(line): cond".
[[noreturn]] void ThrowLogicException(const TString& source, int line, const TString& condition);
// An aborted operation: the text "src: cond", or "src(line): cond" with a line.
[[noreturn]] void ThrowAbortException(const TString& source, const TString& condition);
[[noreturn]] void ThrowAbortException(const TString& source, int line, const TString& condition);
// Stacks the message onto the exception and throws it again as its own type.
[[noreturn]] void StackExceptionAndRethrow(const VeltaraException& exception, const TString& message);
