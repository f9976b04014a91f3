#!/usr/bin/env python3
"""Checks the suite by breaking the code one line at a time.

Each line of a mutation list names one change:

    ID | path/in/repo | line | text on that line | replacement | optional ctest regex

The tool applies the change (the first occurrence of the text on that line, or on the nearest line
holding it when the code has moved). A line of * means "the one line of the file holding the text": such
a mutation survives other people's edits above it, and a text found on several lines is reported as
"ambiguous" rather than guessed. It then builds the debug test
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
# Tests of the engine's pictures, drawing and web code, which no rule of the game reaches: left out of the
# first run (the picture decoding check alone takes half of it) and run with the rest for a survivor.
UNRELATED = ("packaged_pictures|SoftBlend|Render\\.|WebRequest|PngReader|PngWriter|include_layers|Effects\\.|"
             "SchedulerTest|UIManagerTest|Runtime\\.|UiParts|Sound\\.|WWWResouce|PrefsFile|TextNumberLerp|Picture\\.|"
             "Audio|ListFixture|Indicators|HitTest|BuildSettingsTest|TempDir|Tabs\\.|SingleObject|ResourceManagerTest|"
             "RelaunchTest|PercentEncode|NumSplitHelper|Json\\.|GapHint|DesktopDevice|ScreenFit")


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
        out.append(dict(id=mid, file=file, line=0 if line == "*" else int(line), old=old, new=new, regex=regex))
    return out


def run(cmd, timeout):
    try:
        p = subprocess.run(cmd, cwd=ROOT, capture_output=True, text=True, timeout=timeout)
        return p.returncode, p.stdout + p.stderr
    except subprocess.TimeoutExpired as e:
        return -1, (e.stdout or b"").decode(errors="replace") if isinstance(e.stdout, bytes) else (e.stdout or "")


def suite(regex, exclude, jobs, build_dir):
    where = ["--test-dir", build_dir] if build_dir else ["--preset", "debug"]
    cmd = ["ctest", *where, "-j", str(jobs), "--timeout", "90"]
    if regex:
        cmd += ["-R", regex]
    cmd += ["-E", exclude]
    rc, out = run(cmd, 900)
    failed = re.findall(r"^\s*\d+ - (\S+) \(", out, re.M)
    return rc, failed, out


def try_one(m, full, jobs, check=False, build_dir=None, exclude=""):
    path = ROOT / m["file"]
    lines = path.read_text().split("\n")
    idx = m["line"] - 1
    if m["line"] == 0:
        hits = [i for i, text in enumerate(lines) if m["old"] in text]
        if not hits:
            return "missing", []
        if len(hits) > 1:
            return "ambiguous", [str(i + 1) for i in hits]
        idx = hits[0]
    elif idx >= len(lines) or m["old"] not in lines[idx]:
        # The code moved since the list was written: take the nearest line holding the text.
        near = [i for i in range(max(0, idx - 60), min(len(lines), idx + 61)) if m["old"] in lines[i]]
        if not near:
            return "missing", []
        idx = min(near, key=lambda i: abs(i - idx))
    m["at"] = idx + 1
    if check:
        return "found", []
    lines[idx] = lines[idx].replace(m["old"], m["new"], 1)
    try:
        path.write_text("\n".join(lines))
        where = [build_dir] if build_dir else ["--preset", "debug"]
        rc, out = run(["cmake", "--build", *where, "-j", str(jobs), "--target", "dabbly_tests"], 1200)
        if rc != 0:
            return "stillborn", []
        rc, failed = 0, []
        if not full:
            rc, failed, _ = suite(m["regex"], SLOW + "|" + UNRELATED + exclude, jobs, build_dir)
        if rc == 0:
            # The quick run left out the slow and unrelated tests (and, with a regex, everything else).
            rc, failed, _ = suite("", "window_drop" + exclude, jobs, build_dir)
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
    ap.add_argument("--jobs", type=int, default=4, help="for the build and for ctest")
    ap.add_argument("--pause-file", help="wait between mutations while this file exists")
    ap.add_argument("--check", action="store_true", help="only find each mutation's line (no build)")
    ap.add_argument("--build-dir", help="a debug build of its own (say, linked with a quicker linker) instead of the preset's")
    ap.add_argument("--exclude", default="", help="a regex of more tests to leave out (those that build cannot run)")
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
        exclude = "|" + args.exclude if args.exclude else ""
        verdict, failed = try_one(m, args.full, args.jobs, args.check, args.build_dir, exclude)
        shown = ",".join(failed[:4]) + (f" (+{len(failed) - 4})" if len(failed) > 4 else "")
        print(f"{m['id']}\t{verdict}\t{m['file']}:{m.get('at', m['line'])}\t{m['old']} -> {m['new']}\t{shown}\t{time.time() - t:.0f}s",
              flush=True)


if __name__ == "__main__":
    main()
