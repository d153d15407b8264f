/*
 * Registers itself as a sink with the global LogImpl for its lifetime and collects lines in a
 * mutex-guarded vector. Queries work on a snapshot taken under that mutex.
 */
#pragma once
// Test seam: records every log line (severity, text) while it lives.

#include "platform/zyncore/Log.h"

#include <mutex>
#include <utility>
#include <vector>

class LogCapture {
public:
    struct Line {
        int severity;
        TString text;
    };

    LogCapture() {
        // The sink holds this object's address, so the object can't be copied and the destructor
        // must unregister it.
        m_handle = LogImpl::Get().AddSink([this](int severity, const TString& text) {
            std::lock_guard lock(m_mutex);
            m_lines.push_back({severity, text});
        });
    }
    ~LogCapture() { LogImpl::Get().RemoveSink(m_handle); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<Line> Lines() const {
        std::lock_guard lock(m_mutex);
        return m_lines;
    }
    std::vector<Line> LinesAt(int severity) const {
        std::vector<Line> out;
        // Lines() takes the non-recursive mutex itself, so holding it here too would deadlock.
        for (const Line& l : Lines())
            if (l.severity == severity) out.push_back(l);
        return out;
    }
    bool Contains(const TString& fragment) const {
        for (const Line& l : Lines())
            if (l.text.contains(fragment)) return true;
        return false;
    }
    void Clear() {
        std::lock_guard lock(m_mutex);
        m_lines.clear();
    }

private:
    mutable std::mutex m_mutex;
    std::vector<Line> m_lines;
    int m_handle = 0;
};
