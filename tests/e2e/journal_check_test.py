#!/usr/bin/python3
"""The journal check wants a close of the same process after each open."""
import json
import os
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import journal_check  # noqa: E402


def journal(*calls):
    """Entries from (pid, call) pairs, numbered as journal lines."""
    return [(n, {"pid": pid, "call": call, "success": True}) for n, (pid, call) in enumerate(calls, 1)]


class JournalCheckTest(unittest.TestCase):
    def test_pairs(self):
        cases = [
            # name, calls, killed, the unpaired opens {pid: [line, ...]}
            ("closed", [(1, "getUnprovisionedApi"), (1, "getTokenList"), (1, "closeApi")], [], {}),
            ("never closed", [(1, "getProvisionedApi"), (1, "initRequest")], [], {1: [1]}),
            ("another process's close does not count",
             [(1, "getProvisionedApi"), (2, "getUnprovisionedApi"), (2, "closeApi")], [], {1: [1]}),
            ("a close before the open does not count", [(1, "closeApi"), (1, "getUnprovisionedApi")], [], {1: [2]}),
            ("two opens, one close: the engine is closed",
             [(1, "getUnprovisionedApi"), (1, "getUnprovisionedApi"), (1, "closeApi"), (1, "getLog")], [], {}),
            ("an open after the last close is left",
             [(1, "getUnprovisionedApi"), (1, "closeApi"), (1, "getProvisionedApi")], [], {1: [3]}),
            ("a killed process may leave what it opened after its last close",
             [(1, "getUnprovisionedApi"), (1, "closeApi"), (1, "getProvisionedApi")], [1], {}),
        ]
        for name, calls, killed, expected in cases:
            with self.subTest(name):
                faults = journal_check.unpaired_opens(journal(*calls), killed)
                self.assertEqual({pid: [line for line, _ in opens] for pid, opens in faults.items()}, expected)

    def test_command_reports_without_arguments(self):
        with tempfile.TemporaryDirectory() as folder:
            path = os.path.join(folder, "journal.jsonl")
            with open(path, "w") as out:
                out.write(json.dumps({"pid": 7, "call": "getProvisionedApi", "success": True}) + "\n")
                out.write("not json\n")
                out.write(json.dumps({"pid": 7, "call": "processRequest", "success": False, "errorCode": 640004,
                                      "args": {"secret-marker": "x"}}) + "\n")
            script = os.path.join(os.path.dirname(os.path.abspath(__file__)), "journal_check.py")
            run = subprocess.run([sys.executable, script, path], capture_output=True, text=True)
            self.assertEqual(run.returncode, 1)
            self.assertIn("pid 7, getProvisionedApi at journal line 1", run.stderr)
            self.assertIn("line 3: processRequest failed 640004", run.stderr)
            self.assertNotIn("secret-marker", run.stderr)
            missing = subprocess.run([sys.executable, script, os.path.join(folder, "none.jsonl")])
            self.assertEqual(missing.returncode, 0)


if __name__ == "__main__":
    unittest.main()
