#include "platform/os/KeyboardPoller.h"

#include "platform/os/MonotonicClock.h"
#include "platform/os/Process.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <poll.h>
#include <termios.h>
#include <thread>
#include <unistd.h>

namespace os {
namespace {

// The terminal mode before the poller changed it; written before s_changed is set and only read by
// the restoring paths, which may run in a signal handler.
termios s_savedMode{};
std::atomic<bool> s_changed{false};
std::atomic<bool> s_owned{false};
struct sigaction s_previousInterrupt {};
struct sigaction s_previousTerminate {};
bool s_interruptHandled = false;
bool s_terminateHandled = false;

// Async-signal-safe: one tcsetattr, at most once per change.
void RestoreTerminal() noexcept {
    if (s_changed.exchange(false))
        ::tcsetattr(STDIN_FILENO, TCSANOW, &s_savedMode);
}

void RestoreTerminalAtExit() {
    RestoreTerminal();
}

// Restores the terminal, then lets the signal do what it did before the poller: the re-raised signal
// stays blocked until this handler returns and then meets the previous disposition.
void OnTerminatingSignal(int signal) {
    RestoreTerminal();
    ::sigaction(signal, signal == SIGINT ? &s_previousInterrupt : &s_previousTerminate, nullptr);
    ::raise(signal);
}

// A signal the process ignores (a start under nohup, say) stays ignored.
bool HandleSignal(int signal, struct sigaction& previous) {
    if (::sigaction(signal, nullptr, &previous) != 0 || previous.sa_handler == SIG_IGN)
        return false;
    struct sigaction action {};
    action.sa_handler = OnTerminatingSignal;
    ::sigemptyset(&action.sa_mask);
    return ::sigaction(signal, &action, nullptr) == 0;
}

void Sleep(int milliseconds) {
    if (milliseconds > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

} // namespace

KeyboardPoller::KeyboardPoller() {
    if (!::isatty(STDIN_FILENO) || s_owned.exchange(true))
        return;
    termios mode{};
    if (::tcgetattr(STDIN_FILENO, &s_savedMode) != 0) {
        s_owned = false;
        return;
    }
    static const bool atExitRegistered = std::atexit(RestoreTerminalAtExit) == 0;
    (void)atExitRegistered;
    s_interruptHandled = HandleSignal(SIGINT, s_previousInterrupt);
    s_terminateHandled = HandleSignal(SIGTERM, s_previousTerminate);
    SetBeforeTerminateHook(RestoreTerminal);

    mode = s_savedMode;
    mode.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
    mode.c_cc[VMIN] = 1;
    mode.c_cc[VTIME] = 0;
    s_changed = true;
    ::tcsetattr(STDIN_FILENO, TCSANOW, &mode);
    m_ownsTerminal = true;
}

KeyboardPoller::~KeyboardPoller() {
    if (!m_ownsTerminal)
        return;
    RestoreTerminal();
    SetBeforeTerminateHook(nullptr);
    if (s_interruptHandled)
        ::sigaction(SIGINT, &s_previousInterrupt, nullptr);
    if (s_terminateHandled)
        ::sigaction(SIGTERM, &s_previousTerminate, nullptr);
    s_owned = false;
}

bool KeyboardPoller::KeyHit(int timeoutMs) {
    if (m_pending >= 0)
        return true;
    const std::int64_t deadline = MonotonicMilliseconds() + (timeoutMs > 0 ? timeoutMs : 0);
    const auto remaining = [deadline] {
        const std::int64_t left = deadline - MonotonicMilliseconds();
        return left > 0 ? static_cast<int>(left) : 0;
    };
    while (!m_ended) {
        pollfd input{STDIN_FILENO, POLLIN, 0};
        const int ready = ::poll(&input, 1, remaining());
        if (ready < 0) {
            if (errno == EINTR)
                continue;
            m_ended = true;
            break;
        }
        if (ready == 0)
            return false;
        if (input.revents & POLLNVAL) {
            m_ended = true;
            break;
        }
        if (ReadOne())
            return true;
    }
    // Ended input is readable at once for ever; waiting out the time-out keeps callers from spinning.
    Sleep(remaining());
    return false;
}

int KeyboardPoller::GetChar() {
    while (m_pending < 0 && !m_ended) {
        pollfd input{STDIN_FILENO, POLLIN, 0};
        if (::poll(&input, 1, -1) < 0 && errno != EINTR)
            m_ended = true;
        else if (input.revents & POLLNVAL)
            m_ended = true;
        else if (input.revents)
            ReadOne();
    }
    const int key = m_pending;
    m_pending = -1;
    return key;
}

// Reads one byte into the pending key; false when none came, with m_ended set when the input is over.
bool KeyboardPoller::ReadOne() {
    for (;;) {
        unsigned char byte = 0;
        const ssize_t n = ::read(STDIN_FILENO, &byte, 1);
        if (n == 1) {
            m_pending = byte;
            return true;
        }
        if (n < 0 && errno == EINTR)
            continue;
        // A non-blocking input with nothing after all is not ended; anything else is.
        if (!(n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)))
            m_ended = true;
        return false;
    }
}

} // namespace os
