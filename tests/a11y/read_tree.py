#!/usr/bin/python3
"""Reads the running program as a screen reader does, through the desktop's accessibility
bus (AT-SPI), and prints what it is told for every window: role, name and description of
each object, and the status line after a command.

Run it inside tests/a11y/with-a11y-bus.sh, which brings the bus up:

    dbus-run-session -- scripts/virtual-screen.sh tests/a11y/with-a11y-bus.sh \\
        /usr/bin/python3 tests/a11y/read_tree.py PROGRAM [--check]

With --check it also holds the tree to what a user of a screen reader needs and exits
non-zero on the first thing that is wrong. The program is started in a fresh folder; when the script ends, it ends the program and
removes that folder.
"""

import os
import shutil
import subprocess
import sys
import tempfile
import time

import pyatspi


def wait_for(what, timeout=15.0):
    end = time.monotonic() + timeout
    while time.monotonic() < end:
        try:
            found = what()
        except Exception:  # the object may not be there yet; ask again
            found = None
        if found:
            return found
        time.sleep(0.1)
    return None


def find_app(name):
    desktop = pyatspi.Registry.getDesktop(0)
    for app in desktop:
        if app is not None and app.name == name:
            return app
    return None


def end_program(process, workdir):
    """Ends the program, then removes the folder it ran in: once it has ended, nothing
    writes into that folder any more."""
    process.terminate()
    try:
        process.wait(timeout=10)
    except subprocess.TimeoutExpired:
        process.kill()
        process.wait()
    shutil.rmtree(workdir, ignore_errors=True)


def walk(acc, depth=0):
    yield depth, acc
    for i in range(acc.childCount):
        child = acc.getChildAtIndex(i)
        if child is not None:
            yield from walk(child, depth + 1)


def describe(acc):
    role = acc.getRoleName()
    text = "%s: name=%r" % (role, acc.name)
    if acc.description:
        text += " description=%r" % acc.description
    return text


def dump(title, acc):
    print("== " + title)
    for depth, node in walk(acc):
        # Menu items of closed menus and table cells of the folder tree are many; the
        # first level of each is enough to show what they are.
        print("  " * depth + describe(node))


def windows(app):
    return [app.getChildAtIndex(i) for i in range(app.childCount)]


def by(acc, role, name=None):
    for _, node in walk(acc):
        if node.getRoleName() == role and (name is None or node.name == name):
            return node
    return None


def press(acc):
    action = acc.queryAction()
    for i in range(action.nActions):
        if action.getName(i) in ("Press", "press", "click", "Toggle", "SetFocus"):
            action.doAction(i)
            return
    action.doAction(0)


class Checks:
    def __init__(self, enabled):
        self.enabled = enabled
        self.failed = []

    def expect(self, condition, message):
        if self.enabled and not condition:
            self.failed.append(message)


