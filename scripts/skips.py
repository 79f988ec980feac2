#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
# Lists every skip of one or more ctest runs (their --output-junit files), each
# with the reason the test printed: a whole test that exited 77 ("SKIP: ..."),
# a GoogleTest case that called GTEST_SKIP, a Qt Test function or data row that
# called QSKIP inside a test that passed. A skip is allowed when a row of the
# table "Skips CI allows" in tests/README.md names its test and its reason,
# and, where the row names a test it runs in instead, that test passed in the
# same run with no skip of its own. With CI=true any other skip fails.
# usage: skips.py README NAME=JUNIT.xml...
import os
import re
import sys
import xml.etree.ElementTree as ET


def pattern(text):
    """A table cell as a whole-text pattern: '*' stands for any text."""
    return re.compile("^" + ".*".join(re.escape(part) for part in text.split("*")) + "$", re.S)


def allowed_rows(readme):
    rows = []
    in_table = False
    with open(readme, encoding="utf-8") as f:
        for line in f:
            if line.startswith("#"):
                in_table = line.strip().lstrip("#").strip() == "Skips CI allows"
                continue
            if not in_table or not line.startswith("|"):
                continue
            cells = [c.strip() for c in line.strip().strip("|").split("|")]
            if len(cells) != 3 or not cells[0].startswith("`"):
                continue  # the header and its rule
            test, reason = (c.strip("`") for c in cells[:2])
            instead = cells[2].replace("`", "")
            rows.append((pattern(test), pattern(reason), None if instead in ("", "-", "—") else instead))
    if not rows:
        sys.exit(f"error: no table 'Skips CI allows' in {readme}")
    return rows


QT_SKIP = re.compile(r"^SKIP   : (\S+?\(.*?\)) (.*)$")
GTEST_SKIP = re.compile(r": Skipped\n(.*?)\n(?:\n|\[  SKIPPED \])", re.S)
SCRIPT_SKIP = re.compile(r"^SKIP: (.*)$", re.M)


def skips_of(junit):
    """Every skip of one run as (test, part, reason), and the tests that passed."""
    skips = []
    passed = set()
    for case in ET.parse(junit).getroot().iter("testcase"):
        name = case.get("name")
        out = case.findtext("system-out") or ""
        found = []
        for line in out.splitlines():
            m = QT_SKIP.match(line)
            if m:
                found.append((name, m.group(1), m.group(2).strip()))
        for m in GTEST_SKIP.finditer(out):
            found.append((name, None, " ".join(m.group(1).split()) or "(no reason given)"))
        if case.get("status") == "notrun" and not found:
            m = SCRIPT_SKIP.findall(out)
            found.append((name, None, m[-1].strip() if m else "(no reason printed)"))
        if case.get("status") == "run" and not found:
            passed.add(name)
        skips += found
    return skips, passed


def ran(instead, passed, results):
    """Whether the test a skip runs in instead passed: in this run, or in the
    run it names ("memory_test in the plain run")."""
    m = re.fullmatch(r"(\S+) in the (.+)", instead)
    if m:
        return m.group(2) in results and m.group(1) in results[m.group(2)][1]
    return instead in passed


def main():
    readme, runs = sys.argv[1], sys.argv[2:]
    rows = allowed_rows(readme)
    ci = os.environ.get("CI", "") == "true"
    refused = 0
    results = {}
    for run in runs:
        label, junit = run.split("=", 1)
        results[label] = skips_of(junit)
    for label, (skips, passed) in results.items():
        # The rows of one data-driven function that skip for one reason: one line.
        grouped = {}
        for test, part, reason in skips:
            function, _, row = (part or "").partition("(")
            grouped.setdefault((test, function, reason), []).append(row.rstrip(")"))
        print(f"Skipped in the {label}: {len(skips) or 'no'} cases")
        for (test, function, reason), rows_of in grouped.items():
            verdict = "NOT ALLOWED"
            for test_re, reason_re, instead in rows:
                if test_re.match(test) and reason_re.match(reason):
                    if instead is None:
                        verdict = "allowed"
                    elif ran(instead, passed, results):
                        verdict = f"allowed: runs in {instead}, which passed"
                    else:
                        verdict = f"NOT ALLOWED: {instead}, where it runs instead, did not pass"
                    break
            refused += verdict.startswith("NOT")
            shown = f"{test}: {function}({', '.join(r for r in rows_of if r)})" if function else test
            print(f"  {shown}, {reason}  [{verdict}]")
    if refused and ci:
        print(f"error: {refused} skips are not among the reasons tests/README.md allows in CI", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
