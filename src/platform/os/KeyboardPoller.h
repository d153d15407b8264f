#pragma once
// Single keys from standard input without waiting for a line end, and a wait for one with a time-out,
// so a polling loop sleeps instead of spinning. On a terminal the input is switched to non-canonical
// mode without echo while the poller lives; the terminal is restored however the process ends.

namespace os {

class KeyboardPoller {
public:
    // On a terminal: saves its mode and turns off line editing and echo; the saved mode comes back
    // on destruction, at exit, on SIGINT and SIGTERM and before TerminateCurrentProcess. One poller at
    // a time changes the terminal; another one made meanwhile only reads.
    KeyboardPoller();
    ~KeyboardPoller();
    KeyboardPoller(const KeyboardPoller&) = delete;
    KeyboardPoller& operator=(const KeyboardPoller&) = delete;

    // True as soon as a key is waiting; false once timeoutMs passed without one. Input that has ended
    // (a closed pipe, /dev/null, no standard input) never reports a key: the call then just waits
    // timeoutMs. A negative time-out counts as zero.
    bool KeyHit(int timeoutMs);
    // The next key, waiting for one; -1 when the input has ended.
    int GetChar();

    bool HasInputEnded() const { return m_ended; }

private:
    bool ReadOne();

    bool m_ownsTerminal = false;
    bool m_ended = false;
    int m_pending = -1;
};

} // namespace os