def main():
    if len(sys.argv) < 2:
        print(__doc__)
        return 2
    program = os.path.abspath(sys.argv[1])
    checks = Checks("--check" in sys.argv[2:])
    name = os.path.basename(program)

    workdir = tempfile.mkdtemp(prefix="a11y-")
    process = subprocess.Popen([program], cwd=workdir)
    try:
        app = wait_for(lambda: find_app(name))
        if app is None:
            print("the program did not appear on the accessibility bus", file=sys.stderr)
            return 1
        main_window = wait_for(lambda: next((w for w in windows(app) if w.getRoleName() == "frame"), None))
        if main_window is None:
            print("no main window", file=sys.stderr)
            return 1
        dump("main window", main_window)

        entries = [node for _, node in walk(main_window) if node.getRoleName() == "text"]
        names = [node.name for node in entries]
        for expected in ("Prefix:", "Postfix:", "Number of Folder To Create:", "Starting Enumeration Value:",
                         "Preview"):
            checks.expect(expected in names, "no text box named %r: %r" % (expected, names))
        checks.expect(len(set(names)) == len(names), "text boxes share a name: %r" % names)
        checks.expect(by(main_window, "check box", "Keep On Top") is None, "the hidden box is offered")

        # A refusal, then what the status line says, and what a listener on the bus heard.
        heard = []

        def on_name_change(event):
            if event.source is not None and event.source.getRoleName() == "label":
                heard.append(event.source.name)

        from gi.repository import GLib

        def refuse():
            press(by(main_window, "push button", "Create Folder(s)"))
            return False

        pyatspi.Registry.registerEventListener(on_name_change, "object:property-change:accessible-name")
        GLib.timeout_add(200, refuse)
        GLib.timeout_add(2500, lambda: pyatspi.Registry.stop() or False)
        pyatspi.Registry.start()
        pyatspi.Registry.deregisterEventListener(on_name_change, "object:property-change:accessible-name")
        status = next((node for _, node in walk(main_window)
                       if node.getRoleName() == "label" and "select" in (node.name or "")), None)
        print("== status line after Create without a folder")
        print("  " + (describe(status) if status else "nothing"))
        print("  name changes heard on the bus: %r" % heard)
        checks.expect(status is not None, "the status line does not say what happened")
        checks.expect(len([n for n in heard if "select" in n]) == 1,
                      "the message was not announced once: %r" % heard)

        # The About window, from its menu item.
        press(by(main_window, "menu item", "About"))
        about = wait_for(lambda: next((w for w in windows(app) if w.name == "Version Information"), None), timeout=5)
        if about is not None:
            dump("About window", about)
        checks.expect(about is not None and about.getRoleName() == "dialog", "the About window is no dialog")

        # The folder picker, from Browse; Cancel closes it.
        press(by(main_window, "push button", "Browse"))
        picker = wait_for(lambda: next((w for w in windows(app) if w.getRoleName() == "dialog"
                                        and w.name != "Version Information"), None), timeout=5)
        if picker is not None:
            print("== folder picker")
            print("  " + describe(picker))
            for i in range(picker.childCount):
                child = picker.getChildAtIndex(i)
                print("    " + describe(child))
                if child.getRoleName() in ("tree", "tree table"):
                    for j in range(min(child.childCount, 5)):
                        item = child.getChildAtIndex(j)
                        states = [pyatspi.stateToString(s) for s in item.getState().getStates()]
                        print("      %s states=%s" % (describe(item), ",".join(
                            s for s in states if s in ("expandable", "expanded", "collapsed"))))
                else:
                    for j in range(child.childCount):
                        print("      " + describe(child.getChildAtIndex(j)))
            tree = by(picker, "tree") or by(picker, "tree table")
            checks.expect(tree is not None, "the picker has no tree")
            if tree is not None:
                # Its top rows are the places: home (by its folder's name), then the root.
                places = [tree.getChildAtIndex(i).name for i in range(tree.childCount)
                          if tree.getChildAtIndex(i).getRoleName() != "table column header"]
                home = os.path.basename(os.path.expanduser("~").rstrip("/")) or "/"
                checks.expect(places[:2] == [home, "/"], "the picker's top rows are %s" % places[:2])
            ok = by(picker, "push button", "OK")
            cancel = by(picker, "push button", "Cancel")
            checks.expect(ok is not None and cancel is not None, "the picker has no OK and Cancel")
            if cancel is not None:
                press(cancel)
                wait_for(lambda: all(w.getRoleName() != "dialog" or w.name == "Version Information"
                                     for w in windows(app) if w is not None), timeout=5)
        checks.expect(picker is not None, "the folder picker is no dialog")

        # The error box: a count that is not a number, then Preview.
        count = next((node for node in entries if node.name == "Number of Folder To Create:"), None)
        if count is not None:
            count.queryEditableText().setTextContents("abc")
            press(by(main_window, "push button", "Preview"))
            box = wait_for(lambda: next((w for w in windows(app) if w.getRoleName() == "alert"), None),
                           timeout=5)
            if box is not None:
                dump("error box", box)
                ok = by(box, "push button")
                if ok is not None:
                    press(ok)
            checks.expect(box is not None, "no error box on the bus (as an alert)")

        # Another language: the boxes are named after the labels as they read now.
        deutsch = by(main_window, "menu item", "Deutsch")
        if deutsch is not None:
            press(deutsch)
            switched = wait_for(lambda: [node for _, node in walk(main_window)
                                         if node.getRoleName() == "text" and node.name not in names], timeout=5)
            print("== text boxes after switching to Deutsch")
            for node in [node for _, node in walk(main_window) if node.getRoleName() in ("text", "label")]:
                print("  " + describe(node))
            checks.expect(bool(switched), "the names did not follow the language")
    finally:
        end_program(process, workdir)

    for message in checks.failed:
        print("FAILED: " + message, file=sys.stderr)
    return 1 if checks.failed else 0


if __name__ == "__main__":
    sys.exit(main())
