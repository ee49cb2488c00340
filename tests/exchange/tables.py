#!/usr/bin/python3
"""The tables of `enervane-cli calc --format csv|xlsx` and `enervane-cli summary`, read back by
other programs and held against the numbers of `enervane-cli calc`'s JSON.

- CSV through Python's csv module: the header, a record per method and flow point, the JSON's
  doubles exactly (the same shortest texts), empty amounts for a method that cannot be
  calculated.
- .xlsx through openpyxl: number cells (not text) with number formats (money with the currency
  symbol, hours with separators), the JSON's numbers to the 16 significant digits the workbook
  holds, "Immediate" and "Never" as texts, every method of the run on a sheet of its own.
- .xlsx through LibreOffice (when it can open workbooks), converted to CSV.
- `summary` over many generated projects on two threads: the rows in the order named, each
  agreeing with `calc` on that project alone (a sample of them is calculated), the projects
  that cannot be calculated told and left out, the totals the sums of the rows.

Usage: tables.py ENERVANE_CLI [--projects N] [--sample K] [--seed S]
"""

import argparse
import csv
import io
import json
import math
import os
import random
import shutil
import subprocess
import sys
import tempfile

import openpyxl

FAN = ["Vfd", "Damper", "Vane", "Custom1", "Custom2"]
PUMP = ["Vfd", "Valve", "Custom1", "Custom2"]
CAPTIONS = {"Vfd": "Variable Frequency Drive", "Damper": "Outlet Damper Control",
            "Vane": "Inlet Vane Control", "Valve": "Throttling Valve Control"}
HEADER = ["method", "flow_percent", "time_percent", "hours", "shaft_hp", "cost_per_hour",
          "annual_cost"]
SUMMARY = ["file", "project", "application", "motor_hp", "annual_cost_no_control",
           "annual_cost_vfd", "annual_cost_damper", "annual_cost_vane", "annual_cost_valve",
           "annual_cost_custom1", "annual_cost_custom2", "drive_cost", "savings_no_control",
           "savings_throttling", "payback_no_control", "payback_throttling",
           "kwh_saved_no_control", "kwh_saved_throttling", "co2_saved_kg_no_control",
           "co2_saved_kg_throttling", "npv_no_control", "npv_throttling"]

FAILURES = []


def check(condition, message):
    if not condition:
        FAILURES.append(message)
        if len(FAILURES) <= 30:
            print("FAIL: " + message, file=sys.stderr)


def close(actual, expected, what, digits=15):
    """Equal to `digits` significant digits (the workbook keeps 16)."""
    ok = isinstance(actual, (int, float)) and not isinstance(actual, bool) and \
        abs(actual - expected) <= 10 ** -digits * max(1.0, abs(expected)) * 10
    check(ok, "%s: %r instead of %r" % (what, actual, expected))


def project_bytes(rng, index, duty=None, application=None, name=None):
    app = application or rng.choice(["FAN", "PUMP"])
    if duty is None:
        shares = sorted(rng.sample(range(1, 100), 9))
        duty = [b - a for a, b in zip([0] + shares, shares + [100])]
        if rng.random() < 0.1:
            duty = [0] * 10
            duty[rng.randrange(10)] = 100
    values = [str(rng.randint(1, 24)), str(rng.randint(1, 7)), str(rng.randint(1, 52)),
              "%.2f" % (rng.randint(1, 10000) / 100), "%.1f" % (rng.randint(2, 50000) / 10),
              "%.1f" % (rng.randint(500, 1000) / 10), "97.0",
              "%.1f" % rng.choice([0, rng.randint(0, 1000) / 10]),
              "%d" % rng.choice([0, rng.randint(0, 200000)])] + \
        [str(d) for d in duty] + [str(rng.randint(0, 1))]
    lines = ["[FILE INFO]", "", "FILE TYPE  : QVN ENERGY FILE 1.005.10", "DATE       : 1/2/26",
             "STATIC HEAD: %s" % rng.choice(["0", "0", "30", "12.5"]),
             "SERVICE LIFE: %d" % rng.randint(1, 40),
             "ESCALATION: %s" % rng.choice(["2.5", "0", "-3"]),
             "DISCOUNT RATE: %s" % rng.choice(["5", "0", "12.25"]),
             "", "[APPLICATION]", "", app, "", "[INCENTIVE]", "", "[DATA ENERGY SAVER]", ""]
    for i, value in enumerate(values, 1):
        lines.append("P%03d=A1-%02d=%s" % (i, i, (value + ";").ljust(15)))
    lines += ["", "[INFO]", "Customer %d" % index] + [""] * 8 + \
        [name if name is not None else "Project %d" % index]
    return ("\r\n".join(lines) + "\r\n").encode("cp1252")


