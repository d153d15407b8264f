/*
 * Dispatches connection work to callbacks registered per connection class, and masks secrets in
 * connection texts. A connector registers its callbacks first; later calls take the class from the
 * attribute map, find its entry and use it, with a default, no action or an exception when there
 * is none. Masking runs separately: SanitizeConnectString cuts a text into key=value pieces,
 * ReadValue finds where a value ends and IsSecretKey decides whether it may appear. The
 * attribute-map filter uses the same key test.
 */
#include "platform/zyndata/Protocol.h"

#include "platform/zyncore/Log.h"
#include "platform/zyndata/BufferedTupleSource.h"
#include "platform/zyndata/DataConnection.h"
#include "platform/zyndata/DataSourceException.h"

#include <cstdlib>
#include <mutex>

namespace {

// Being a function-local static, the registry is built on first use, so code that registers during
// static initialisation finds it ready.
Registry<Protocol::Registration>& Protocols() {
    static Registry<Protocol::Registration> registry;
    return registry;
}

Registry<Protocol::DatabaseRegistration>& Databases() {
    static Registry<Protocol::DatabaseRegistration> registry;
    return registry;
}

Registry<Protocol::ExtDestructor>& ExtDestructors() {
    static Registry<Protocol::ExtDestructor> registry;
    return registry;
}

// Guards ExtraSecretKeys, which is read and extended under this lock.
std::mutex& SecretKeysMutex() {
    static std::mutex mutex;
    return mutex;
}

std::set<TString>& ExtraSecretKeys() {
    static std::set<TString> keys;
    return keys;
}

TString ClassOf(const ConnectionAttributes& attrs) {
    return LookupString(attrs, TString(DataConnection::attrClass));
}

// Reads one value at s[i]: braced (ODBC, '}}' doubled), quoted (OLE DB, quote doubled) or plain up to
// ';'. Returns the unescaped content; i ends after the value.
TString ReadValue(const std::u16string& s, std::size_t& i) {
    TString content;
    if (i < s.size() && (s[i] == u'{' || s[i] == u'"' || s[i] == u'\'')) {
        const char16_t close = s[i] == u'{' ? u'}' : s[i];
        for (++i; i < s.size(); ++i) {
            if (s[i] == close) {
                // A doubled closing mark is one literal character: {a}}b} reads as a}b, and only
                // the last brace ends the value.
                if (i + 1 < s.size() && s[i + 1] == close) {
                    content += close;
                    ++i;
                    continue;
                }
                ++i;
                break;
            }
            content += s[i];
        }
        // Whatever follows the closing mark up to ';' belongs to the same value.
        while (i < s.size() && s[i] != u';')
            content += s[i++];
        return content;
    }
    while (i < s.size() && s[i] != u';')
        content += s[i++];
    return content;
}

} // namespace

void Protocol::RegisterProtocol(const TString& classAttr, Creator creator, Normaliser normaliser,
                                BitnessFunction bitness, Matcher matcher) {
    // Null callbacks are allowed. A null normaliser is skipped, a null bitness function means
    // DB_64BIT, a null matcher means the base comparison, and a null creator makes
    // ConstructProtocol throw.
    Protocols()[classAttr] = Registration{creator, normaliser, bitness, matcher};
}

const Protocol::Registration* Protocol::FindProtocol(const TString& classAttr) {
    return Protocols().Find(classAttr);
}

ProtocolRef Protocol::ConstructProtocol(const ConnectionAttributes& attrs) {
    const TString cls = ClassOf(attrs);
    const Registration* registration = FindProtocol(cls);
    if (!registration || !registration->creator)
        throw DataSourceException(u"No protocol is registered for the connection class \"" + cls + u"\"",
                                  DataSourceExceptionType::UnsupportedPlatform);
    ProtocolRef protocol = registration->creator(attrs);
    // Separate from the missing registration above: the class is known but gave no object, so the
    // exception type is UnableToConnect rather than UnsupportedPlatform.
    if (!protocol)
        throw DataSourceException(u"The protocol of the connection class \"" + cls +
                                      u"\" could not be created",
                                  DataSourceExceptionType::UnableToConnect);
    return protocol;
}

void Protocol::NormalizeConnectionAttributes(ConnectionAttributes& attrs) {
    const Registration* registration = FindProtocol(ClassOf(attrs));
    if (registration && registration->normaliser)
        registration->normaliser(attrs);
}

DriverBitness Protocol::DetectDriverBitness(const ConnectionAttributes& attrs) {
    const Registration* registration = FindProtocol(ClassOf(attrs));
    return registration && registration->bitness ? registration->bitness(attrs) : DB_64BIT;
}

