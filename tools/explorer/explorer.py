#!/usr/bin/python3
"""Random explorer: drives the real client with seeded random user actions against the stand-in engine
with random latency and failures, and stops at the first crash, sanitizer report, fatal Qt message, event
loop that does not answer, engine left open, damaged database or secret in the client's output.

  explorer.py [--build DIR] [--seed N] [--seconds T] [--actions N] [--start home|links|all]
              [--throttle MS] [--out DIR] [--replay FILE|DIR] [--keep-going]
              [--leaks]

Each run has a fresh home (preferences, database, log, engine state); a run starts clients one after the
other, from the home window or from request links of the demo use cases and the failure scenarios of
engine/scenarios/, and sends each one keys, typed text, clicks on visible controls (found through AT-SPI),
window resizes and closes; USB keys and the health card come and go meanwhile. A failure prints the seed
and the actions and writes them to a replay file (one action per line); --replay plays that list again.
At the end it lists the screens and dialogs reached (the navigator's "Shown and focused: NAME" lines)
and those of the client's sources that it missed. The seed fixes the engine's randomness and the choices,
but the choices also follow what the client shows, so only the replay file repeats a run's actions.
"""
import argparse
import json
import os
import random
import re
import shlex
import shutil
import signal
import sqlite3
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, os.path.join(SOURCE, "tests", "e2e"))
import journal_check  # noqa: E402
from x11_window import X11  # noqa: E402

PROBE_SECONDS = 2  # the event loop answers an AT-SPI call within this
START_SECONDS = 120  # a client under the sanitizers starts slowly
KEYS = ["Tab", "shift+Tab", "Return", "space", "Escape", "Up", "Down", "Left", "Right", "Prior", "Next",
        "ctrl+m", "BackSpace", "ctrl+a"]
SERVICES = {"nordbank": ["authenticate", "authorize", "register", "registerWithSecrets", "addToken"],
            "civitas": ["authenticate", "authorize", "register", "registerWithSecrets"],
            "tarvossa-portal": ["authenticate", "authorize", "register", "registerWithSecrets", "addToken"]}
# Scenarios a start may use: the built-in demo, PIN keys only, and the examples of engine/scenarios/.
# "usbonly": the bank's sign-in and registration take USB keys alone, so that without one inserted the
# client asks for it (hardwareTokenDialog).
USB_TYPES = [20000001, 20000003, 20000004]
SCENARIOS = {"demo": {}, "pinkeys": {"policy": {"creatableTypes": [70000002]}},
             "usbonly": {"policy": {"creatableTypes": []}, "transactions": [
                 {"service": "nordbank", "name": "usb-login", "useCase": "authenticate", "default": True,
                  "allowedTokenTypes": USB_TYPES, "dataFields": []},
                 {"service": "nordbank", "name": "usb-register", "useCase": "register", "default": True,
                  "allowedTokenTypes": USB_TYPES, "dataFields": []}]}}
# What the explorer may type that is no random text of its own: named in the actions, never printed.
ENGINE_SECRETS = {"usb-pin": "123456", "usb-puk": "12345678", "demo-user": "demo", "demo-password": "demo1234",
                  "nordbank-secret": "246810", "civitas-secret": "135790", "portal-secret": "1111"}
CLICK_ROLES = {"push button", "toggle button", "check box", "radio button", "link", "list item", "menu item",
               "page tab", "combo box", "text", "password text", "entry", "table cell", "tree item",
               "spin button", "slider", "icon", "image", "scroll bar"}
SENSIBLE_ROLES = {"push button", "toggle button", "check box", "radio button", "link", "list item",
                  "menu item", "table cell", "tree item", "page tab", "image"}
# Screens and dialogs of the sources that a desktop client never shows, and why.
NOT_ON_DESKTOP = {
    "qrCodeScannerScreen": "the phone's code scanner",
    "cameraScreen": "the phone's camera (an upload on a phone)",
    "accessibilityScreen": "Android only (screen capture)",
    "pendingTransactionsScreen": "push messages' pending links, phones only",
    "placeholderScreen": "the phone's home while a request runs",
    "updateDialog": "a newer version is announced per platform (windows, android, ios), never for Linux",
    "deviceLockWarningScreen": "a desktop counts as secured (UtilsChannel::isDeviceSecure)",
    "backToApplication": "iOS only (HomePage::_handleCompletedTransaction)",
    "imagePreview": "the camera's preview of the picture it took (CameraScreen), phones only",
}
# The main actions of screens where they are few among many controls: pressed at times on purpose.
GUIDED = {"tokenScreen": {"Delete access key", "Change Password/PIN", "Reset PIN"}}


class Failure(Exception):
    pass


# ---- the client's screens and dialogs, from its sources -------------------------------------------------

def routes_in_sources(src=os.path.join(SOURCE, "src")):
    """The objectNames of every screen and dialog the navigator can show: each class derived (directly or
    not) from Route that names itself in its constructor, and the waiting animations that LoadingDialog
    wraps (their route adds "Route")."""
    texts = {}
    for folder, _, files in os.walk(src):
        for name in files:
            if name.endswith((".h", ".cpp")):
                with open(os.path.join(folder, name), encoding="utf-8") as f:
                    texts[os.path.join(folder, name)] = f.read()
    bases = {}
    for text in texts.values():
        for cls, base in re.findall(r"class\s+(\w+)\s*(?:final\s*)?:\s*public\s+(\w+)", text):
            bases[cls] = base
    def is_route(cls):
        seen = set()
        while cls in bases and cls not in seen:
            seen.add(cls)
            cls = bases[cls]
            if cls == "Route":
                return True
        return False
    names = set()
    for text in texts.values():
        for cls, body in re.findall(r"^(\w+)::\1\([^;{]*\)[^{;]*\{(.*?)^\}", text, re.M | re.S):
            if is_route(cls):
                names.update(re.findall(r'^    setObjectName\(u"(\w+)"_s\);', body, re.M))
        names.update(n + "Route" for n in re.findall(r'LoadingDialog\s+\w+\(\w+,\s*u"(\w+)"_s\)', text))
    return names