def run(cli, args, env, expect=(0, 4)):
    done = subprocess.run([cli] + args, env=env, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                          timeout=600)
    check(done.returncode in expect, "%s exited %d: %s" % (" ".join(args[:3]), done.returncode,
                                                          done.stderr.decode()[-500:]))
    return done


def methods_of(result):
    return FAN if result["application"] == "FAN" else PUMP


def caption(key, setup):
    """The method's name on the pages (and in the Summary sheet)."""
    return setup.get(key, CAPTIONS.get(key))


def sheet_name(key, setup):
    """The name of the method's sheet: a name a sheet may have."""
    return setup.get("sheet " + key, caption(key, setup))


def check_csv(text, result, where):
    rows = list(csv.reader(io.StringIO(text)))
    check(rows[0] == HEADER, "%s: header %r" % (where, rows[0]))
    expected = []
    for key in methods_of(result):
        method = result["methods"][key]
        for k in range(10):
            expected.append((key, k, method))
    check(len(rows) == 1 + len(expected), "%s: %d records" % (where, len(rows)))
    for row, (key, k, method) in zip(rows[1:], expected):
        check(row[0] == key and int(row[1]) == 100 - 10 * k, "%s: record %r" % (where, row[:2]))
        check(int(row[2]) == result["DutyPercent"][k], "%s %s %d: time" % (where, key, k))
        check(float(row[3]) == result["Hours"][k], "%s %s %d: hours" % (where, key, k))
        for column, name in ((4, "HP"), (5, "CostPerHour"), (6, "AnnualCost")):
            if method["available"]:
                check(float(row[column]) == method[name][k],
                      "%s %s %d %s: %s against %r" % (where, key, k, name, row[column],
                                                     method[name][k]))
            else:
                check(row[column] == "", "%s %s %d %s: not empty" % (where, key, k, name))


def cell_rows(sheet):
    return [[c for c in row] for row in sheet.iter_rows()]


def find_row(sheet, label, table=None):
    """The row with that label, in the table under the heading `table` when one is named."""
    inside = table is None
    for row in sheet.iter_rows():
        if table is not None and row[0].value == table:
            inside = True
            continue
        if inside and table is not None and row[0].value is None:
            return None
        if inside and row[0].value == label:
            return row
    return None


def check_number(cell, value, what, formats=None):
    check(cell.data_type == "n", "%s: a %s cell, not a number" % (what, cell.data_type))
    close(cell.value, value, what)
    if formats:
        check(any(f in cell.number_format for f in formats),
              "%s: number format %r" % (what, cell.number_format))