bool Protocol::MatchesConnection(const ConnectionAttributes& a, const ConnectionAttributes& b) {
    const TString cls = ClassOf(a);
    // Comparing the classes first means a matcher only ever sees two maps of its own class.
    if (cls != ClassOf(b))
        return false;
    const Registration* registration = FindProtocol(cls);
    return registration && registration->matcher ? registration->matcher(a, b)
                                                 : ProtocolBase::MatchesConnectionAttr(a, b);
}

void Protocol::RegisterDatabase(const TString& classAttr, CreateDatabaseFunction create,
                                DeleteDatabaseFunction remove, ConfigureDatabaseFunction configure) {
    Databases()[classAttr] = DatabaseRegistration{create, remove, configure};
}

const Protocol::DatabaseRegistration* Protocol::FindDatabase(const TString& classAttr) {
    return Databases().Find(classAttr);
}

// Has the signature of ConfigureDatabaseFunction, so it can be registered where a class needs no
// configuring.
void Protocol::ConfigureDatabase(const ConnectionAttributes&) {}

void Protocol::RegisterExtDestructor(const TString& classAttr, ExtDestructor destructor) {
    ExtDestructors()[classAttr] = destructor;
}

void Protocol::RunExtDestructors() {
    // The registry is emptied by the swap before anything runs. A second call therefore does not
    // repeat a destructor, and one that registers another does not alter the map being walked.
    Registry<ExtDestructor> destructors;
    destructors.swap(ExtDestructors());
    for (const auto& [cls, destructor] : destructors) {
        if (!destructor)
            continue;
        // A failing destructor is logged and the loop goes on, so the remaining ones still run.
        try {
            destructor();
        } catch (const VeltaraException& e) {
            LogMessage(3, u"Protocol::RunExtDestructors " + cls + u" : " + e.CollateMessagesForLog());
        } catch (...) {
            LogMessage(3, u"Protocol::RunExtDestructors " + cls + u" : unknown exception");
        }
    }
}

bool Protocol::CanRunOtherBitnessDrivers() {
    const char* seam = std::getenv("ZYN_TEST_OTHER_BITNESS_ODBCINST");
    // A variable that is set but empty counts as not set.
    return seam && *seam;
}

bool Protocol::IsSecretKey(const TString& key) {
    // Trimming matters because a key cut from "a=1; PWD=x" arrives with a leading blank.
    const TString k = key.trimmed().toUpper();
    if (k.empty())
        return false;
    // These short words must match the whole key, since as fragments they would hit unrelated
    // names: PIN is part of PING.
    static const char16_t* const kExact[] = {u"PWD", u"PASS", u"PASSWD", u"KEY", u"PIN"};
    for (const char16_t* e : kExact)
        if (k == e)
            return true;
    // These count anywhere in the key, so AuthToken is secret through TOKEN.
    static const char16_t* const kParts[] = {u"PASSWORD", u"PWD",        u"SECRET",
                                             u"TOKEN",    u"CREDENTIAL", u"PASSPHRASE"};
    for (const char16_t* p : kParts)
        if (k.contains(p))
            return true;
    if (k.endsWith(u"KEY") || k.endsWith(u"_KEY"))
        return true;
    std::lock_guard lock(SecretKeysMutex());
    return ExtraSecretKeys().count(k) != 0;
}

void Protocol::RegisterSecretKey(const TString& key) {
    std::lock_guard lock(SecretKeysMutex());
    // Stored in the trimmed upper-case form that IsSecretKey looks up; any other form would never
    // match. Registering a key twice has no further effect.
    ExtraSecretKeys().insert(key.trimmed().toUpper());
}

