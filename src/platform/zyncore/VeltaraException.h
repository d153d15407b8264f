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

// A user or task cancel; by default carries catalogue string 43.
class VeltaraCancelException : public VeltaraException {
public:
    VeltaraCancelException();
    explicit VeltaraCancelException(const TString& message) : VeltaraException(message) {}
    TString GetKind() const override { return u"VeltaraCancelException"; }
    std::unique_ptr<VeltaraException> Clone() const override;

protected:
    void ThrowSelf() const override;
};

class VeltaraOutOfMemoryException : public VeltaraException {
public:
    VeltaraOutOfMemoryException();
    explicit VeltaraOutOfMemoryException(const TString& message) : VeltaraException(message) {}
    TString GetKind() const override { return u"VeltaraOutOfMemoryException"; }
    std::unique_ptr<VeltaraException> Clone() const override;

protected:
    void ThrowSelf() const override;
};

// A malformed XML document.
class DOMException : public VeltaraException {
public:
    using VeltaraException::VeltaraException;
    TString GetKind() const override { return u"DOMException"; }
    std::unique_ptr<VeltaraException> Clone() const override;

protected:
    void ThrowSelf() const override;
};

// A query or request that returned no data where some was required.
class NoDataException : public VeltaraException {
public:
    using VeltaraException::VeltaraException;
    TString GetKind() const override { return u"NoDataException"; }
    std::unique_ptr<VeltaraException> Clone() const override;

protected:
    void ThrowSelf() const override;
};

// An internal-logic failure: a VeltaraException with the text "src(line): cond".
[[noreturn]] void ThrowLogicException(const TString& source, int line, const TString& condition);
// An aborted operation: the text "src: cond", or "src(line): cond" with a line.
[[noreturn]] void ThrowAbortException(const TString& source, const TString& condition);
[[noreturn]] void ThrowAbortException(const TString& source, int line, const TString& condition);
// Stacks the message onto the exception and throws it again as its own type.
[[noreturn]] void StackExceptionAndRethrow(const VeltaraException& exception, const TString& message);