def check_xlsx(path, result, setup, where):
    book = openpyxl.load_workbook(path)
    keys = methods_of(result)
    names = ["Summary"] + [sheet_name(key, setup) for key in keys]
    check(book.sheetnames == names, "%s: sheets %r, not %r" % (where, book.sheetnames, names))
    for key in keys:
        sheet = book[sheet_name(key, setup)]
        method = result["methods"][key]
        rows = cell_rows(sheet)
        check([c.value for c in rows[1]] == ["Flow %", "Time %", "Hours per Year", "Shaft HP",
                                             "Cost per Hour", "Annual Cost"],
              "%s %s: headings" % (where, key))
        for k in range(10):
            row = rows[2 + k]
            what = "%s %s %d%%" % (where, key, 100 - 10 * k)
            check_number(row[0], 100 - 10 * k, what + " flow")
            check_number(row[1], result["DutyPercent"][k], what + " time")
            check_number(row[2], result["Hours"][k], what + " hours", ["#,##0.00"])
            if method["available"]:
                check_number(row[3], method["HP"][k], what + " HP", ["0.00"])
                check_number(row[4], method["CostPerHour"][k], what + " cost per hour", ["$"])
                check_number(row[5], method["AnnualCost"][k], what + " annual cost", ["$"])
            else:
                check(row[3].value == "Unavailable", what + ": not unavailable")
        total = rows[12]
        check(total[0].value == "Total", "%s %s: no totals" % (where, key))
        check_number(total[2], result["TotalHours"], where + " total hours", ["#,##0"])
        if method["available"]:
            check_number(total[5], method["TotalCost"], where + " total cost", ["$"])

    summary = book["Summary"]
    page = result["page"]
    no_control = find_row(summary, "No Speed Control", "Annual Energy Cost")
    if result["AcrossLineAvailable"]:
        check_number(no_control[1], result["AcrossLineTotalCost"], where + " no control", ["$"])
    drive = result["methods"]["Vfd"]
    rows = [("No Speed Control", result["AcrossLineTotalCost"], result["AcrossLineAvailable"],
             "PAYBACKVALUE1")]
    for key in keys[1:]:
        method = result["methods"][key]
        row = {"Damper": 2, "Valve": 2, "Vane": 3, "Custom1": 4, "Custom2": 5}[key]
        rows.append((caption(key, setup), method["TotalCost"], method["available"],
                     "PAYBACKVALUE%d" % row))
    for label, total, available, control in rows:
        shown = page[control]["text"]
        row = find_row(summary, label, "Annual Energy Cost")
        if shown == "":
            check(row is None, "%s: %s is switched off but listed" % (where, label))
            continue
        check(row is not None, "%s: no row %s" % (where, label))
        if row is None:
            continue
        if not (available and drive["available"]):
            check(row[3].value == "Unavailable", "%s %s: payback %r" % (where, label, row[3].value))
            continue
        check_number(row[2], total - drive["TotalCost"], "%s %s savings" % (where, label), ["$"])
        if shown in ("Immediate", "Never"):
            check(row[3].value == shown and row[3].data_type == "s",
                  "%s %s: payback %r, not %r" % (where, label, row[3].value, shown))
        else:
            check(row[3].data_type == "n" and "%8.3f Years" % row[3].value == shown,
                  "%s %s: payback %r against %r" % (where, label, row[3].value, shown))
            check("Years" in row[3].number_format, "%s: payback format" % where)

    lifetime = result["lifetime"]
    inputs = find_row(summary, "Discount rate")
    check_number(inputs[1], lifetime["DiscountRatePercent"], where + " discount rate")
    for key, figures in lifetime["methods"].items():
        label = "No Speed Control" if key == "AcrossLine" else caption(key, setup)
        row = find_row(summary, label, "Lifetime and Emissions")
        for column, name in ((1, "AnnualKWh"), (2, "KWhSaved"), (3, "CO2SavedKg"),
                             (4, "NetLifetimeSavings"), (5, "NPV"), (6, "IRRPercent"),
                             (7, "DiscountedPaybackYears")):
            value = figures[name]
            if value is None:
                check(row[column].value in (None, "Unavailable"),
                      "%s %s %s: %r for none" % (where, key, name, row[column].value))
            else:
                check_number(row[column], value, "%s lifetime %s %s" % (where, key, name))
    return book


def soffice_csv(path, folder):
    """The sheets of a workbook as CSV files, by LibreOffice; None when it cannot."""
    soffice = shutil.which("soffice")
    if not soffice:
        return None
    env = dict(os.environ, HOME=folder)
    done = subprocess.run(
        [soffice, "--headless", "--convert-to",
         "csv:Text - txt - csv (StarCalc):44,34,76,1,,0,false,true,false,false,false,-1",
         "--outdir", folder, path], env=env, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
        timeout=300)
    base = os.path.splitext(os.path.basename(path))[0]
    sheets = {}
    for name in os.listdir(folder):
        if name.startswith(base + "-") and name.endswith(".csv"):
            with open(os.path.join(folder, name), encoding="utf-8") as f:
                sheets[name[len(base) + 1:-4]] = list(csv.reader(f))
    if done.returncode != 0 or not sheets:
        return None
    return sheets