# ---- actions and replay files ---------------------------------------------------------------------------

def parse_actions(path):
    """(throttle in ms or None, actions) of a replay file; '#' starts a comment line."""
    throttle, actions = None, []
    with open(path, encoding="utf-8") as f:
        for line in f:
            line = line.rstrip("\n")
            if not line.strip() or line.startswith("#"):
                continue
            words = shlex.split(line)
            if words[0] == "throttle":
                throttle = int(words[1])
            else:
                actions.append(words)
    return throttle, actions


def format_action(words):
    return " ".join(shlex.quote(w) for w in words)


def write_replay(path, seed, throttle, actions, reason):
    with open(path, "w", encoding="utf-8") as f:
        f.write(f"# explorer replay: seed {seed}\n# {reason.splitlines()[0] if reason else 'passed'}\n")
        f.write(f"throttle {throttle}\n")
        for words in actions:
            f.write(format_action(words) + "\n")


class Generator:
    """The seeded random source of actions. It looks at what the client shows (the last screen, the
    visible controls) to make a share of its actions sensible."""

    def __init__(self, seed, start):
        self.rng = random.Random(seed)
        self.start = start
        self.registered = 0
        self.pins = []  # set by fill-registration

    def text(self):
        r = self.rng
        kind = r.random()
        if kind < 0.15:
            return "".join(r.choice("abc123") for _ in range(r.randint(1, 3)))  # short, not checked
        if kind < 0.5:  # digits; the first is 9, which no time, code or key type of the log starts with
            return "9" + "".join(r.choice("0123456789") for _ in range(r.randint(4, 9)))
        if kind < 0.9:
            return "".join(r.choice("bcdfghjkmnpqrstvwxzBCDFGHJKLMNPQRSTVWXZ") for _ in range(r.randint(6, 14)))
        return "".join(r.choice("qwrtzpsdfghjklxcvbnm0123456789") for _ in range(r.randint(200, 600)))

    def new_run(self, first):
        # Most runs start with the introduction seen; some see it.
        self.registered, self.pins = 0, []
        words = ["run", "intro" if (not first and self.rng.random() < 0.2) else "seen"]
        return words + (["no-opener"] if self.rng.random() < 0.4 else [])

    def run_setup(self):
        """What a run may have from its start: a USB key, the health card."""
        return [a for a in (["usb", "insert", "20000001"], ["card", "insert"]) if self.rng.random() < 0.4]

    def start_action(self):
        r = self.rng
        home = self.start == "home" or (self.start == "all" and r.random() < 0.35)
        options = [f"latency={r.choice([0, 0, 300, 1500, 3000])}",
                   f"failures={r.choice([0, 0, 0.05, 0.1, 0.25])}", f"seed={r.randint(0, 10**6)}"]
        if home:
            return ["start", "home", f"scenario={r.choice(['demo', 'pinkeys'])}"] + options
        # Keys first: registrations are more likely while the run has few; the bank's registration of a
        # PIN key is the one fill-registration knows.
        if self.registered < 2 and r.random() < 0.5:
            return ["start", "link", "scenario=pinkeys", "nordbank", "register", "localhost"] + options
        if r.random() < 0.15:
            service, use_case = r.choice(["nordbank", "civitas", "tarvossa-portal"]), "register"
        else:
            service = r.choice(sorted(SERVICES))
            use_case = r.choice(SERVICES[service])
        scenario = r.choice(["demo", "pinkeys", "pinkeys"] + sorted(scenario_files()) +
                            (["usbonly"] if service == "nordbank" else []))
        host = "offline.invalid" if r.random() < 0.08 else "localhost"
        return ["start", "link", f"scenario={scenario}", service, use_case, host] + options

    def action(self, screen, controls, use_case, fresh):
        r = self.rng
        x = r.random()
        # The macro waits for the key's fields itself, so right after the start is the time for it.
        if use_case == "register" and r.random() < (0.7 if fresh else 0.1 if screen == "transactionScreen" else 0):
            self.registered += 1
            pin = "9" + "".join(r.choice("0123456789") for _ in range(7))
            self.pins.append(pin)
            return ["fill-registration", pin]
        if screen == "tokenOperationScreen" and r.random() < 0.3:
            # The current PIN: the USB key's, or one this run's registrations set; then a new one twice.
            current = r.choice(["usb-pin"] + self.pins[-2:])
            return ["fill-operation", current, "9" + "".join(r.choice("0123456789") for _ in range(7))]
        wanted = GUIDED.get(screen)
        if wanted and r.random() < 0.3:
            matching = [c for c in controls if c[1] in wanted]
            if matching:
                role, name, index = r.choice(matching)
                return ["click", role, name, str(index)]
        if x < 0.38:
            if r.random() < 0.3:
                return ["keys"] + [r.choice(["Tab", "Tab", "shift+Tab", "Down", "Return"]) for _ in range(r.randint(2, 5))]
            return ["key", r.choice(KEYS)]
        if x < 0.70 and controls:
            sensible = [c for c in controls if c[0] in SENSIBLE_ROLES]
            role, name, index = r.choice(sensible if sensible and r.random() < 0.8 else controls)
            return ["click", role, name, str(index)]
        if x < 0.82:
            return ["type", self.text()]
        if x < 0.84:
            name = r.choice(["usb-pin", "usb-puk", "demo-user", "demo-password", "nordbank-secret"])
            return ["type-secret", name]
        if x < 0.90:
            w, h = r.choice([(550, 700), (900, 500), (1000, 400), (360, 640), (420, 300), (1024, 768)])
            return ["resize", str(w), str(h)]
        if x < 0.95:
            return r.choice([["usb", "insert", r.choice(["20000001", "20000003", "20000004"])],
                             ["usb", "remove"], ["card", "insert"], ["card", "remove"]])
        if x < 0.96:
            return ["close"]
        if x < 0.97:
            return ["pause", str(r.choice([500, 1000, 4000]))]  # the user waits
        return ["key", r.choice(["Escape", "Return"])]


