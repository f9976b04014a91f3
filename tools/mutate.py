#!/usr/bin/env python3
"""Checks the suite by breaking the code one line at a time.

Each line of a mutation list names one change:

    ID | path/in/repo | line | text on that line | replacement | optional ctest regex

The tool applies the change (the first occurrence of the text on that line, or on the nearest line
holding it when the code has moved), builds the debug test
binary, runs the suite (or the tests the regex picks) and puts the file back with git, whatever happens.
A mutant the suite still passes "survives"; one that fails a test is "killed" (the failing tests are
listed); one that does not compile is "stillborn". Lines starting with # are skipped.

    tools/mutate.py mutations.txt                 # every mutation
    tools/mutate.py mutations.txt --only D1 D2    # some of them
    tools/mutate.py mutations.txt --full          # include the slow tests too
"""
import argparse
import pathlib
import re
import signal
import subprocess
import sys
import time

ROOT = pathlib.Path(__file__).resolve().parent.parent
# The long end-to-end runs; a survivor of the quick run is tried again with them (--full runs them at once).
SLOW = "Conservation|ScreenRounds.PlayTheGame|PurchaseKill|window_drop"


def parse(path):
    out = []
    for raw in pathlib.Path(path).read_text().splitlines():
        if not raw.strip() or raw.lstrip().startswith("#"):
            continue
        parts = [p.strip() for p in raw.split(" | ")]
        if len(parts) < 5:
            sys.exit(f"bad mutation line: {raw}")
        mid, file, line, old, new = parts[:5]
        regex = parts[5] if len(parts) > 5 else ""
        out.append(dict(id=mid, file=file, line=int(line), old=old, new=new, regex=regex))
    return out


def run(cmd, timeout):
    try:
        p = subprocess.run(cmd, cwd=ROOT, capture_output=True, text=True, timeout=timeout)
        return p.returncode, p.stdout + p.stderr
    except subprocess.TimeoutExpired as e:
        return -1, (e.stdout or b"").decode(errors="replace") if isinstance(e.stdout, bytes) else (e.stdout or "")


def suite(regex, slow):
    cmd = ["ctest", "--preset", "debug", "-j", "4", "--timeout", "90"]
    if slow == "only":
        cmd += ["-R", SLOW, "-E", "window_drop"]
    else:
        if regex:
            cmd += ["-R", regex]
        cmd += ["-E", SLOW if not slow else "window_drop"]
    rc, out = run(cmd, 900)
    failed = re.findall(r"^\s*\d+ - (\S+) \(", out, re.M)
    return rc, failed, out


def try_one(m, full, jobs):
    path = ROOT / m["file"]
    lines = path.read_text().split("\n")
    idx = m["line"] - 1
    if idx >= len(lines) or m["old"] not in lines[idx]:
        # The code moved since the list was written: take the nearest line holding the text.
        near = [i for i in range(max(0, idx - 60), min(len(lines), idx + 61)) if m["old"] in lines[i]]
        if not near:
            return "missing", []
        idx = min(near, key=lambda i: abs(i - idx))
    lines[idx] = lines[idx].replace(m["old"], m["new"], 1)
    try:
        path.write_text("\n".join(lines))
        rc, out = run(["cmake", "--build", "--preset", "debug", "-j", str(jobs), "--target", "dabbly_tests"], 1200)
        if rc != 0:
            return "stillborn", []
        rc, failed, _ = suite(m["regex"], full)
        if rc == 0 and not full:
            # The quick run left out the slow tests (and, with a regex, everything else): run those now.
            rc, failed, _ = suite("", True if m["regex"] else "only")
        if rc == 0:
            return "survived", []
        return "killed", failed or ["(ctest failed: see a manual run)"]
    finally:
        subprocess.run(["git", "checkout", "--", m["file"]], cwd=ROOT, check=True)


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("mutations")
    ap.add_argument("--only", nargs="*")
    ap.add_argument("--full", action="store_true")
    ap.add_argument("--jobs", type=int, default=4)
    ap.add_argument("--pause-file", help="wait between mutations while this file exists")
    args = ap.parse_args()
    # Stopped by a signal (even from a background job, where SIGINT may be ignored), the file is still put back.
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(1))
    signal.signal(signal.SIGINT, signal.default_int_handler)
    muts = parse(args.mutations)
    if args.only:
        muts = [m for m in muts if m["id"] in args.only]
    for m in muts:
        if subprocess.run(["git", "diff", "--quiet", "--", m["file"]], cwd=ROOT).returncode != 0:
            sys.exit(f"{m['file']} has uncommitted changes; commit or stash them first")
    for m in muts:
        while args.pause_file and pathlib.Path(args.pause_file).exists():
            time.sleep(5)
        t = time.time()
        verdict, failed = try_one(m, args.full, args.jobs)
        shown = ",".join(failed[:4]) + (f" (+{len(failed) - 4})" if len(failed) > 4 else "")
        print(f"{m['id']}\t{verdict}\t{m['file']}:{m['line']}\t{m['old']} -> {m['new']}\t{shown}\t{time.time() - t:.0f}s",
              flush=True)


if __name__ == "__main__":
    main()
