#!/usr/bin/python3
"""Looks at the client through the screen readers' interface (AT-SPI), as a screen reader would.

    atspi_probe.py check-tree            every focusable object that shows has a name and a real role
    atspi_probe.py wait-for ROLE NAME    until an object with that role and name shows
    atspi_probe.py expect-focus NAME     until the focused object has that name
    atspi_probe.py described NAME TEXT   until the focused object NAME has TEXT in its description
                                         (the empty TEXT: until its description is empty)
    atspi_probe.py tab-to NAME           presses Tab until the focused object has that name
    atspi_probe.py reading-order NAME... the focused object has the first name; Tab moves it to each next
    atspi_probe.py alert TITLE CODE      an alert named TITLE whose description ends in CODE holds the focus
    atspi_probe.py listen-alert FILE     writes the name and description of the first alert that appears
    atspi_probe.py no-text SECRET        no object's name, description or text holds SECRET
    atspi_probe.py set-text NAME TEXT    sets the text of the editable object NAME to TEXT (EditableText's
                                         SetTextContents, as on-screen keyboards and voice input do)
    atspi_probe.py insert-text NAME TEXT inserts TEXT at the start of the editable object NAME (InsertText)
    atspi_probe.py press NAME            does the action "Press" of the object NAME (a button)

Every wait polls with an overall deadline; a failed check prints what it saw and exits with 1.
"""
import subprocess
import sys
import time

import pyatspi

DEADLINE = 30  # seconds for each wait
APP_NAME = "Orvalis"


def fail(message):
    print("atspi_probe: " + message, file=sys.stderr)
    sys.exit(1)


def client():
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        app = desktop.getChildAtIndex(i)
        if app is not None and app.name == APP_NAME:
            return app
    return None


def states(obj):
    return obj.getState()


def showing(obj):
    return states(obj).contains(pyatspi.STATE_SHOWING)


def walk(obj):
    """The objects that show, depth first in the tree's order (the order a screen reader reads)."""
    if obj is None:
        return
    try:
        if obj.getRole() != pyatspi.ROLE_APPLICATION and not showing(obj):
            return
        count = obj.childCount
    except Exception:  # gone while we looked
        return
    yield obj
    for i in range(count):
        try:
            child = obj.getChildAtIndex(i)
        except Exception:
            continue
        yield from walk(child)


def describe(obj):
    try:
        return "[%s] '%s' (%s)" % (obj.getRoleName(), obj.name, obj.description)
    except Exception:
        return "[gone]"


def poll(what, probe, seconds=DEADLINE):
    end = time.time() + seconds
    last = None
    while time.time() < end:
        try:
            app = client()
            if app is not None:
                found, last = probe(app)
                if found:
                    return found
        except Exception as error:  # the tree changes under us; try again
            last = "error: %s" % error
        time.sleep(0.2)
    fail("timed out waiting for %s; last seen: %s" % (what, last))


ITEM_ROLES = ("list item", "table cell", "tree item")


def focused(app):
    """The object with the keyboard focus. A list's current item says it is focused also while the list
    is not; it counts only when its list has the focus."""
    for obj in walk(app):
        if not states(obj).contains(pyatspi.STATE_FOCUSED):
            continue
        if obj.getRoleName() in ITEM_ROLES and not states(obj.parent).contains(pyatspi.STATE_FOCUSED):
            continue
        return obj
    return None


def check_tree():
    app = poll("the client", lambda a: (a, None))
    problems = []
    count = 0
    for obj in walk(app):
        if not states(obj).contains(pyatspi.STATE_FOCUSABLE):
            continue
        count += 1
        role = obj.getRoleName()
        if not obj.name.strip():
            problems.append("no name: " + describe(obj))
        if role in ("unknown", "filler", "invalid"):
            problems.append("no role: " + describe(obj))
    if problems:
        fail("\n  ".join(["%d of %d focusable objects:" % (len(problems), count)] + problems))
    print("%d focusable objects, each named and with a role" % count)


def wait_for(role, name):
    def probe(app):
        seen = []
        for obj in walk(app):
            if obj.getRoleName() == role and obj.name == name:
                return obj, None
            seen.append(describe(obj))
        return None, "; ".join(seen[-8:])

    poll("%s '%s'" % (role, name), probe)


def expect_focus(name):
    def probe(app):
        obj = focused(app)
        return (obj if obj is not None and obj.name == name else None), describe(obj) if obj else None

    return poll("the focus on '%s'" % name, probe)


def described(name, text):
    def probe(app):
        obj = focused(app)
        if obj is None or obj.name != name:
            return None, describe(obj) if obj else None
        matches = text in obj.description if text else not obj.description
        return (obj if matches else None), describe(obj)

    obj = poll("'%s' described by '%s'" % (name, text), probe)
    print("%s" % describe(obj))


