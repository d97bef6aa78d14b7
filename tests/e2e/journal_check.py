#!/usr/bin/python3
"""Checks the stand-in engine's journal: every process that opens the engine closes it.

  journal_check.py JOURNAL [--killed PID ...]

Per process id, each getProvisionedApi or getUnprovisionedApi must be followed by a closeApi of the same
process. The engine keeps one state per process: a closeApi closes it whatever opened it, so two flows of
one process that opened it are both done with by the next closeApi. An open with no close after it is a
fault: the check prints it (pid, call, line in the journal) with that process's calls, and exits 1. A
process that the caller ended on purpose (--killed) may leave the opens after its last close. Only call
names and outcomes are printed, never arguments. A missing journal has nothing to check.
"""
import argparse
import json
import sys

OPENS = ("getProvisionedApi", "getUnprovisionedApi")


def read_journal(path):
    """The journal's entries as (line number, entry) pairs; a line that is not JSON is skipped."""
    entries = []
    try:
        with open(path, encoding="utf-8", errors="replace") as journal:
            for number, line in enumerate(journal, 1):
                try:
                    entry = json.loads(line)
                except ValueError:
                    continue
                if isinstance(entry, dict):
                    entries.append((number, entry))
    except FileNotFoundError:
        pass
    return entries


def unpaired_opens(entries, killed=()):
    """{pid: [(line, call), ...]} of the opens that no later close of the same process follows."""
    waiting = {}
    for number, entry in entries:
        pid, call = entry.get("pid"), entry.get("call")
        if call in OPENS:
            waiting.setdefault(pid, []).append((number, call))
        elif call == "closeApi":
            waiting[pid] = []
    for pid in killed:
        waiting[pid] = []  # ended while it had the engine open
    return {pid: opens for pid, opens in waiting.items() if opens}


def describe(entries, faults):
    out = []
    for pid, opens in sorted(faults.items(), key=lambda item: str(item[0])):
        for number, call in opens:
            out.append(f"engine left open: pid {pid}, {call} at journal line {number}")
        out.append(f"  the calls of pid {pid}:")
        for number, entry in entries:
            if entry.get("pid") == pid:
                error = entry.get("errorCode")
                outcome = "ok" if entry.get("success") is True else f"failed {error if error else ''}".strip()
                injected = " (injected)" if entry.get("injected") else ""
                out.append(f"    line {number}: {entry.get('call')} {outcome}{injected}")
    return "\n".join(out)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("journal")
    parser.add_argument("--killed", type=int, action="append", default=[], metavar="PID",
                        help="a process ended on purpose; may leave its last session open")
    args = parser.parse_args()
    entries = read_journal(args.journal)
    faults = unpaired_opens(entries, args.killed)
    if faults:
        print(describe(entries, faults), file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
