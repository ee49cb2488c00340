#!/usr/bin/python3
"""A table the window exported, read back by other programs (Python's csv module, openpyxl) and
held against the numbers of `enervane-cli calc`'s JSON of the same project, with the checks of
the command line's own tables (tests/exchange/tables.py).

Usage: window_table.py CALC.json TABLE.csv|TABLE.xlsx
"""

import json
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "exchange"))
import tables  # noqa: E402


def main():
    with open(sys.argv[1], encoding="utf-8") as f:
        result = json.load(f)
    table = sys.argv[2]
    if table.lower().endswith(".csv"):
        with open(table, encoding="utf-8", newline="") as f:
            tables.check_csv(f.read(), result, table)
    else:
        # The default setup's names of the user curves.
        setup = {"Custom1": "Custom Control 1", "Custom2": "Custom Control 2"}
        tables.check_xlsx(table, result, setup, table)
    if tables.FAILURES:
        print("%d failures" % len(tables.FAILURES))
        return 1
    print("the table agrees with calc")
    return 0


if __name__ == "__main__":
    sys.exit(main())
