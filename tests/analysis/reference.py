#!/usr/bin/env python3
"""An independent check of the lifetime and emissions figures of `enervane-cli calc`.

Writes random projects (fan or pump, any static head, incentive kind, escalation, discount
rate, service life, duty cycle and efficiency curves, the lifetime inputs given by file lines,
by the setup's defaults or by command-line options), runs `enervane-cli calc` on each and
checks its JSON against the model worked out here from the project's own numbers:

  drive shaft power   MotorHP * q * (h + (1 - h) * q^2), q = (10 - k) / 10
  yearly energy       sum of HP * 0.746 / divisor * hours, no speed control at full power
  cash flows          CF(t) = S * (1 + e)^(t - 1) + Y, C0 = C - I or C
  NPV, net lifetime savings, rate of return (bisection), discounted payback

The savings S are the yearly totals of the JSON (the results page's doubles); everything else
comes from the numbers this script wrote. Python's standard library only.

Usage: reference.py ENERVANE_CLI [--projects N] [--seed S]
"""

import argparse
import json
import math
import os
import random
import subprocess
import sys
import tempfile

KW_PER_HP = 0.746

# The curves as the settings table gives them, 100 % flow first.
DAMPER = [1.0, 0.7683, 0.5725, 0.4098, 0.2789, 0.1767, 0.1012, 0.049, 0.0179, 0.0033]
VANE = [1.0, 0.81, 0.64, 0.49, 0.36, 0.25, 0.16, 0.091, 0.04, 0.0104]
CURVE_KEYS = {"Damper": "DE", "Vane": "IVE", "Valve": "VAE", "Custom1": "C1E", "Custom2": "C2E"}
METHODS = {"FAN": ["Damper", "Vane", "Custom1", "Custom2"],
           "PUMP": ["Valve", "Custom1", "Custom2"]}

# name, file key, option, setting key, minimum, maximum, decimals, initial setup default
INPUTS = [
    ("StaticHeadPercent", "STATIC HEAD", "--static-head", "STATICHEAD", 0, 90, 1, 0.0),
    ("ServiceLifeYears", "SERVICE LIFE", "--service-life", "LIFE", 1, 40, 0, 15.0),
    ("EscalationPercent", "ESCALATION", "--escalation", "ESCALATION", -10, 20, 2, 2.5),
    ("DiscountRatePercent", "DISCOUNT RATE", "--discount-rate", "DISCOUNT", 0, 30, 2, 5.0),
    ("EmissionFactorKgPerKWh", "EMISSION FACTOR", "--emission-factor", "CO2FACTOR", 0, 2, 4,
     0.373),
]


def text(value, decimals):
    """A number with at most `decimals` decimals, as few as it needs."""
    s = "%.*f" % (decimals, value)
    if "." in s:
        s = s.rstrip("0").rstrip(".")
    return "0" if s in ("-0", "") else s


def random_value(rng, minimum, maximum, decimals):
    steps = int(round((maximum - minimum) * 10 ** decimals))
    edge = rng.random()
    if edge < 0.05:
        n = 0
    elif edge < 0.1:
        n = steps
    else:
        n = rng.randint(0, steps)
    return float(text(minimum + n / 10 ** decimals, decimals))


def round_cents(value):
    """Half a cent away from zero; None when the value lies too close to half a cent to say."""
    scaled = abs(value) * 100
    whole = math.floor(scaled)
    if abs(scaled - whole - 0.5) < 1e-6:
        return None
    cents = whole + 1 if scaled - whole > 0.5 else whole
    return math.copysign(cents / 100, value) if cents else 0.0