def press(key):
    subprocess.run(["xdotool", "key", key], check=True)


def key_of(obj):
    """What tells one object from another: its path on the bus."""
    return obj.path


def current_focus(before=None):
    """The focused object, once it is another than `before` (a key_of)."""
    def probe(app):
        obj = focused(app)
        if obj is None:
            return None, None
        return (obj if key_of(obj) != before else None), describe(obj)

    return poll("the focus to move", probe)


def tab_to(name, most=40):
    obj = current_focus()
    for _ in range(most):
        if obj.name == name:
            return
        before = key_of(obj)
        press("Tab")
        obj = current_focus(before)
    fail("Tab did not reach '%s'" % name)


def reading_order(names):
    obj = expect_focus(names[0])
    spoken = [describe(obj)]
    for name in names[1:]:
        before = key_of(obj)
        press("Tab")
        obj = current_focus(before)
        spoken.append(describe(obj))
        if obj.name != name:
            fail("after %s Tab reached %s, not '%s'" % (" -> ".join(spoken[:-1]), spoken[-1], name))
    print("Tab reads: " + " -> ".join(spoken))


def alert(title, code):
    def probe(app):
        for obj in walk(app):
            if obj.getRoleName() == "alert" and obj.name == title:
                return obj, None
        return None, None

    box = poll("the alert '%s'" % title, probe)
    if not box.description.endswith(code):
        fail("the alert's description is '%s', not a message ending in %s" % (box.description, code))

    def focus_inside(app):
        obj = focused(app)
        node = obj
        while node is not None:
            if node.getRoleName() == "alert" and node.name == title:
                return obj, None
            node = node.parent
        return None, describe(obj) if obj else None

    inside = poll("the focus inside the alert", focus_inside)
    print("alert '%s': '%s'; focus on %s" % (title, box.description, describe(inside)))


def listen_alert(path):
    """Waits for the first alert that starts to show and writes its name and description to `path`."""
    from gi.repository import GLib

    loop = GLib.MainLoop()

    def on_event(event):
        try:
            source = event.source
            if source.getRoleName() == "alert" and event.detail1 == 1:
                with open(path, "w") as out:
                    out.write("%s\n%s\n" % (source.name, source.description))
                loop.quit()
        except Exception:
            pass

    pyatspi.Registry.registerEventListener(on_event, "object:state-changed:showing")
    GLib.timeout_add_seconds(60, loop.quit)
    # Ready: whoever waits for the alert may now open it.
    print("listening", flush=True)
    loop.run()


def no_text(secret):
    app = poll("the client", lambda a: (a, None))
    for obj in walk(app):
        texts = [obj.name, obj.description]
        try:
            text = obj.queryText()
            texts.append(text.getText(0, -1))
        except NotImplementedError:
            pass
        except Exception:
            pass
        if any(secret in t for t in texts if t):
            fail("the secret is readable in " + describe(obj))
    print("no object tells the secret")


def named(name, interface):
    """The showing object NAME that has the AT-SPI interface INTERFACE (e.g. "EditableText")."""
    def probe(app):
        seen = []
        for obj in walk(app):
            if obj.name == name and interface in pyatspi.listInterfaces(obj):
                return obj, None
            seen.append(describe(obj))
        return None, "; ".join(seen[-8:])

    return poll("'%s' with %s" % (name, interface), probe)


def edit_text(name, text, insert):
    """The text is never printed: it may be a password."""
    obj = named(name, "EditableText")
    editable = obj.queryEditableText()
    done = editable.insertText(0, text, len(text)) if insert else editable.setTextContents(text)
    if not done:
        fail("%s refused the text" % describe(obj))
    print("%s: text %s" % (describe(obj), "inserted" if insert else "set"))


def press_action(name):
    obj = named(name, "Action")
    action = obj.queryAction()
    for i in range(action.nActions):
        if action.getName(i) == "Press":
            action.doAction(i)
            print("%s: pressed" % describe(obj))
            return
    fail("%s has no action Press" % describe(obj))


def main():
    command, args = sys.argv[1], sys.argv[2:]
    if command == "check-tree":
        check_tree()
    elif command == "wait-for":
        wait_for(args[0], args[1])
    elif command == "expect-focus":
        expect_focus(args[0])
    elif command == "described":
        described(args[0], args[1])
    elif command == "tab-to":
        tab_to(args[0])
    elif command == "reading-order":
        reading_order(args)
    elif command == "alert":
        alert(args[0], args[1])
    elif command == "listen-alert":
        listen_alert(args[0])
    elif command == "no-text":
        no_text(args[0])
    elif command == "set-text":
        edit_text(args[0], args[1], insert=False)
    elif command == "insert-text":
        edit_text(args[0], args[1], insert=True)
    elif command == "press":
        press_action(args[0])
    else:
        fail("unknown command " + command)


if __name__ == "__main__":
    main()
