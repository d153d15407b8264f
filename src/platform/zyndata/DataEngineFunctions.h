#pragma once
// The user functions every data-engine connection gets, beyond SQLite's own:
//   REGEXP_MATCH(s, p)          1 when the ICU regular expression p matches somewhere in s, else 0
//   REGEXP_EXTRACT(s, p)        the first match's group 1 (the whole match when p has no group)
//   REGEXP_EXTRACT_NTH(s, p, n) group n of the first match (0: the whole match)
//   REGEXP_REPLACE(s, p, r)     every match replaced by r ($1 names a group)
//   FLOOR(x), CEILING(x)        integers, also for reals (a real result only beyond 64 bits)
//   DATEPART(part, d)           year, quarter, month, dayofyear, day, weekday (1 = Sunday), week
//                               (weeks start on Sunday, January 1st is in week 1), hour, minute, second
//   DATETRUNC(part, d)          d cut to the start of the part, as 'YYYY-MM-DD HH:MM:SS'
//   DATENAME(part, d)           the English month or weekday name, or the DATEPART number as text
// A NULL argument, a date text that does not read, an unknown part or no match gives NULL; a
// pattern that does not compile is an error of the statement.

struct sqlite3;

void RegisterDataEngineFunctions(sqlite3* db);