class Project:
    """One random project: what is written and what the program must make of it."""

    def __init__(self, rng, index):
        self.index = index
        self.app = rng.choice(["FAN", "PUMP"])
        self.hours_per_day = rng.randint(1, 24)
        self.days = rng.randint(1, 7)
        self.weeks = rng.randint(1, 52)
        self.price_cents = rng.randint(1, 10000) / 100
        self.motor_hp = rng.randint(2, 50000) / 10
        self.motor_eff = rng.randint(500, 1000) / 10
        self.incentive_per_hp = rng.choice(
            [0.0, rng.randint(0, 1000) / 10, rng.randint(0, 99990) / 10])
        self.drive_cost = float(rng.choice([0, rng.randint(0, 1000000), rng.randint(0, 50000)]))
        shares = sorted(rng.sample(range(1, 100), 9))
        self.duty = [b - a for a, b in zip([0] + shares, shares + [100])]
        rng.shuffle(self.duty)
        if rng.random() < 0.2:  # all time at one point
            self.duty = [0] * 10
            self.duty[rng.randrange(10)] = 100
        # The incentive kind: parameter 20, or a file without [INCENTIVE] (yearly).
        self.incentive_section = rng.random() < 0.85
        self.one_time_parameter = rng.choice([0, 1])
        self.one_time = self.incentive_section and self.one_time_parameter == 1

        # The setup: curves (a 0 makes a method unavailable) and the lifetime defaults.
        self.drive_eff = rng.choice([0.97, rng.randint(500, 1000) / 1000])
        if rng.random() < 0.03:
            self.drive_eff = 0.0
        self.curves = {"Damper": DAMPER[:], "Vane": VANE[:], "Valve": DAMPER[:],
                       "Custom1": [1.0] * 10, "Custom2": [1.0] * 10}
        for method in self.curves:
            if rng.random() < 0.4:
                self.curves[method] = [rng.randint(1, 1000) / 1000 for _ in range(10)]
            if rng.random() < 0.08:
                self.curves[method][rng.randrange(10)] = 0.0
        self.custom_enabled = [rng.random() < 0.5, rng.random() < 0.5]
        self.setup_defaults = {}
        for name, _, _, _, lo, hi, dec, initial in INPUTS:
            self.setup_defaults[name] = (random_value(rng, lo, hi, dec)
                                         if rng.random() < 0.4 else None)

        # The project's own lines (some missing, some malformed), then the options.
        self.lines = []
        self.expected = {}
        for name, key, option, _, lo, hi, dec, initial in INPUTS:
            setup_default = self.setup_defaults[name]
            if setup_default is None:
                setup_default = initial
            missing = 0.0 if name == "StaticHeadPercent" else setup_default
            kind = rng.random()
            if kind < 0.15:
                self.expected[name] = missing
            elif kind < 0.25:
                bad = rng.choice(["abc", "", text(hi + 1, dec), text(lo - 1, dec), "1,5"])
                self.lines.append("%s: %s" % (key, bad))
                self.expected[name] = missing
            else:
                value = random_value(rng, lo, hi, dec)
                written_key = key if rng.random() < 0.7 else "  " + key.lower() + " "
                self.lines.append("%s: %s" % (written_key, text(value, dec)))
                self.expected[name] = value
        rng.shuffle(self.lines)
        self.options = []
        for name, _, option, _, lo, hi, dec, _ in INPUTS:
            if rng.random() < 0.15:
                value = random_value(rng, lo, hi, dec)
                self.options += ["%s=%s" % (option, text(value, dec))]
                self.expected[name] = value

    def parameters(self):
        return [str(self.hours_per_day), str(self.days), str(self.weeks),
                "%.2f" % self.price_cents, "%.1f" % self.motor_hp, "%.1f" % self.motor_eff,
                "97.0", "%.1f" % self.incentive_per_hp, "%d" % self.drive_cost] + \
            [str(d) for d in self.duty] + [str(self.one_time_parameter)]

    def file_bytes(self):
        lines = ["[FILE INFO]", "", "FILE TYPE  : QVN ENERGY FILE 1.005.10",
                 "DATE       : 12/11/2026"] + self.lines + \
                ["", "[APPLICATION]", "", self.app, ""]
        if self.incentive_section:
            lines += ["[INCENTIVE]", ""]
        lines += ["[DATA ENERGY SAVER]", ""]
        for i, value in enumerate(self.parameters(), 1):
            lines.append("P%03d=A1-%02d=%s" % (i, i, (value + ";").ljust(15)))
        lines += ["", "[INFO]", "Reference %d" % self.index] + [""] * 9
        return ("\r\n".join(lines) + "\r\n").encode("latin-1")

    def setup_ini(self):
        eff = ["VFDE100=%s" % self.drive_eff]
        for method, prefix in CURVE_KEYS.items():
            for k, value in enumerate(self.curves[method]):
                eff.append("%s%d=%s" % (prefix, 100 - 10 * k, value))
        eff.append("CUSTOM1=%d" % self.custom_enabled[0])
        eff.append("CUSTOM2=%d" % self.custom_enabled[1])
        analysis = ["%s=%s" % (setting, text(self.setup_defaults[name], dec))
                    for name, _, _, setting, _, _, dec, _ in INPUTS
                    if self.setup_defaults[name] is not None]
        return "[EFF]\n" + "\n".join(eff) + "\n[ANALYSIS]\n" + "\n".join(analysis) + "\n"


# How often each edge of the model was met, so that a run shows it has reached them all.
SEEN = {name: 0 for name in [
    "static head", "no static head", "yearly incentive", "one-time incentive",
    "nothing to repay", "rate of return", "no rate of return", "payback in years",
    "payback beyond the service life", "negative savings", "unavailable method",
    "unavailable drive", "option", "file line", "setup default"]}


