// ICU pattern pieces in PostgreSQL template form: fields by exact token, literal text quoted so that
// PostgreSQL copies it.
#include "connectors/postgresql/PostgreSQLDateFormat.h"

#include <gtest/gtest.h>

namespace {

// One run of a pattern letter and the template text it must give. The length of the run counts as
// much as the letter: M gives MM, MMM gives Mon, and MMMMM has no counterpart.
struct FieldCase {
    const char16_t* token;
    const char16_t* pattern; // null: no PostgreSQL counterpart
};

TEST(PostgreSQLDateFormat, FieldsMapByExactToken) {
    const FieldCase cases[] = {
        {u"yyyy",   u"YYYY"  },
        {u"y",      u"YYYY"  },
        {u"yy",     u"YY"    },
        {u"Y",      u"IYYY"  },
        {u"G",      u"AD"    },
        {u"M",      u"MM"    },
        {u"LL",     u"MM"    },
        {u"MMM",    u"Mon"   },
        {u"LLLL",   u"Month" },
        {u"w",      u"WW"    },
        {u"ww",     u"IW"    },
        {u"W",      u"W"     },
        {u"d",      u"FMDD"  },
        {u"dd",     u"DD"    },
        {u"D",      u"FMDDD" },
        {u"g",      u"J"     },
        {u"EEE",    u"Dy"    },
        {u"ccccc",  u"Dy"    },
        {u"EEEE",   u"FMDay" },
        {u"e",      u"D"     },
        {u"cc",     u"D"     },
        {u"a",      u"AM"    },
        {u"h",      u"FMHH12"},
        {u"hh",     u"HH12"  },
        {u"H",      u"FMHH24"},
        {u"HH",     u"HH24"  },
        {u"m",      u"FMMI"  },
        {u"mm",     u"MI"    },
        {u"s",      u"FMSS"  },
        {u"ss",     u"SS"    },
        {u"SSS",    u"MS"    },
        {u"zzzz",   u"TZ"    },
        {u"VVVV",   u"TZ"    },
 // Quarters, offsets and runs of other lengths cannot be written.
        {u"Q",      nullptr  },
        {u"qqqq",   nullptr  },
        {u"Z",      nullptr  },
        {u"ZZZZZ",  nullptr  },
        {u"MMMMM",  nullptr  },
        {u"S",      nullptr  },
        {u"SSSS",   nullptr  },
        {u"k",      nullptr  },
        {u"K",      nullptr  },
        {u"u",      nullptr  },
        {u"yyy",    nullptr  },
        {u"hhh",    nullptr  },
        {u"EEEEEE", nullptr  },
        {u"x",      nullptr  },
        {u"",       nullptr  },
    };
    for (const FieldCase& c : cases) {
        SCOPED_TRACE(TString(c.token).toStdString());
        // The output starts with a marker so that both outcomes show. A mapped token is added
        // behind it, as dd turns "<" into "<DD"; a refused token returns false and leaves "<" as
        // it was. Overwritten or half-written output would fail the comparison.
        TString out = u"<";
        EXPECT_EQ(PostgreSQLDateFormat::AppendField(out, c.token), c.pattern != nullptr);
        EXPECT_EQ(out, c.pattern ? TString(u"<") + c.pattern : TString(u"<"));
    }
    // The cases list 48 tokens, fewer than the 53 elements of the table, so some elements are
    // covered by this count alone. Adding or removing an element means changing the number here.
    EXPECT_EQ(PostgreSQLDateFormat::GetElements().size(), 53u);
}

struct LiteralCase {
    const char16_t* text;
    const char16_t* written;
};

// Text before the first opening character is copied bare, and from there the quotes stay open to
// the end of the text. In " at " the leading space stays outside and the trailing one inside; in
// "12h" the digits stay outside. A double quote opens the quotes itself and gets a backslash, so a
// lone one becomes four characters.
TEST(PostgreSQLDateFormat, LiteralTextIsQuotedFromItsFirstLetter) {
    const LiteralCase cases[] = {
        {u"",        u""               },
        {u"-",       u"-"              },
        {u", ",      u", "             },
        {u"T",       u"\"T\""          },
        {u" at ",    u" \"at \""       },
        {u"12h",     u"12\"h\""        },
        {u"a\"b",    u"\"a\\\"b\""     },
        {u"\"",      u"\"\\\"\""       },
        {u": \"x\"", u": \"\\\"x\\\"\""},
 // The letter class is wider than the ASCII letters: '[' to '_' and U+0080 to U+00BF open the quotes,
  // '`', U+00C0 and above do not.
        {u"_",       u"\"_\""          },
        {u"[",       u"\"[\""          },
        {u"`",       u"`"              },
        {u"\u00b0",  u"\"\u00b0\""     },
        {u"\u00e9",  u"\u00e9"         },
        {u"\u5e74",  u"\u5e74"         },
    };
    for (const LiteralCase& c : cases) {
        SCOPED_TRACE(TString(c.text).toStdString());
        TString out;
        PostgreSQLDateFormat::AppendLiteral(out, c.text);
        EXPECT_EQ(out, TString(c.written));
    }
}

} // namespace
