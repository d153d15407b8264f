/*
 * Looks up named options and turns their text into integers or switches. GetOptionText asks the
 * environment first and the file second; OptionInt and OptionSwitch interpret the result and fall
 * back to their default. Nothing is cached, so each Get repeats the lookup and may read the whole
 * file.
 */
#include "platform/zyncore/Options.h"

#include "platform/zyncore/FileUtils.h"
#include "platform/zyncore/Log.h"

#include <cstdlib>
#include <fstream>
#include <string>

namespace {

std::optional<TString> ReadIniValue(const TPath& file, const TString& name) {
    std::ifstream in(file.GetStdPath(), std::ios::binary);
    if (!in)
        return std::nullopt;
    std::optional<TString> found;
    std::string line;
    while (std::getline(in, line)) {
        // Trimming also removes the carriage return that getline leaves on files with CRLF line
        // ends.
        TString text = TString::fromUtf8(line).trimmed();
        if (text.isEmpty() || text.startsWith(u";") || text.startsWith(u"#") || text.startsWith(u"["))
            continue;
        const int eq = text.Find(u'=');
        // A line without "=" or with nothing before it names no option. Only the first "="
        // separates, so "a=b=c" gives a the value "b=c".
        if (eq <= 0)
            continue;
        if (text.left(eq).trimmed().EqualsIgnoreCase(name))
            found = text.mid(eq + 1).trimmed(); // last one wins
    }
    return found;
}

// An optional sign and 1 to 9 digits: always fits an int.
bool IsInteger(const TString& text) {
    int i = (text.startsWith(u"-") || text.startsWith(u"+")) ? 1 : 0;
    const int digits = text.GetLength() - i;
    // The largest accepted number, 999999999, lies below the int limit of 2147483647. Ten digits
    // are refused even where they would fit, and a lone sign has no digits.
    if (digits < 1 || digits > 9)
        return false;
    for (; i < text.GetLength(); ++i)
        if (text[static_cast<std::size_t>(i)] < u'0' || text[static_cast<std::size_t>(i)] > u'9')
            return false;
    return true;
}

} // namespace

TPath GetPlatformOptionsFile() {
    const TPath base = GetUserBaseDirectory("XDG_CONFIG_HOME", ".config");
    if (base.IsEmpty())
        return TPath();
    return TPath(base.GetStdPath() / "ZynOnlineSyncClient" / "platform.ini");
}

std::optional<TString> GetOptionText(const TString& name) {
    const std::string var = "ZYN_OPTION_" + name.toStdString();
    // A variable that is set but empty still counts: the empty text is returned and the file is
    // not read. The variable's name must match in case, unlike names in the file.
    if (const char* env = std::getenv(var.c_str()))
        return TString::fromUtf8(env).trimmed();
    const TPath file = GetPlatformOptionsFile();
    if (file.IsEmpty())
        return std::nullopt;
    return ReadIniValue(file, name);
}

int OptionInt::Get() const {
    const std::optional<TString> text = GetOptionText(m_name);
    // Empty text means the default without a log line; only text that is present but malformed is
    // reported below.
    if (!text || text->isEmpty())
        return m_default;
    if (!IsInteger(*text)) {
        LogMessage(3, TString(u"Option ") + m_name + u": \"" + *text + u"\" is not an integer; using " +
                          TString::number(m_default));
        return m_default;
    }
    return text->toInt();
}

bool OptionSwitch::Get() const {
    const std::optional<TString> text = GetOptionText(m_name);
    if (!text)
        return m_default;
    for (const char16_t* on : {u"1", u"true", u"yes", u"on"})
        if (text->EqualsIgnoreCase(on))
            return true;
    for (const char16_t* off : {u"0", u"false", u"no", u"off"})
        if (text->EqualsIgnoreCase(off))
            return false;
    // Unrecognised or empty text ends here, without a log line.
    return m_default;
}

namespace veltara::appoptions {

bool DataserverTempTablesEnabled() {
    return OptionSwitch(u"DataserverTempTablesEnabled").Get();
}
bool DataserverTempTablesAPIEnabled() {
    return OptionSwitch(u"DataserverTempTablesAPIEnabled").Get();
}

} // namespace veltara::appoptions