# ---- X and D-Bus ----------------------------------------------------------------------------------------

def descendants(pid):
    out = []
    try:
        children = subprocess.run(["ps", "-o", "pid=", "--ppid", str(pid)], capture_output=True,
                                  text=True).stdout.split()
    except OSError:
        return out
    for child in map(int, children):
        out.append(child)
        out.extend(descendants(child))
    return out


def end_process(pid):
    try:
        os.kill(pid, signal.SIGTERM)
    except (ProcessLookupError, PermissionError):
        pass


def wait_until(what, seconds, probe, interval=0.1):
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        value = probe()
        if value:
            return value
        time.sleep(interval)
    raise Failure(f"timed out after {seconds} s waiting for {what}")


class Desktop:
    """Xvfb, a session bus with the accessibility bus on it and an unlocked keyring, all of its own."""

    def __init__(self, work):
        self.work, self.pids, self.parents = work, [], []
        self.env = dict(os.environ)
        runtime = os.path.join(work, "runtime")
        keyring_data = os.path.join(work, "keyring-data")
        os.makedirs(runtime, mode=0o700, exist_ok=True)
        os.makedirs(keyring_data, exist_ok=True)
        self.env.update(XDG_RUNTIME_DIR=runtime, XDG_DATA_HOME=keyring_data)
        for key in ("DBUS_SESSION_BUS_ADDRESS", "DISPLAY", "GNOME_KEYRING_CONTROL"):
            self.env.pop(key, None)
        read, write = os.pipe()
        xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write), "-screen", "0", "1280x1024x24", "-nolisten",
                                 "tcp"], pass_fds=(write,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write)
        self.pids.append(xvfb.pid)
        display = os.read(read, 32).decode().strip()
        os.close(read)
        if not display:
            raise Failure("could not start Xvfb")
        self.env["DISPLAY"] = ":" + display
        wait_until("the X server", 20, lambda: subprocess.run(["xdpyinfo"], env=self.env,
                                                              capture_output=True).returncode == 0)
        out = subprocess.run(["dbus-daemon", "--session", "--fork", "--nopidfile", "--print-address=1",
                              "--print-pid=1"], capture_output=True, text=True, env=self.env).stdout.split("\n")
        self.env["DBUS_SESSION_BUS_ADDRESS"] = out[0]
        self.pids.append(int(out[1]))
        launcher = subprocess.Popen(["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"], env=self.env,
                                    stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.pids.append(launcher.pid)
        self.parents.append(launcher.pid)
        wait_until("the accessibility bus", 20, lambda: self.dbus("org.a11y.Bus", "/org/a11y/bus",
                                                                  "org.a11y.Bus.GetAddress") is not None)
        keyring = subprocess.run(["gnome-keyring-daemon", "--unlock", "--components=secrets"], input="explorer",
                                 capture_output=True, text=True, env=self.env).stdout
        for line in keyring.splitlines():
            if "=" in line:
                key, value = line.split("=", 1)
                self.env[key] = value
        owner = wait_until("the keyring", 20, lambda: self.dbus(
            "org.freedesktop.DBus", "/", "org.freedesktop.DBus.GetConnectionUnixProcessID",
            "string:org.freedesktop.secrets"))
        match = re.search(r"uint32 (\d+)", owner)
        if match:
            self.pids.append(int(match.group(1)))
        self.env["QT_LINUX_ACCESSIBILITY_ALWAYS_ON"] = "1"
        # pyatspi talks to the bus named in the environment when it is first imported.
        os.environ.update({k: self.env[k] for k in ("DISPLAY", "DBUS_SESSION_BUS_ADDRESS", "XDG_RUNTIME_DIR")})
        global pyatspi, Atspi
        import gi
        gi.require_version("Atspi", "2.0")
        import pyatspi
        from gi.repository import Atspi
        Atspi.set_timeout(PROBE_SECONDS * 1000, START_SECONDS * 1000)

    def dbus(self, dest, path, method, *args):
        run = subprocess.run(["dbus-send", "--session", "--print-reply", f"--dest={dest}", path, method, *args],
                             capture_output=True, text=True, env=self.env)
        return run.stdout if run.returncode == 0 else None

    def close(self):
        children = [c for p in self.parents for c in descendants(p)]
        for pid in self.pids + children:
            end_process(pid)


DIALOG_ROLES = ("dialog", "file chooser", "alert")


def walk_frames(app, walk):
    """Walks the client's own windows, never a file dialog of it."""
    for i in range(app.childCount):
        child = app.getChildAtIndex(i)
        if child is not None and child.getRoleName() not in DIALOG_ROLES:
            walk(child, 1)


# ---- one run: a fresh home, clients one after the other ------------------------------------------------

def scenario_files():
    folder = os.path.join(SOURCE, "engine", "scenarios")
    return {os.path.splitext(n)[0]: os.path.join(folder, n) for n in os.listdir(folder) if n.endswith(".json")}


class Run:
    def __init__(self, explorer, number, intro_seen, no_opener=False):
        self.x, self.number = explorer, number
        self.home = os.path.join(explorer.work, f"run{number}")
        shutil.rmtree(self.home, ignore_errors=True)
        env = dict(explorer.desktop.env)
        paths = {"HOME": "", "XDG_CONFIG_HOME": ".config", "XDG_DATA_HOME": ".local/share",
                 "XDG_CACHE_HOME": ".cache", "TARVOSSA_SIM_HOME": "sim", "TMPDIR": "tmp"}
        for key, sub in paths.items():
            env[key] = os.path.join(self.home, sub)
            os.makedirs(env[key], exist_ok=True)
        self.reports = os.path.join(self.home, "sanitizer")
        os.makedirs(self.reports)
        lsan = os.path.join(SOURCE, "tests", "lsan.supp")
        env["ASAN_OPTIONS"] = (f"halt_on_error=1:abort_on_error=0:log_path={self.reports}/asan:"
                               f"detect_leaks={1 if explorer.args.leaks else 0}")
        env["LSAN_OPTIONS"] = f"suppressions={lsan}"
        env["UBSAN_OPTIONS"] = f"halt_on_error=1:print_stacktrace=1:log_path={self.reports}/ubsan"
        env["QT_QPA_PLATFORM"] = "xcb"
        if no_opener:  # no xdg-open or browser on the client's PATH: a link shows unopenedLinkDialog
            env["PATH"] = os.path.join(self.home, "no-programs")
            os.makedirs(env["PATH"])
        env["QT_MESSAGE_PATTERN"] = "%{if-fatal}QFATAL %{endif}%{if-critical}QCRITICAL %{endif}%{message}"
        self.env = env
        self.data = os.path.join(env["XDG_DATA_HOME"], "Morvane", "Orvalis")
        self.log = os.path.join(self.data, "kyv_app.log")
        self.journal = os.path.join(env["TARVOSSA_SIM_HOME"], "journal.jsonl")
        self.killed = []
        if intro_seen:
            os.makedirs(os.path.join(env["XDG_CONFIG_HOME"], "Morvane"), exist_ok=True)
            with open(os.path.join(env["XDG_CONFIG_HOME"], "Morvane", "Orvalis.conf"), "w") as f:
                f.write("[General]\nfirstUsage=false\n")

    def sim(self, *args):
        return subprocess.run([os.path.join(self.x.build, "tarvossa-sim"), *args], env=self.env,
                              capture_output=True, text=True)

    def write_scenario(self, name, options):
        scenario = json.loads(json.dumps(SCENARIOS.get(name, {})))
        if name in scenario_files():
            with open(scenario_files()[name], encoding="utf-8") as f:
                scenario = json.load(f)
        policy = scenario.setdefault("policy", {})
        policy.update(randomLatencyMillis=int(options.get("latency", 0)),
                      randomFailureRate=float(options.get("failures", 0)), randomSeed=int(options.get("seed", 0)))
        path = os.path.join(self.home, "scenario.json")
        with open(path, "w", encoding="utf-8") as f:
            json.dump(scenario, f)
        if name in scenario_files():  # "@file:" references are beside the original
            for entry in os.listdir(os.path.dirname(scenario_files()[name])):
                source = os.path.join(os.path.dirname(scenario_files()[name]), entry)
                if os.path.isdir(source) and not os.path.exists(os.path.join(self.home, entry)):
                    shutil.copytree(source, os.path.join(self.home, entry))
        self.env["TARVOSSA_SIM_SCENARIO"] = path

    def check_end(self, client_name):
        """At the end of a client: the engine closed, the database sound, no secret in the output."""
        faults = journal_check.unpaired_opens(journal_check.read_journal(self.journal), self.killed)
        if faults:
            raise Failure(f"{client_name}: a client left the engine open\n" +
                          journal_check.describe(journal_check.read_journal(self.journal), faults))
        db = os.path.join(self.data, "kyv.db")
        if os.path.exists(db):
            connection = sqlite3.connect(f"file:{db}?mode=ro", uri=True)
            try:
                result = connection.execute("PRAGMA integrity_check").fetchall()
            finally:
                connection.close()
            if result != [("ok",)]:
                raise Failure(f"{client_name}: the database is damaged: {result[:5]}")
        outputs = [self.log] + [os.path.join(self.home, n) for n in os.listdir(self.home)
                                if n.startswith("client") and n.endswith((".out", ".err"))]
        text = ""
        for path in outputs:
            if os.path.exists(path):
                with open(path, encoding="utf-8", errors="replace") as f:
                    # The proxy's host and port are logged by design (its user and password masked).
                    text += "".join(l for l in f if "Proxy configuration for " not in l)
        for secret, shown in self.x.typed:
            if len(secret) >= 4 and re.search(r"(?<![0-9A-Za-z])" + re.escape(secret) + r"(?![0-9A-Za-z])"
                                              if secret.isdigit() else re.escape(secret), text):
                raise Failure(f"{client_name}: a typed text reached the client's log or output: {shown}")


class Client:
    def __init__(self, run, number, args, use_case):
        self.run, self.number, self.use_case = run, number, use_case
        self.name = f"client {number} of run {run.number}"
        base = os.path.join(run.home, f"client{number}")
        self.out, self.err = open(base + ".out", "w"), open(base + ".err", "w")
        self.process = subprocess.Popen([os.path.join(run.x.build, "orvalis"), *args], env=run.env, cwd=run.home,
                                        stdout=self.out, stderr=self.err, stdin=subprocess.DEVNULL)
        self.pid = self.process.pid
        self.window = None
        self.closed = False  # the explorer closed its window
        self.ended_code = None

    def running(self):
        if self.ended_code is None and self.process.poll() is not None:
            self.ended_code = self.process.returncode
            self.out.close()
            self.err.close()
        return self.ended_code is None

    def windows(self):
        run = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(self.pid)],
                             capture_output=True, text=True, env=self.run.x.desktop.env)
        return [int(w) for w in run.stdout.split()]

    def file_dialogs(self):
        """The client's top-level windows other than its main window while AT-SPI shows a dialog of its own
        beside the main window (the save dialog of the support mail, titled "Orvalis" too). The explorer
        only saves in it (Return: the offered ~/Documents/OrvalisLog.zip of the run's home) or cancels it: a
        click or key in it could take it anywhere in the file system."""
        try:
            app = self.run.x.app or self.run.x.application()
            roles = [app.getChildAtIndex(i).getRoleName() for i in range(app.childCount)] if app else []
        except Exception:
            roles = []
        if not any(role in DIALOG_ROLES for role in roles):
            return []
        windows = self.windows()
        return [w for w in windows if w != min(windows)]