class Checker:
    def __init__(self, project, result):
        self.project = project
        self.result = result
        self.failures = []
        SEEN["static head" if project.expected["StaticHeadPercent"] else "no static head"] += 1
        SEEN["one-time incentive" if project.one_time else "yearly incentive"] += 1
        SEEN["option"] += bool(project.options)
        SEEN["file line"] += bool(project.lines)
        SEEN["setup default"] += any(v is not None for v in project.setup_defaults.values())
        SEEN["unavailable drive"] += project.drive_eff == 0

    def fail(self, what, actual, expected):
        self.failures.append("%s: %r instead of %r" % (what, actual, expected))

    def close(self, what, actual, expected, scale=1.0, tolerance=1e-9):
        if expected is None or actual is None:
            if actual is not None or expected is not None:
                self.fail(what, actual, expected)
            return
        if abs(actual - expected) > tolerance * max(1.0, abs(expected), scale):
            self.fail(what, actual, expected)

    def check(self):
        p = self.project
        j = self.result
        for name, _, _, _, _, _, _, _ in INPUTS:
            if j["lifetime"][name] != p.expected[name]:
                self.fail("lifetime." + name, j["lifetime"][name], p.expected[name])

        annual_hours = p.hours_per_day * p.days * p.weeks
        if annual_hours == 8736:
            annual_hours = 8760
        if j["inputs"]["AnnualHours"] != annual_hours:
            self.fail("AnnualHours", j["inputs"]["AnnualHours"], annual_hours)
        hours = [annual_hours * d / 100 for d in p.duty]
        price = p.price_cents / 100
        eff = p.motor_eff / 100
        h = p.expected["StaticHeadPercent"] / 100
        e = p.expected["EscalationPercent"] / 100
        d = p.expected["DiscountRatePercent"] / 100
        f = p.expected["EmissionFactorKgPerKWh"]
        n = int(p.expected["ServiceLifeYears"])
        q = [(10 - k) / 10 for k in range(10)]

        # Shaft power, cost per hour and yearly cost of every method of the run.
        drive_hp = [p.motor_hp * q[k] * (h + (1 - h) * q[k] ** 2) for k in range(10)]
        methods = {"Vfd": (drive_hp, eff * p.drive_eff, p.drive_eff != 0)}
        for m in METHODS[p.app]:
            curve = p.curves[m]
            available = all(c != 0 for c in curve)
            hp = [p.motor_hp * q[k] ** 3 / curve[k] if available else 0.0 for k in range(10)]
            methods[m] = (hp, eff, available)
        for m, (hp, divisor, available) in methods.items():
            got = j["methods"][m]
            if got["available"] != available:
                self.fail(m + ".available", got["available"], available)
                continue
            if not available:
                continue
            total = 0.0
            for k in range(10):
                self.close("%s.HP[%d]" % (m, k), got["HP"][k], hp[k], tolerance=1e-12)
                cents = round_cents(KW_PER_HP * hp[k] * price / divisor)
                if cents is not None and abs(got["CostPerHour"][k] - cents) > 1e-9:
                    self.fail("%s.CostPerHour[%d]" % (m, k), got["CostPerHour"][k], cents)
                total += got["CostPerHour"][k] * hours[k]
            self.close(m + ".TotalCost", got["TotalCost"], total, tolerance=1e-12)

        # Energy, emissions and money of the drive against every other method.
        drive_available = p.drive_eff != 0
        drive_kwh = None
        if drive_available:
            drive_kwh = sum(drive_hp[k] * KW_PER_HP / (eff * p.drive_eff) * hours[k]
                            for k in range(10))
        self.close("DriveAnnualKWh", j["lifetime"]["DriveAnnualKWh"], drive_kwh)
        drive_total = j["methods"]["Vfd"]["TotalCost"]
        compared = {"AcrossLine": (p.motor_hp * KW_PER_HP / eff * annual_hours,
                                   j["AcrossLineTotalCost"], True)}
        for m in METHODS[p.app]:
            hp, divisor, available = methods[m]
            kwh = sum(hp[k] * KW_PER_HP / divisor * hours[k] for k in range(10))
            compared[m] = (kwh, j["methods"][m]["TotalCost"], available)
        if sorted(compared) != sorted(j["lifetime"]["methods"]):
            self.fail("lifetime.methods", sorted(j["lifetime"]["methods"]), sorted(compared))
            return
        incentive = p.motor_hp * p.incentive_per_hp
        for m, (kwh, total, available) in compared.items():
            got = j["lifetime"]["methods"][m]
            figures = ["AnnualKWh", "KWhSaved", "CO2SavedKg", "NetLifetimeSavings", "NPV",
                       "IRRPercent", "DiscountedPaybackYears"]
            if not (available and drive_available):
                SEEN["unavailable method"] += not available
                for figure in figures:
                    if got[figure] is not None:
                        self.fail("%s.%s" % (m, figure), got[figure], None)
                continue
            saved = kwh - drive_kwh
            self.close(m + ".AnnualKWh", got["AnnualKWh"], kwh)
            self.close(m + ".KWhSaved", got["KWhSaved"], saved, scale=kwh + drive_kwh)
            self.close(m + ".CO2SavedKg", got["CO2SavedKg"], saved * f,
                       scale=(kwh + drive_kwh) * f)

            s = total - drive_total
            c0 = p.drive_cost - incentive if p.one_time else p.drive_cost
            y = 0.0 if p.one_time else incentive
            flows = [s * (1 + e) ** (t - 1) + y for t in range(1, n + 1)]
            SEEN["negative savings"] += s < 0
            scale = abs(c0) + sum(abs(cf) for cf in flows)
            self.close(m + ".NetLifetimeSavings", got["NetLifetimeSavings"], sum(flows) - c0,
                       scale=scale)

            def value(r):
                return -c0 + sum(cf / (1 + r) ** t for t, cf in enumerate(flows, 1))

            self.close(m + ".NPV", got["NPV"], value(d), scale=scale)
            rate = irr(c0, value)
            years = payback(c0, flows, d)
            SEEN["rate of return" if rate is not None else "no rate of return"] += 1
            SEEN["nothing to repay"] += c0 <= 0
            SEEN["payback in years"] += bool(years)
            SEEN["payback beyond the service life"] += years is None
            self.close(m + ".IRRPercent", got["IRRPercent"], rate, tolerance=1e-8)
            self.close(m + ".DiscountedPaybackYears", got["DiscountedPaybackYears"], years)