def write_setup(config, custom):
    folder = os.path.join(config, "QVN", "NVX")
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, "SETUP.ini"), "w") as f:
        f.write("[EFF]\n")
        if custom:
            f.write("CUSTOM1=1\nCUSTOM2=1\nCUSTOM1TITLE=\"Eddy/Current: \\\"A\\\"\"\n"
                    "CUSTOM2TITLE=Summary\n")
            f.write("DE50=0\n")  # the damper cannot be calculated
        f.write("VFDE100=0.97\n")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("cli")
    parser.add_argument("--projects", type=int, default=2000)
    parser.add_argument("--sample", type=int, default=50)
    parser.add_argument("--seed", type=int, default=26)
    args = parser.parse_args()
    rng = random.Random(args.seed)
    work = tempfile.mkdtemp(prefix="enervane-tables-")
    try:
        # One project through calc's three formats, with the default setup and with user
        # curves of awkward names and a method that cannot be calculated.
        for custom in (False, True):
            config = os.path.join(work, "config-%d" % custom)
            write_setup(config, custom)
            env = dict(os.environ, XDG_CONFIG_HOME=config, LC_ALL="C.UTF-8",
                       QT_QPA_PLATFORM="offscreen")
            setup = {"Custom1": "Custom Control 1", "Custom2": "Custom Control 2"}
            if custom:
                setup = {"Custom1": "Eddy/Current: \"A\"", "Custom2": "Summary",
                         "sheet Custom1": "Eddy_Current_ \"A\"", "sheet Custom2": "Summary (2)"}
            for n in range(6):
                where = "project %d%s" % (n, " (custom setup)" if custom else "")
                path = os.path.join(work, "calc-%d-%d.KSF" % (custom, n))
                with open(path, "wb") as f:
                    f.write(project_bytes(rng, n, application=["FAN", "PUMP"][n % 2]))
                result = json.loads(run(args.cli, ["calc", path], env).stdout)
                check_csv(run(args.cli, ["calc", "--format", "csv", path], env).stdout.decode(),
                          result, where + " csv")
                workbook = os.path.join(work, "calc-%d-%d.xlsx" % (custom, n))
                done = run(args.cli, ["calc", "--format", "xlsx", "--output", workbook, path], env)
                check(done.stdout.decode().strip() == workbook, where + ": path not printed")
                check_xlsx(workbook, result, setup, where)
                if n == 0 and not custom:
                    sheets = soffice_csv(workbook, os.path.join(work, "soffice"))
                    if sheets is None:
                        print("LibreOffice cannot open workbooks here: its check is left out")
                    else:
                        for key in methods_of(result):
                            rows = sheets.get(sheet_name(key, setup))
                            method = result["methods"][key]
                            check(rows is not None, "LibreOffice: no sheet %s" % key)
                            for k in range(10):
                                if rows and method["available"]:
                                    close(float(rows[2 + k][5]), method["AnnualCost"][k],
                                          "LibreOffice %s %d" % (key, k), digits=14)
                                    close(float(rows[2 + k][2]), result["Hours"][k],
                                          "LibreOffice hours %d" % k, digits=14)

        # summary: many projects, some of which cannot be calculated.
        config = os.path.join(work, "config-summary")
        write_setup(config, False)
        env = dict(os.environ, XDG_CONFIG_HOME=config, LC_ALL="C.UTF-8")
        folder = os.path.join(work, "portfolio")
        os.makedirs(folder)
        files = []
        broken = {}
        for n in range(args.projects):
            path = os.path.join(folder, "p%05d.KSF" % n)
            data = project_bytes(rng, n, name=["=HYPERLINK(\"x\")", "Plant, \"North\""][n % 2]
                                 if n % 97 == 5 else None)
            if n == args.projects // 3:
                data = project_bytes(rng, n, duty=[50, 45, 0, 0, 0, 0, 0, 0, 0, 0])
                broken[path] = "Percentages entered currently equal: 95%"
            elif n == args.projects // 2:
                data = data.replace(b"\r\nFAN\r\n", b"\r\nCOOLING TOWER\r\n").replace(
                    b"\r\nPUMP\r\n", b"\r\nCOOLING TOWER\r\n")
                broken[path] = "cooling tower"
            with open(path, "wb") as f:
                f.write(data)
            files.append(path)
        missing = os.path.join(folder, "missing.KSF")
        files.insert(len(files) // 4, missing)
        broken[missing] = "No such file or directory"
        table = os.path.join(work, "summary.csv")
        done = run(args.cli, ["summary", "--jobs", "2", "--output", table] + files, env,
                   expect=(1,))
        err = done.stderr.decode()
        for path, reason in broken.items():
            told = [line for line in err.splitlines() if path in line]
            check(told and reason in told[-1], "summary: %s not told (%r)" % (path, told))
        with open(table, newline="", encoding="utf-8") as f:
            rows = list(csv.reader(f))
        check(rows[0] == SUMMARY, "summary header %r" % rows[0])
        expected_files = [path for path in files if path not in broken]
        check([row[0] for row in rows[1:-1]] == expected_files, "summary: rows out of order")
        by_file = {row[0]: row for row in rows[1:-1]}
        for name in ("'=HYPERLINK(\"x\")", "Plant, \"North\""):
            check(any(row[1] == name for row in rows[1:-1]), "summary: project name %r" % name)

        workbook = os.path.join(work, "summary.xlsx")
        run(args.cli, ["summary", "--output", workbook] + expected_files[:300], env)
        sheet = openpyxl.load_workbook(workbook)["Summary"]
        xlsx_rows = {row[0].value: row for row in sheet.iter_rows(min_row=2)}

        for path in rng.sample(expected_files, min(args.sample, len(expected_files))):
            result = json.loads(run(args.cli, ["calc", path], env).stdout)
            row = dict(zip(SUMMARY, by_file[path]))
            where = "summary " + os.path.basename(path)
            keys = methods_of(result)
            throttling = keys[1]
            drive = result["methods"]["Vfd"]
            check(row["application"] == result["application"], where + ": application")
            check(float(row["motor_hp"]) == result["inputs"]["MotorHP"], where + ": HP")
            check(float(row["drive_cost"]) == result["inputs"]["DriveCost"], where + ": cost")
            expected = {"annual_cost_no_control": result["AcrossLineTotalCost"]
                        if result["AcrossLineAvailable"] else None}
            for key in ["Vfd", "Damper", "Vane", "Valve", "Custom1", "Custom2"]:
                method = result["methods"].get(key)
                expected["annual_cost_" + key.lower()] = \
                    method["TotalCost"] if method and method["available"] else None
            against = {"no_control": (result["AcrossLineTotalCost"],
                                      result["AcrossLineAvailable"], "AcrossLine", 1),
                       "throttling": (result["methods"][throttling]["TotalCost"],
                                      result["methods"][throttling]["available"], throttling, 2)}
            for suffix, (total, available, key, page_row) in against.items():
                ok = available and drive["available"]
                expected["savings_" + suffix] = total - drive["TotalCost"] if ok else None
                figures = result["lifetime"]["methods"][key]
                expected["kwh_saved_" + suffix] = figures["KWhSaved"]
                expected["co2_saved_kg_" + suffix] = figures["CO2SavedKg"]
                expected["npv_" + suffix] = figures["NPV"]
                shown = result["page"]["PAYBACKVALUE%d" % page_row]["text"]
                value = row["payback_" + suffix]
                if shown in ("Immediate", "Never"):
                    check(value == shown, "%s: payback %s %r against %r" % (where, suffix,
                                                                           value, shown))
                elif shown == "Unavailable":
                    check(value == "", where + ": unavailable payback not empty")
                else:
                    check("%8.3f Years" % float(value) == shown,
                          "%s: payback %s %s against %r" % (where, suffix, value, shown))
            for name, value in expected.items():
                text = row[name]
                if value is None:
                    check(text == "", "%s: %s %r, not empty" % (where, name, text))
                else:
                    check(text != "" and float(text) == value,
                          "%s: %s %r against %r" % (where, name, text, value))
                cells = xlsx_rows.get(path)
                if cells is not None and value is not None:
                    cell = cells[SUMMARY.index(name)]
                    check_number(cell, value, "%s xlsx %s" % (where, name))

        totals = rows[-1]
        check(totals[0] == "Total", "summary: no totals row")
        for index, name in enumerate(SUMMARY):
            if name in ("file", "project", "application") or name.startswith("payback"):
                continue
            values = [float(row[index]) for row in rows[1:-1] if row[index] != ""]
            if values:
                total = 0.0
                for value in values:
                    total += value
                check(float(totals[index]) == total, "summary total %s: %s against %r" % (
                    name, totals[index], total))
    finally:
        shutil.rmtree(work, ignore_errors=True)

    if FAILURES:
        print("%d failures" % len(FAILURES))
        return 1
    print("tables agree with calc")
    return 0


if __name__ == "__main__":
    sys.exit(main())