class Explorer:
    def __init__(self, args, desktop):
        self.args = args
        self.desktop = desktop
        self.build = os.path.abspath(args.build)
        self.work = args.work
        self.actions = []  # what was done, for the replay file
        self.typed = []  # (text, how a report shows it)
        self.reached = set()
        self.seed = args.seed
        self.throttle = args.throttle
        self.client = None
        self.run = None
        self.runs = 0
        self.clients = 0
        self.log_from = 0
        self.screen = None
        self.app = None
        self.failures = 0

    # -- the client's state, read from its log and through AT-SPI
    def read_log(self):
        try:
            with open(self.run.log, "rb") as f:
                f.seek(self.log_from)
                chunk = f.read()
        except FileNotFoundError:
            return
        self.log_from += len(chunk)
        for name in re.findall(rb"Shown and focused: (\w+)", chunk):
            self.screen = name.decode()
            self.reached.add(self.screen)
        for name in re.findall(rb"Closed: \w+, back on: (\w+)", chunk):
            self.screen = name.decode()

    def log_has(self, start, text):
        try:
            with open(self.run.log, "rb") as f:
                f.seek(start)
                return text.encode() in f.read()
        except FileNotFoundError:
            return False

    def application(self):
        desktop = pyatspi.Registry.getDesktop(0)
        for i in range(desktop.childCount):
            try:
                app = desktop.getChildAtIndex(i)
                if app is not None and app.get_process_id() == self.client.pid:
                    return app
            except Exception:
                continue
        return None

    def probe(self):
        """The client's event loop answers within PROBE_SECONDS: an AT-SPI call to the application is
        answered on its user-interface thread. Only the calls to the client are timed; an answer that the
        object has gone (a window closed meanwhile) is no failure."""
        app = self.app or self.application()
        if app is None:
            if self.client.running():
                raise Failure("the client is not on the accessibility bus")
            return
        def timed(call):
            started = time.monotonic()
            try:
                return call()
            except Exception as error:
                if time.monotonic() - started >= PROBE_SECONDS - 0.1 or "imeout" in str(error):
                    raise TimeoutError(str(error)) from error
                raise
            finally:
                if time.monotonic() - started > PROBE_SECONDS:
                    raise TimeoutError(f"answered after {time.monotonic() - started:.1f} s")
        try:
            count = timed(lambda: app.childCount)
            window = timed(lambda: app.getChildAtIndex(0)) if count else None
            if window is not None:
                timed(lambda: window.queryComponent().getExtents(pyatspi.DESKTOP_COORDS))
        except TimeoutError as error:
            # A closed window's client may wait for its engine calls while it ends.
            if self.client.running() and not self.client.closed:
                raise Failure(f"the event loop did not answer within {PROBE_SECONDS} s ({error}) on "
                              f"{self.screen}; the client's threads:\n{threads(self.client.pid)}")
        except Exception:
            self.app = None  # gone under the call (a window closed meanwhile); asked again next time

    def _visit_showing(self, visit, done=lambda: False):
        """Calls visit(obj, role, name) for each object that shows, depth first in the tree's order."""
        def walk(obj, depth):
            if obj is None or depth > 40 or done():
                return
            try:
                role = obj.getRoleName()
                if role != "application" and not obj.getState().contains(pyatspi.STATE_SHOWING):
                    return
                name = obj.name or ""
                count = obj.childCount
            except Exception:
                return
            visit(obj, role, name)
            for i in range(min(count, 200)):
                try:
                    walk(obj.getChildAtIndex(i), depth + 1)
                except Exception:
                    continue
        walk_frames(self.app or self.application(), walk)

    def controls(self, limit=400):
        """(role, name, index) of the visible controls, in the tree's order."""
        found, counts = [], {}

        def visit(obj, role, name):
            if role in CLICK_ROLES:
                counts[(role, name)] = counts.get((role, name), 0) + 1
                found.append((role, name, counts[(role, name)] - 1))
        try:
            self._visit_showing(visit, lambda: len(found) >= limit)
        except Exception:
            pass
        return found

    def find_control(self, role, name, index):
        matches = []
        try:
            self._visit_showing(lambda obj, r, n: matches.append(obj) if (r, n) == (role, name) else None)
            if index < len(matches):
                return matches[index].queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        except Exception:
            return None
        return None

    # -- actions
    def xdo(self, *args):
        subprocess.run(["xdotool", *args], env=self.desktop.env, capture_output=True, timeout=120)

    def focus(self):
        dialogs = self.client.file_dialogs()
        windows = [w for w in self.client.windows() if w not in dialogs]
        if windows:
            newest = max(windows)
            if newest != self.client.window:
                self.client.window = newest
                self.xdo("windowfocus", "--sync", str(newest))

    def start(self, words):
        options = dict(w.split("=", 1) for w in words if "=" in w)
        plain = [w for w in words[1:] if "=" not in w]
        self.run.write_scenario(options.get("scenario", "demo"), options)
        use_case = None
        if plain[0] == "home":
            args = []
        else:
            service, use_case, host = plain[1:4]
            made = self.run.sim("request", "--service", service, "--use-case", use_case, "--host", host)
            if made.returncode != 0:  # a service the scenario does not have: its home window instead
                args, use_case = [], None
            else:
                args = [made.stdout.strip()]
        self.clients += 1
        log_start = os.path.getsize(self.run.log) if os.path.exists(self.run.log) else 0
        self.client = Client(self.run, self.clients, args, use_case)
        self.client.log_start = log_start
        print(f"explorer: {self.client.name} (pid {self.client.pid}): {format_action(words)}", flush=True)
        self.app = None
        self.screen = None
        # Wait for the window (the sanitizer build starts slowly); the client may also end first.
        def shown():
            if not self.client.running():
                return True
            return bool(self.client.windows())
        wait_until(f"the window of {self.client.name}", START_SECONDS, shown, 0.2)
        if self.client.running():
            self.focus()
            wait_until(f"{self.client.name} on the accessibility bus", START_SECONDS,
                       lambda: not self.client.running() or self.application() is not None, 0.2)
            if self.client.running():
                self.app = self.application()

    def perform(self, words):
        kind = words[0]
        c = self.client
        if kind == "start":
            self.start(words)
            return
        if kind in ("usb", "card"):
            self.run.sim(f"{words[1]}-{kind}", *(["--type", words[2]] if len(words) > 2 else []))
            return
        if c is None or not c.running():
            return  # a replayed action for a client that has ended already
        dialogs = c.file_dialogs() if kind in ("key", "keys", "type", "type-secret", "click", "fill-operation",
                                                "fill-registration", "file-dialog") else []
        if kind == "file-dialog":
            if dialogs:
                self.xdo("windowfocus", "--sync", str(max(dialogs)))
                self.xdo("key", "Return" if words[1] == "save" else "Escape")
                self.client.window = None
            return
        if dialogs:
            return  # keys and clicks go to the client's own windows only
        if kind == "pause":
            end = time.monotonic() + int(words[1]) / 1000
            while time.monotonic() < end and c.running():
                time.sleep(0.05)
        elif kind in ("key", "keys"):
            self.focus()
            self.xdo("key", "--delay", "40", *words[1:])
        elif kind == "type":
            self.focus()
            self.typed.append((words[1], words[1] if len(words[1]) < 40 else f"{words[1][:20]}... ({len(words[1])})"))
            self.xdo("type", "--delay", "5" if len(words[1]) > 40 else "25", "--", words[1])
        elif kind == "type-secret":
            self.focus()
            self.typed.append((ENGINE_SECRETS[words[1]], f"the engine's {words[1]}"))
            self.xdo("type", "--delay", "25", "--", ENGINE_SECRETS[words[1]])
        elif kind == "click":
            extents = self.find_control(words[1], words[2], int(words[3]))
            if extents is not None and extents.width > 0 and extents.height > 0:
                self.xdo("mousemove", str(extents.x + extents.width // 2), str(extents.y + extents.height // 2),
                         "click", "1")
        elif kind == "resize":
            windows = c.windows()
            if windows:
                self.xdo("windowsize", str(min(windows)), words[1], words[2])
        elif kind == "close":
            windows = c.windows()
            if windows:
                c.closed = len(windows) == 1
                X11(self.desktop.env["DISPLAY"]).close_window(max(windows))
        elif kind == "fill-operation":
            # A PIN change: the current PIN (a name of ENGINE_SECRETS or a PIN this run set), the new one twice.
            current = ENGINE_SECRETS.get(words[1], words[1])
            self.typed.append((current, f"the engine's {words[1]}" if words[1] in ENGINE_SECRETS else current))
            self.typed.append((words[2], words[2]))
            self.focus()
            for step in (["type", current], ["key", "Tab", "Tab"], ["type", words[2]], ["key", "Tab", "Tab"],
                         ["type", words[2]], ["key", "Return"]):
                if step[0] == "type":
                    self.xdo("type", "--delay", "25", "--", step[1])
                else:
                    self.xdo("key", "--delay", "40", *step[1:])
        elif kind == "fill-registration":
            pin = words[1]
            self.typed.append((pin, pin))
            # Once the key's fields are ready and the first field has the focus (or 30 s have gone).
            end = time.monotonic() + 30
            while time.monotonic() < end and c.running() and not self.log_has(c.log_start, "Keyboard focus on the field: "):
                time.sleep(0.1)
            self.focus()
            for step in (["type", "erika.m"], ["key", "Tab", "Tab"], ["type", "erika@example.org"],
                         ["key", "Tab", "Tab", "Tab", "ctrl+a"], ["type", "Explorer key"], ["key", "Tab", "Tab"],
                         ["type", pin], ["key", "Tab", "Tab"], ["type", pin], ["key", "Return"]):
                if step[0] == "type":
                    self.xdo("type", "--delay", "25", "--", step[1])
                else:
                    self.xdo("key", "--delay", "40", *step[1:])

    def check(self):
        """After each action: the client runs (or ended with 0 for a reason), no sanitizer report, no fatal
        Qt message, and its event loop answers."""
        reports = [os.path.join(self.run.reports, n) for n in sorted(os.listdir(self.run.reports))]
        if reports:
            # The sanitizer ends the process once its report is written.
            if self.client is not None:
                end = time.monotonic() + 30
                while self.client.running() and time.monotonic() < end:
                    time.sleep(0.1)
            raise Failure("sanitizer report " + reports[0] + "\n" + top_frames(reports[0]))
        c = self.client
        if c is None:
            return
        with open(c.err.name, encoding="utf-8", errors="replace") as f:
            for line in f:
                if line.startswith(("QFATAL", "ASSERT")) or "ASSERT failure" in line:
                    raise Failure(f"{c.name}: fatal Qt message: {line.strip()[:300]}")
        if not c.running():
            if c.ended_code != 0:
                raise Failure(f"{c.name} ended with exit code {c.ended_code}")
            if c.use_case is None and not c.closed:
                raise Failure(f"{c.name} (the home window) ended by itself")
            return
        self.probe()

    def end_client(self):
        """Closes the client's window if it still runs and waits for its end; then the checks of a client's
        end."""
        c = self.client
        if c is None:
            return
        if c.running():
            # As a user does: the topmost window first (a file dialog blocks the main window's close).
            end = time.monotonic() + 60
            while c.running() and time.monotonic() < end:
                windows = c.windows()
                if windows:
                    c.closed = True
                    X11(self.desktop.env["DISPLAY"]).close_window(max(windows))
                step = time.monotonic() + 5
                while c.running() and time.monotonic() < step and c.windows() == windows:
                    time.sleep(0.1)
            if c.running():
                self.run.killed.append(c.pid)
                c.process.kill()
                c.process.wait()
                c.running()
                raise Failure(f"{c.name} did not end within 60 s after its window was closed")
        self.check()
        self.read_log()
        self.client = None
        self.run.check_end(c.name)

    def new_run(self, words):
        if self.run is not None:
            try:
                self.end_client()
            except Failure:
                self.actions.pop()  # the failure belongs to the run before this line
                raise
        self.runs += 1
        self.run = Run(self, self.runs, words[1] == "seen", "no-opener" in words)
        self.log_from = 0

    # -- the loop
    def step(self, words):
        if words[0] == "run":
            self.new_run(words)
            return
        if words[0] == "start" and self.client is not None:
            self.end_client()
        if self.run is None:
            self.new_run(["run", "seen"])
        self.perform(words)
        if self.throttle:
            time.sleep(self.throttle / 1000)
        self.check()
        self.read_log()
        if self.client is not None and not self.client.running():
            self.end_client()

    def run_actions(self):
        """The actions of the current run, from its "run" line on: a run starts from a fresh home, so they
        are what a replay needs."""
        starts = [i for i, words in enumerate(self.actions) if words[0] == "run"]
        return self.actions[starts[-1]:] if starts else list(self.actions)

    def failed(self, reason):
        """--keep-going: writes the failure's replay file, ends the client and goes on with a new run."""
        self.failures += 1
        path = save_failure(self.args, self.seed, self.throttle, self.run_actions(), reason, self.failures)
        print(f"explorer: FAILED (seed {self.seed}, failure {self.failures}): {reason}\n"
              f"explorer: replay file {path}", file=sys.stderr, flush=True)
        if self.client is not None and self.client.running():
            self.client.process.kill()
            self.client.process.wait()
        self.client = None
        self.run = None

    def explore(self, replay=None):
        generator = Generator(self.seed, self.args.start)
        deadline = time.monotonic() + self.args.seconds if self.args.seconds else None
        per_run = 200  # actions per run before a fresh home
        done = 0
        queue = list(replay) if replay is not None else None
        pending = []
        try:
            while True:
                if queue is not None:
                    if not queue:
                        break
                    words = queue.pop(0)
                else:
                    if (deadline and time.monotonic() >= deadline) or (self.args.actions and done >= self.args.actions):
                        break
                    if self.run is None or done % per_run == per_run - 1:
                        words = generator.new_run(self.run is None)
                        pending = generator.run_setup()
                    elif pending:
                        words = pending.pop(0)
                    elif self.client is None or not self.client.running():
                        words = generator.start_action()
                    else:
                        self.read_log()
                        fresh = self.actions[-1][0] == "start"
                        if self.client.file_dialogs():
                            words = ["file-dialog", generator.rng.choice(["save", "cancel"])]
                        else:
                            words = generator.action(self.screen, self.controls(), self.client.use_case, fresh)
                self.actions.append(words)
                done += 1
                try:
                    self.step(words)
                except Failure as failure:
                    if not self.args.keep_going:
                        raise
                    self.failed(str(failure))
            if self.run is not None:
                try:
                    self.end_client()
                except Failure as failure:
                    if not self.args.keep_going:
                        raise
                    self.failed(str(failure))
        finally:
            if self.client is not None and self.client.running():
                self.client.process.kill()
                self.client.process.wait()
        return done


def threads(pid):
    """Name, state and kernel wait of each thread of the process, as the end-to-end tests report them."""
    lines = []
    for task in sorted(os.listdir(f"/proc/{pid}/task")) if os.path.isdir(f"/proc/{pid}/task") else []:
        try:
            with open(f"/proc/{pid}/task/{task}/stat") as f:
                stat = f.read()
            with open(f"/proc/{pid}/task/{task}/wchan") as f:
                wchan = f.read()
        except OSError:
            continue
        name = stat[stat.index("(") + 1:stat.rindex(")")]
        lines.append(f"  {name} {stat[stat.rindex(')') + 2]} {wchan}")
    return "\n".join(lines)


def save_failure(args, seed, throttle, actions, reason, number=None):
    os.makedirs(args.out, exist_ok=True)
    suffix = f"-{number}" if number else ""
    path = os.path.join(os.path.abspath(args.out), f"explorer-failure-{seed}{suffix}.txt")
    write_replay(path, seed, throttle, actions, reason)
    return path


def top_frames(path, count=14):
    with open(path, encoding="utf-8", errors="replace") as f:
        lines = f.read().splitlines()
    head = [l for l in lines if l.startswith("==") or "ERROR" in l or "runtime error" in l][:3]
    frames = [l.strip() for l in lines if re.match(r"\s*#\d+ ", l)][:count]
    return "\n".join(head + frames)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--build", default=os.path.join(SOURCE, "build", "asan"),
                        help="the build folder with orvalis and tarvossa-sim (default: build/asan)")
    parser.add_argument("--seed", type=int, default=None, help="the random seed (default: from the time)")
    parser.add_argument("--seconds", type=float, default=0, help="time budget (default 600 without --actions)")
    parser.add_argument("--actions", type=int, default=0, help="action budget")
    parser.add_argument("--start", choices=["home", "links", "all"], default="all",
                        help="start clients from the home window, request links or both (default)")
    parser.add_argument("--throttle", type=int, default=None, help="pause after each action in ms (default 100)")
    parser.add_argument("--out", default=".", help="folder for the replay file of a failure (default: here)")
    parser.add_argument("--replay", help="play a replay file again, or each *.txt file of a folder")
    parser.add_argument("--work", help="scratch folder (default: a new temporary one, removed when passed)")
    parser.add_argument("--leaks", action="store_true", help="let LeakSanitizer report at each client's end")
    parser.add_argument("--keep-going", action="store_true",
                        help="after a failure write its replay file and go on with a new run")
    args = parser.parse_args()
    work = args.work or tempfile.mkdtemp(prefix="orvalis-explorer-")
    os.makedirs(work, exist_ok=True)
    if args.replay and os.path.isdir(args.replay):
        files = sorted(os.path.join(args.replay, n) for n in os.listdir(args.replay) if n.endswith(".txt"))
        print(f"explorer: {len(files)} replay files in {args.replay}")
    else:
        files = [args.replay] if args.replay else [None]
    if not files:
        return 0
    desktop = Desktop(work)
    failed = 0
    try:
        for number, path in enumerate(files):
            failed += explore_once(args, desktop, os.path.join(work, f"session{number}"), path)
    finally:
        desktop.close()
    if not failed and not args.work:
        shutil.rmtree(work, ignore_errors=True)
    return 1 if failed else 0


