#!/usr/bin/python3
"""The explorer's own parts that need no client: the screens and dialogs it finds in the sources, its
replay files, and the regression replays kept in tests/explorer/replays/."""
import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import explorer  # noqa: E402

REPLAYS = os.path.join(explorer.SOURCE, "tests", "explorer", "replays")


class ExplorerTest(unittest.TestCase):
    def test_routes_in_sources(self):
        routes = explorer.routes_in_sources()
        # A screen, a dialog, a route of a subclass of a subclass, a waiting animation, a tooltip.
        for name in ("tokenScreen", "kyvDialog", "advancedScreen", "operationLoadingRoute", "tooltipWidget",
                     "datePickerDialog", "introductionScreen"):
            self.assertIn(name, routes)
        # Widgets that name themselves but are no route, and pages inside a route.
        for name in ("desktopHomeScreen", "linuxProxyScreen", "tooltipConfirmButton", "navigator"):
            self.assertNotIn(name, routes)
        # Every screen the explorer counts as unreachable on a desktop is still in the sources.
        self.assertEqual(set(explorer.NOT_ON_DESKTOP) - routes, set())

    def test_replay_file_keeps_the_actions(self):
        actions = [["run", "seen"], ["start", "link", "scenario=demo", "nordbank", "register", "localhost"],
                   ["type", "a b'c\"d"], ["click", "push button", "Show input", "0"], ["keys", "Tab", "shift+Tab"]]
        with tempfile.TemporaryDirectory() as folder:
            path = os.path.join(folder, "replay.txt")
            explorer.write_replay(path, 42, 250, actions, "client 1 of run 1 ended with exit code 1\nmore")
            self.assertEqual(explorer.parse_actions(path), (250, actions))

    def test_regression_replays_are_readable_and_hold_no_engine_secret(self):
        secrets = set(explorer.ENGINE_SECRETS.values())
        for name in sorted(os.listdir(REPLAYS)):
            if not name.endswith(".txt"):
                continue
            with self.subTest(name):
                throttle, actions = explorer.parse_actions(os.path.join(REPLAYS, name))
                self.assertIsNotNone(throttle)
                self.assertTrue(actions)
                typed = {w for a in actions if a[0] in ("type", "fill-registration", "fill-operation") for w in a[1:]}
                self.assertEqual(typed & secrets, set())


if __name__ == "__main__":
    unittest.main()