def irr(c0, value):
    """Percent; None when nothing is to be repaid or no sign change lies in -99 % .. 1000 %."""
    if c0 <= 0:
        return None
    low, high = -0.99, 10.0
    v_low, v_high = value(low), value(high)
    if v_low == 0:
        return low * 100
    if v_high == 0:
        return high * 100
    if (v_low < 0) == (v_high < 0):
        return None
    while high - low > 1e-12:
        middle = (low + high) / 2
        v = value(middle)
        if v == 0:
            return middle * 100
        if (v < 0) == (v_low < 0):
            low, v_low = middle, v
        else:
            high = middle
    return (low + high) / 2 * 100


def payback(c0, flows, d):
    if c0 <= 0:
        return 0.0
    p = [0.0]
    for t, cf in enumerate(flows, 1):
        p.append(p[-1] + cf / (1 + d) ** t)
    if p[-1] < c0:
        return None
    for t in range(1, len(p)):
        if p[t] >= c0:
            return (t - 1) + (c0 - p[t - 1]) / (flows[t - 1] / (1 + d) ** t)
    return None


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("cli")
    parser.add_argument("--projects", type=int, default=200)
    parser.add_argument("--seed", type=int, default=25)
    args = parser.parse_args()
    rng = random.Random(args.seed)
    failed = 0
    with tempfile.TemporaryDirectory(prefix="enervane-reference-") as folder:
        for index in range(args.projects):
            project = Project(rng, index)
            config = os.path.join(folder, "config%d" % index)
            os.makedirs(os.path.join(config, "QVN", "NVX"))
            with open(os.path.join(config, "QVN", "NVX", "SETUP.ini"), "w") as ini:
                ini.write(project.setup_ini())
            name = os.path.join(folder, "project%d.KSF" % index)
            with open(name, "wb") as ksf:
                ksf.write(project.file_bytes())
            env = dict(os.environ, XDG_CONFIG_HOME=config, LC_ALL="C.UTF-8",
                       QT_QPA_PLATFORM="offscreen")
            run = subprocess.run([args.cli, "calc"] + project.options + ["--", name],
                                 capture_output=True, env=env, timeout=60)
            problems = []
            if run.returncode != 0 or run.stderr:
                problems.append("exit %d: %s" % (run.returncode, run.stderr.decode()))
            else:
                checker = Checker(project, json.loads(run.stdout))
                checker.check()
                problems = checker.failures
            if problems:
                failed += 1
                print("project %d (%s, options %s):" % (index, project.app, project.options))
                for problem in problems[:20]:
                    print("  " + problem)
    print("%d of %d projects agree with the reference" % (args.projects - failed,
                                                           args.projects))
    for edge, count in SEEN.items():
        print("  %-32s %d" % (edge, count))
    unseen = [edge for edge, count in SEEN.items() if count == 0]
    if unseen:
        print("never met: " + ", ".join(unseen))
    return 1 if failed or unseen else 0


if __name__ == "__main__":
    sys.exit(main())