def explore_once(args, desktop, work, replay_path):
    """One exploration (random, or the replay of a file); 1 when it failed."""
    replay, throttle, seed = None, args.throttle, args.seed
    if replay_path:
        file_throttle, replay = parse_actions(replay_path)
        with open(replay_path, encoding="utf-8") as f:
            match = re.search(r"seed (\d+)", f.read())
        seed = int(match.group(1)) if match else 0
        throttle = throttle if throttle is not None else file_throttle
    settings = argparse.Namespace(**vars(args))
    settings.seed = seed if seed is not None else int(time.time() * 1000) % 10**9
    settings.throttle = throttle if throttle is not None else 100
    settings.work = work
    if not replay and not args.seconds and not args.actions:
        settings.seconds = 600
    os.makedirs(work, exist_ok=True)
    explorer = Explorer(settings, desktop)
    what = f"replay of {replay_path}" if replay_path else f"seed {settings.seed}"
    print(f"explorer: {what}, build {explorer.build}, work {work}", flush=True)
    started = time.monotonic()
    try:
        done = explorer.explore(replay)
    except Failure as failure:
        reason = str(failure)
        path = save_failure(args, settings.seed, settings.throttle, explorer.run_actions(), reason)
        print(f"explorer: FAILED ({what}) after {len(explorer.actions)} actions "
              f"({time.monotonic() - started:.0f} s): {reason}", file=sys.stderr)
        print("explorer: the last actions:\n  " +
              "\n  ".join(format_action(a)[:160] for a in explorer.actions[-30:]), file=sys.stderr)
        print(f"explorer: replay file {path}; scratch folder kept: {work}", file=sys.stderr)
        report(explorer)
        return 1
    if explorer.failures:
        print(f"explorer: {explorer.failures} failures (seed {settings.seed}), {done} actions, "
              f"{time.monotonic() - started:.0f} s", file=sys.stderr)
        report(explorer)
        return 1
    print(f"explorer: passed ({what}): {done} actions, {explorer.runs} runs, {explorer.clients} clients,"
          f" {time.monotonic() - started:.0f} s")
    report(explorer)
    return 0


def report(explorer):
    known = routes_in_sources()
    desktop = sorted(known - set(NOT_ON_DESKTOP))
    reached = sorted(explorer.reached)
    missed = [n for n in desktop if n not in explorer.reached] if not explorer.args.replay else []
    print(f"explorer: reached {len([n for n in desktop if n in explorer.reached])} of {len(desktop)} screens and"
          f" dialogs: {' '.join(reached)}")
    if missed:
        print(f"explorer: missed: {' '.join(missed)}")
    unknown = sorted(explorer.reached - known)
    if unknown:
        print(f"explorer: reached but not found in the sources: {' '.join(unknown)}")


if __name__ == "__main__":
    sys.exit(main())
