/*
 * Parses, builds and edits names held as a list of parts. ParseLocal scans the text once, one part
 * per round, and reads back what GetFullValue writes. The edit methods return the object itself,
 * so calls can be chained.
 */
#include "platform/zyncore/QualifiedName.h"

QualifiedName QualifiedName::ParseLocal(const TString& text) {
    const std::u16string& s = text.str();
    std::vector<TString> parts;
    if (s.empty())
        return QualifiedName();
    std::size_t i = 0;
    while (true) {
        std::u16string part;
        // A bracket quotes only at the start of a part: "a[b.c]" splits into "a[b" and "c]".
        if (i < s.size() && s[i] == u'[') {
            std::size_t j = i + 1;
            bool closed = false;
            while (j < s.size()) {
                if (s[j] == u']') {
                    // A doubled "]" stands for one and does not close the part: "[x]]y]" gives
                    // "x]y".
                    if (j + 1 < s.size() && s[j + 1] == u']') {
                        part += u']';
                        j += 2;
                        continue;
                    }
                    closed = true;
                    ++j;
                    break;
                }
                part += s[j++];
            }
            if (!closed) {
                // Unclosed bracket: the rest, bracket included, is one literal part.
                parts.emplace_back(s.substr(i));
                break;
            }
            // Text between "]" and the next "." belongs to the part.
            while (j < s.size() && s[j] != u'.')
                part += s[j++];
            i = j;
        } else {
            const std::size_t dot = s.find(u'.', i);
            const std::size_t end = dot == std::u16string::npos ? s.size() : dot;
            // Two dots in a row give an empty part between them: "a..b" has three parts.
            part = s.substr(i, end - i);
            i = end;
        }
        parts.emplace_back(std::move(part));
        if (i >= s.size())
            break;
        ++i; // the dot
        // Without this check "a." would lose its last part, as the loop stops at the end of the
        // text.
        if (i == s.size()) {
            parts.emplace_back(); // a trailing dot ends with an empty part
            break;
        }
    }
    return QualifiedName(std::move(parts));
}

QualifiedName QualifiedName::ParseGlobal(const TString& text) {
    return ParseLocal(text);
}

QualifiedName QualifiedName::ParseUnquoted(const TString& text) {
    if (text.isEmpty())
        return QualifiedName();
    return QualifiedName(SplitString(text, u"."));
}

TString QualifiedName::GetPart(int index) const {
    return index >= 0 && index < GetCount() ? m_parts[static_cast<std::size_t>(index)] : TString();
}

TString QualifiedName::GetFullValue() const {
    TString out;
    for (std::size_t i = 0; i < m_parts.size(); ++i) {
        if (i)
            out += u'.';
        // Brackets are written even around an empty part, so "[]" (one empty part) stays distinct
        // from empty text (no parts).
        out += u'[';
        out += m_parts[i].replaced(u"]", u"]]");
        out += u']';
    }
    return out;
}

TString QualifiedName::GetLeafValue() const {
    return m_parts.empty() ? TString() : m_parts.back();
}

TString QualifiedName::GetRootValue() const {
    return m_parts.empty() ? TString() : m_parts.front();
}

QualifiedName& QualifiedName::PushValue(const TString& part) {
    m_parts.push_back(part);
    return *this;
}

QualifiedName& QualifiedName::PushRoot(const TString& part) {
    m_parts.insert(m_parts.begin(), part);
    return *this;
}

QualifiedName& QualifiedName::PopValue() {
    if (!m_parts.empty())
        m_parts.pop_back();
    return *this;
}

QualifiedName& QualifiedName::PopRoot() {
    if (!m_parts.empty())
        m_parts.erase(m_parts.begin());
    return *this;
}

std::size_t QualifiedName::GetHash() const {
    std::size_t h = 0x9e3779b97f4a7c15ull;
    // Mixing in the shifted earlier hash makes the order of the parts count, so "a.b" and "b.a"
    // normally differ. Equal names give equal hashes, as unordered containers require.
    for (const TString& part : m_parts)
        h ^= std::hash<TString>{}(part) + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
    return h;
}
