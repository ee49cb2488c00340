#!/usr/bin/python3
"""The duty cycles `enervane-cli duty` works out of logged data, against an independent binning
of the same logs worked out here with exact fractions.

Random logs from a fixed seed: comma, semicolon or tab delimited, a point or (where the
delimiter is not a comma) a comma as decimal mark, flow, speed or power values with and without
a rated value, values exactly halfway between two tenths, with or without a time column (ISO
8601 times with and without a zone, or seconds), gaps in the times, rows that are not numbers,
miss a column or have a bad time, and counts that tie in the largest remainder. The ten
percentages and the counts of skipped rows must agree exactly; logs without a duty cycle must be
refused.

Usage: duty_reference.py ENERVANE_CLI [--logs N] [--seed S]
"""

import argparse
import datetime
import os
import random
import re
import shutil
import subprocess
import sys
import tempfile
from fractions import Fraction

REASONS = ["not a number", "missing column", "bad time"]
FAILURES = []


def check(condition, message):
    if not condition:
        FAILURES.append(message)
        print("FAIL: " + message, file=sys.stderr)


# ---------------------------------------------------------------------------------------------
# The reference

def number(text, comma):
    """The exact value of a number text, or None."""
    text = text.strip(" \t")
    mark = "[.,]" if comma else "[.]"
    match = re.fullmatch(r"([+-]?)(\d+(?:%s\d*)?|%s\d+)(?:[eE]([+-]?\d+))?" % (mark, mark), text)
    if not match:
        return None
    digits = match.group(2).replace(",", ".")
    value = Fraction(digits)
    if match.group(3):
        value *= Fraction(10) ** int(match.group(3))
    return -value if match.group(1) == "-" else value


