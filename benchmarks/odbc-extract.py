#!/usr/bin/python3
"""The same extract as odbc_extract_benchmark, in Python: the query read through pyodbc in batches
and inserted into a table of a new SQLite file with executemany, one transaction per batch.

Usage: ZYN_BENCH_ODBC_CONNECT=... odbc-extract.py QUERY SQLITE_FILE
"""
import decimal
import os
import sqlite3
import sys
import time

import pyodbc

BATCH = 10000


def main():
    if len(sys.argv) != 3 or not os.environ.get("ZYN_BENCH_ODBC_CONNECT"):
        sys.exit("usage: ZYN_BENCH_ODBC_CONNECT=... odbc-extract.py QUERY SQLITE_FILE")
    query, target = sys.argv[1], sys.argv[2]
    start = time.monotonic()
    # numerics go in as reals, as the layer stores them
    sqlite3.register_adapter(decimal.Decimal, float)
    source = pyodbc.connect(os.environ["ZYN_BENCH_ODBC_CONNECT"], autocommit=True)
    cursor = source.cursor()
    cursor.execute(query)
    names = [d[0] for d in cursor.description]
    engine = sqlite3.connect(target)
    engine.execute("CREATE TABLE extract (%s)" % ", ".join('"%s"' % n.replace('"', '""') for n in names))
    insert = "INSERT INTO extract VALUES (%s)" % ", ".join("?" * len(names))
    rows = 0
    while True:
        batch = cursor.fetchmany(BATCH)
        if not batch:
            break
        engine.executemany(insert, batch)
        engine.commit()
        rows += len(batch)
    engine.close()
    source.close()
    print("rows=%d seconds=%.3f" % (rows, time.monotonic() - start))


if __name__ == "__main__":
    main()