TString Protocol::SanitizeConnectString(const TString& text) {
    const std::u16string& s = text.str();
    TString out;
    out.reserve(s.size());
    std::size_t i = 0;
    while (i < s.size()) {
        const std::size_t eq = s.find(u'=', i);
        const std::size_t semi = s.find(u';', i);
        // No '=' comes before the next ';', so this piece has no value. In "abc;x=1" the ';' at 3
        // precedes the '=' at 5, and "abc;" is copied through.
        if (eq == std::u16string::npos || (semi != std::u16string::npos && semi < eq)) {
            // A piece without a value: kept as it is.
            const std::size_t end = semi == std::u16string::npos ? s.size() : semi + 1;
            out += TString(s.substr(i, end - i));
            i = end;
            continue;
        }
        const TString key(s.substr(i, eq - i));
        out += key;
        out += u'=';
        std::size_t j = eq + 1;
        const std::size_t valueStart = j;
        // Blanks are skipped so that ReadValue sees an opening brace or quote; valueStart stays
        // before them, so a value copied unchanged keeps its spacing.
        while (j < s.size() && s[j] == u' ')
            ++j;
        // Parsing the value, rather than cutting at the next ';', keeps a quoted secret whole:
        // PWD={a;b} becomes PWD=******** with no "b}" left behind.
        const TString content = ReadValue(s, j);
        if (IsSecretKey(key)) {
            out += kMask;
        } else if (content.contains(u"=")) {
            // A nested connect string (extras): its own secrets are masked too.
            const TString inner = SanitizeConnectString(content);
            // An unchanged value is copied from the source with its own quoting. A changed one has
            // lost its quotes in ReadValue and gets braces instead: "a=1;PWD=x" in quotes becomes
            // {a=1;PWD=********}.
            out += inner == content ? TString(s.substr(valueStart, j - valueStart)) : u"{" + inner + u"}";
        } else {
            out += TString(s.substr(valueStart, j - valueStart));
        }
        if (j < s.size() && s[j] == u';') {
            out += u';';
            ++j;
        }
        i = j;
    }
    return out;
}

ConnectionAttributes Protocol::GetConnectionPropertiesWithoutPassword(const ConnectionAttributes& attrs) {
    // Secret keys are dropped, not masked. A value holding '=' may be a connect string itself, so
    // secrets nested in it are masked.
    ConnectionAttributes out;
    for (const auto& [k, v] : attrs)
        if (!IsSecretKey(k))
            out.emplace(k, v.contains(u"=") ? SanitizeConnectString(v) : v);
    return out;
}

void Protocol::RestrictConnectionInfo(ConnectionAttributes& attrs, const std::vector<TString>& keys) {
    // The iterator moves on through the result of erase, because erasing invalidates the one it
    // was given. An empty key list empties the map.
    for (auto it = attrs.begin(); it != attrs.end();) {
        bool keep = false;
        for (const TString& k : keys)
            keep = keep || it->first == k;
        it = keep ? std::next(it) : attrs.erase(it);
    }
}

TString Protocol::FormatKeyValuePair(const TString& key, const TString& value) {
    // The emptiness test must come first, as the edge characters of an empty value do not exist;
    // such a value is written as key= without quotes.
    bool quote = !value.empty() && (TString::isSpace(value[0]) || TString::isSpace(value[value.size() - 1]));
    for (char16_t c : value.str())
        quote = quote || c == u';' || c == u'"' || c == u'\'' || c == u'=';
    if (!quote)
        return key + u"=" + value;
    // Inner double quotes are doubled, so a"b is written as "a""b".
    return key + u"=\"" + value.replaced(u"\"", u"\"\"") + u"\"";
}

TupleSourceRef Protocol::MakeEnumerateTablesTupleSource(const std::vector<QualifiedName>& names) {
    MetadataRecordList columns;
    for (const char16_t* column : {u"TABLE_CAT", u"TABLE_SCHEM", u"TABLE_NAME"})
        columns.emplace_back(MetadataRecord::MC_COLUMN, column, 130, DT_STRING);
    std::vector<TupleRef> rows;
    rows.reserve(names.size());
    for (const QualifiedName& name : names) {
        auto row = MakeRefCnt<Tuple>(3);
        const int count = name.GetCount();
        for (int i = 0; i < 3; ++i) {
            // Aligns the name to the right, so the table is in the last column. With two parts the
            // indexes are -1, 0 and 1, giving a null catalogue; with four they are 1, 2 and 3, and
            // the first part is left out.
            const int part = count - 3 + i;
            row->SetDataValue(static_cast<std::size_t>(i),
                              part >= 0 ? DataValue::MakeString(name.GetPart(part))
                                        : DataValue::MakeSpecial(DataValue::SV_NULL, DT_STRING));
        }
        rows.push_back(std::move(row));
    }
    return MakeRefCnt<BufferedTupleSource>(std::move(columns), std::move(rows));
}

void Protocol::ResetForTests() {
    // External destructors are forgotten here without being run.
    Protocols().clear();
    Databases().clear();
    ExtDestructors().clear();
}

// The default for a protocol without queries; a derived protocol that runs them must override it.
TupleSourceRef Protocol::RunQueryImpl(const Query&, const MetadataRecordList&) {
    throw DataSourceException(u"This protocol runs no queries",
                              DataSourceExceptionType::UnsupportedOperation);
}