def micros(text, comma):
    """Microseconds of an ISO 8601 time or of seconds, or None."""
    text = text.strip(" \t")
    iso = re.fullmatch(r"(\d{4})-(\d\d)-(\d\d)(?:[T ](\d\d):(\d\d)(?::(\d\d)(?:[.,](\d+))?)?"
                       r"(Z|[+-]\d\d(?::?\d\d)?)?)?", text)
    if iso:
        try:
            year, month, day = int(iso.group(1)), int(iso.group(2)), int(iso.group(3))
            hour = int(iso.group(4) or 0)
            minute = int(iso.group(5) or 0)
            second = int(iso.group(6) or 0)
            moment = datetime.datetime(year, month, day, hour, minute, second)
        except ValueError:
            return None
        fraction = iso.group(7) or ""
        us = int((fraction + "000000")[:6])
        zone = iso.group(8)
        offset = 0
        if zone and zone != "Z":
            sign = -1 if zone[0] == "-" else 1
            zone = zone[1:].replace(":", "")
            offset = sign * (int(zone[:2]) * 3600 + int(zone[2:4] or 0) * 60)
        epoch = datetime.datetime(1970, 1, 1)
        seconds = (moment - epoch) // datetime.timedelta(seconds=1) - offset
        return seconds * 1000000 + us
    value = number(text, comma)
    if value is None:
        return None
    whole = abs(value) * 1000000
    return int(whole.numerator // whole.denominator) * (-1 if value < 0 else 1)


def fields(line, delimiter):
    """The fields of a row (the logs here quote only names of the header)."""
    if delimiter is None:
        return [line]
    out = []
    field = ""
    quoted = False
    for c in line:
        if c == '"':
            quoted = not quoted
        elif c == delimiter and not quoted:
            out.append(field)
            field = ""
        else:
            field += c
    out.append(field)
    return [f.strip(" \t") for f in out]


def delimiter_of(header):
    counts = {}
    quoted = False
    for c in header:
        if c == '"':
            quoted = not quoted
        elif not quoted and c in "\t;,":
            counts[c] = counts.get(c, 0) + 1
    if not counts:
        return None
    return max("\t;,", key=lambda c: (counts.get(c, 0), -"\t;,".index(c)))


def reference(text, column, kind, rated, time_column):
    """(percentages or None, skipped counts by reason, error word)."""
    lines = [line.rstrip("\r") for line in text.split("\n")]
    lines = [line for line in lines if line.strip(" \t")]
    header = lines[0]
    delimiter = delimiter_of(header)
    comma = delimiter != ","
    names = fields(header, delimiter)

    def index(wanted):
        for i, name in enumerate(names):
            if name.lower() == wanted.strip().lower():
                return i
        return int(wanted) - 1

    time_index = index(time_column) if time_column else None
    value_index = index(column) if column else None
    samples = []
    skipped = {reason: 0 for reason in REASONS}
    previous = None
    for line in lines[1:]:
        row = fields(line, delimiter)
        if value_index is None:
            for i in range(len(names)):
                if i != time_index and i < len(row) and number(row[i], comma) is not None:
                    value_index = i
                    break
        if value_index >= len(row) or (time_index is not None and time_index >= len(row)):
            skipped["missing column"] += 1
            continue
        value = number(row[value_index], comma)
        if value is None:
            skipped["not a number"] += 1
            continue
        moment = None
        if time_index is not None:
            moment = micros(row[time_index], comma)
            if moment is None or (previous is not None and moment <= previous):
                skipped["bad time"] += 1
                continue
            previous = moment
        samples.append((value, moment))
    if not samples:
        return None, skipped, "No valid row"
    if rated is None:
        rated = max(value for value, _ in samples)
        if rated <= 0:
            return None, skipped, "are off"
    power = 3 if kind == "power" else 1

    def point(value):
        if value <= 0:
            return None
        share = value / rated
        if share < Fraction(1, 20) ** power:
            return None
        tenths = max(j for j in range(1, 11) if share >= Fraction(2 * j - 1, 20) ** power)
        return 10 - tenths

    weights = [0] * 10
    if time_index is None:
        for value, _ in samples:
            p = point(value)
            if p is not None:
                weights[p] += 1
    else:
        intervals = sorted(b[1] - a[1] for a, b in zip(samples, samples[1:]))
        n = len(intervals)
        if n == 0:
            twice_median = 2
        elif n % 2:
            twice_median = 2 * intervals[n // 2]
        else:
            twice_median = intervals[n // 2 - 1] + intervals[n // 2]
        for i, (value, moment) in enumerate(samples):
            p = point(value)
            if p is None:
                continue
            if i + 1 < len(samples):
                interval = samples[i + 1][1] - moment
                weights[p] += twice_median if 2 * interval > 10 * twice_median else 2 * interval
            else:
                weights[p] += twice_median
    total = sum(weights)
    if total == 0:
        return None, skipped, "are off"
    shares = [Fraction(100 * w, total) for w in weights]
    percent = [s.numerator // s.denominator for s in shares]
    order = sorted(range(10), key=lambda k: (-(shares[k] - percent[k]), k))
    for k in order[:100 - sum(percent)]:
        percent[k] += 1
    return percent, skipped, None


# ---------------------------------------------------------------------------------------------
# Random logs

def decimal_text(value, mark, places):
    text = "%.*f" % (places, value)
    return text.replace(".", mark)


def make_log(rng, case):
    delimiter = rng.choice([",", ";", "\t"])
    mark = rng.choice([".", ","]) if delimiter != "," else "."
    kind = rng.choice(["flow", "speed", "power"])
    timed = rng.random() < 0.6
    time_kind = rng.choice(["iso", "iso-zone", "seconds"])
    rows = rng.choice([1, 2, 3, 7, 40, 400, 2500])
    rated = None
    rated_text = None
    if rng.random() < 0.5:
        rated = Fraction(rng.choice([100, 200, 1450, 8000, 75]))
        rated_text = str(rated)
    names = ["Zeit" if timed else "note", "Flow, m3/h", "Extra"]
    header = delimiter.join(['"%s"' % n if delimiter in n else n for n in names])
    lines = [header]
    moment = datetime.datetime(2026, 3, 1, 8, 0, 0)
    seconds = Fraction(rng.randint(0, 10 ** 6))
    top = float(rated) if rated is not None else rng.choice([100.0, 1200.0, 37.5])
    for r in range(rows):
        # exactly halfway between two tenths, now and then
        if rated is not None and rng.random() < 0.3:
            j = rng.randint(1, 10)
            share = Fraction(2 * j - 1, 20) ** (3 if kind == "power" else 1)
            value = share * rated
            text = decimal_text(float(value), mark, 6)
            if Fraction(text.replace(",", ".")) != value:
                text = decimal_text(float(top) / 2, mark, 2)
        elif rng.random() < 0.05:
            text = decimal_text(rng.uniform(0, 0.04) * top, mark, 3)  # off
        else:
            text = decimal_text(rng.uniform(0, 1.15) * top, mark, rng.choice([0, 1, 2, 3]))
        step = 60 + rng.randint(-2, 2)
        if rng.random() < 0.02:
            step = rng.choice([3600, 7200])  # a gap
        moment += datetime.timedelta(seconds=step)
        seconds += step + Fraction(rng.randint(0, 999), 1000)
        if time_kind == "seconds":
            time_text = decimal_text(float(seconds), mark, 3)
        elif time_kind == "iso-zone":
            time_text = moment.strftime("%Y-%m-%dT%H:%M:%S") + rng.choice(["Z", "+01:00",
                                                                              "-0530"])
        else:
            time_text = moment.strftime("%Y-%m-%d %H:%M:%S")
        first = time_text if timed else "x%d" % r
        bad = rng.random()
        if bad < 0.03:
            text = rng.choice(["abc", "", "1.2.3", "12a"])
        elif bad < 0.05:
            lines.append(delimiter.join([first, text]) if rng.random() < 0.5 else first)
            continue
        elif bad < 0.07 and timed:
            first = rng.choice(["2026-13-01T00:00:00", "yesterday", "2026-02-30 10:00:00"])
        lines.append(delimiter.join([first, text, "7"]))
    if rng.random() < 0.2:
        lines.insert(rng.randint(1, len(lines)), "")  # blank lines are no rows
    column = rng.choice([None, "Flow, m3/h", "flow, M3/H", "2"])
    time_column = rng.choice(["Zeit", "1"]) if timed else None
    text = "\r\n".join(lines) + rng.choice(["\r\n", "\n", ""])
    return text, column, kind, rated, rated_text, time_column


def tie_logs():
    """Counts that tie in the largest remainder: the higher flow gets the extra point."""
    yield "flow\n100\n50\n20\n", [34, 0, 0, 0, 0, 33, 0, 0, 33, 0]
    yield "flow\n100\n90\n80\n70\n60\n50\n", [17, 17, 17, 17, 16, 16, 0, 0, 0, 0]
    # 0.35 is exactly halfway: it goes up to 40 %
    yield "flow\n100\n35\n", [50, 0, 0, 0, 0, 0, 50, 0, 0, 0]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("cli")
    parser.add_argument("--logs", type=int, default=150)
    parser.add_argument("--seed", type=int, default=26)
    args = parser.parse_args()
    rng = random.Random(args.seed)
    work = tempfile.mkdtemp(prefix="enervane-duty-")
    env = dict(os.environ, LC_ALL="C.UTF-8", XDG_CONFIG_HOME=os.path.join(work, "config"))
    cases = [(text, None, "flow", None, None, None, expected) for text, expected in tie_logs()]
    cases += [make_log(rng, n) + (None,) for n in range(args.logs)]
    try:
        for n, (text, column, kind, rated, rated_text, time_column, fixed) in enumerate(cases):
            path = os.path.join(work, "log%d.csv" % n)
            with open(path, "w", encoding="utf-8", newline="") as f:
                f.write(text)
            command = [args.cli, "duty", "--kind", kind]
            if column:
                command += ["--column", column]
            if rated_text:
                command += ["--rated", rated_text]
            if time_column:
                command += ["--time-column", time_column]
            done = subprocess.run(command + [path], env=env, stdout=subprocess.PIPE,
                                  stderr=subprocess.PIPE, timeout=120)
            percent, skipped, error = reference(text, column, kind, rated, time_column)
            if fixed is not None:
                check(percent == fixed, "log %d: the reference gives %r" % (n, percent))
            where = "log %d (%s, %s, %s)" % (n, kind, "timed" if time_column else "counted",
                                             repr(text[:40]))
            err = done.stderr.decode()
            total = sum(1 for line in text.split("\n")[1:] if line.strip(" \t\r"))
            for reason, count in skipped.items():
                told = "%s of %s rows skipped (%s)" % (format(count, ","), format(total, ","),
                                                       reason)
                check((told in err) == (count > 0), "%s: %r %s told: %s" % (
                    where, told, "not" if count else "", err[-300:]))
            if percent is None:
                check(done.returncode == 1 and error in err,
                      "%s: exit %d, %r; expected an error with %r" % (where, done.returncode,
                                                                       err[-200:], error))
                continue
            check(done.returncode == 0, "%s: exit %d: %s" % (where, done.returncode, err[-300:]))
            got = [int(x) for x in done.stdout.decode().split()] if done.returncode == 0 else []
            check(got == percent, "%s: %r instead of %r" % (where, got, percent))
            check(sum(got) == 100 if got else True, where + ": not 100 in all")
    finally:
        shutil.rmtree(work, ignore_errors=True)
    if FAILURES:
        print("%d of %d logs disagree" % (len(FAILURES), len(cases)))
        return 1
    print("%d logs agree" % len(cases))
    return 0


if __name__ == "__main__":
    sys.exit(main())
