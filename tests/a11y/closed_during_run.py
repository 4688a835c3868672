#!/usr/bin/python3
"""Drives the running program through the desktop's accessibility bus (AT-SPI) as a screen
reader would, during a Create of many folders: presses every button, a Language item and
Browse, and sets text into every edit box. None of it may reach the program: the controls
read as disabled meanwhile, and afterwards the texts, the language and the list are as they
were, no window was opened and every folder of the list was made. Exits non-zero when
anything is wrong.

Run it inside tests/a11y/with-a11y-bus.sh, which brings the bus up:

    dbus-run-session -- scripts/virtual-screen.sh tests/a11y/with-a11y-bus.sh \\
        /usr/bin/python3 tests/a11y/closed_during_run.py PROGRAM

The folders are made in a fresh folder, removed when the script ends.
"""

import os
import shutil
import subprocess
import sys
import tempfile
import time

import pyatspi

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from read_tree import by, end_program, find_app, press, wait_for, windows  # noqa: E402

NAMES = 40000
BOXES = ("Prefix:", "Postfix:", "Number of Folder To Create:", "Starting Enumeration Value:")
XK_DOWN, XK_RIGHT = 0xFF54, 0xFF53
BUTTONS = ("Preview", "Clear Preview", "Browse", "Undo", "Create Folder(s)")


def sensitive(acc):
    return acc.getState().contains(pyatspi.STATE_SENSITIVE)


def text_of(acc):
    text = acc.queryText()
    return text.getText(0, text.characterCount)


def try_press(acc):
    """Press, Toggle or the first action the object offers; a closed control may offer none."""
    action = acc.queryAction()
    if action.nActions == 0:
        return
    try:
        press(acc)
    except Exception as error:  # an action refused over the bus is a closed way in as well
        print("refused: %s: %s" % (acc.name, error), file=sys.stderr)


def choose_folder(app, window, parent):
    """Browse, then in the folder picker the root opened and its row of that folder, then OK."""
    press(by(window, "push button", "Browse"))
    picker = wait_for(lambda: next((w for w in windows(app) if w.getRoleName() == "dialog"), None), timeout=5)
    if picker is None:
        return False
    tree = by(picker, "tree") or by(picker, "tree table")
    # The top rows are the places, home then the root. The tree has the keyboard on opening,
    # on home: Down to the root, Right to open it; its folders are listed in the background.
    def rows():
        return [tree.getChildAtIndex(i).name for i in range(tree.childCount)]
    if "/" not in rows():
        return False
    def root_selected():
        return tree.getChildAtIndex(rows().index("/")).getState().contains(pyatspi.STATE_SELECTED)
    # Keys reach the dialog only once it has the keyboard, which under load can take a moment.
    wait_for(lambda: tree.getState().contains(pyatspi.STATE_FOCUSED), timeout=5)
    pyatspi.Registry.generateKeyboardEvent(XK_DOWN, None, pyatspi.KEY_SYM)
    if not wait_for(root_selected, timeout=5):
        return False
    pyatspi.Registry.generateKeyboardEvent(XK_RIGHT, None, pyatspi.KEY_SYM)
    if not wait_for(lambda: parent in rows(), timeout=20):
        return False
    names = rows()
    # The tree's first child is its header, so rows count from the second.
    tree.queryTable().addRowSelection(names.index(parent) - 1)
    ok = by(picker, "push button", "OK")
    if not wait_for(lambda: sensitive(ok), timeout=5):
        return False
    press(ok)
    return bool(wait_for(lambda: by(window, "label", "Create Folders In").description == parent_path(parent),
                         timeout=5))


def parent_path(parent):
    return "/" + parent + "/"


def main():
    if len(sys.argv) < 2:
        print(__doc__)
        return 2
    program = os.path.abspath(sys.argv[1])
    name = os.path.basename(program)
    failed = []

    def expect(condition, message):
        if not condition:
            failed.append(message)

    # The picker is led to the temporary folder from the root, so it must lie right below it.
    temp = os.path.realpath(tempfile.gettempdir())
    if os.path.dirname(temp) != "/":
        print("the temporary folder %s is not a folder of the root" % temp, file=sys.stderr)
        return 2
    workdir = tempfile.mkdtemp(prefix="a11y-", dir=temp)
    shutil.copy(program, workdir)
    with open(os.path.join(workdir, "Deutsch.ini"), "w", encoding="utf-8") as out:
        out.write("[Translations]\nbtnPreview.Caption=Vorschau\nlblPrefix.Caption=Vorsilbe:\n")
    target = os.path.join(workdir, "made")
    os.mkdir(target)
    process = subprocess.Popen([os.path.join(workdir, name)], cwd=workdir)
    try:
        app = wait_for(lambda: find_app(name))
        window = app and wait_for(lambda: next((w for w in windows(app) if w.getRoleName() == "frame"), None))
        if not window:
            print("the program's window did not appear on the accessibility bus", file=sys.stderr)
            return 1
        boxes = {box: by(window, "text", box) for box in BOXES}
        buttons = {button: by(window, "push button", button) for button in BUTTONS}
        deutsch = by(window, "menu item", "Deutsch")
        listbox = by(window, "text", "Preview")
        missing = [k for k, v in list(boxes.items()) + list(buttons.items()) if v is None]
        if missing or deutsch is None or listbox is None:
            print("not found on the bus: %r, Deutsch %r, the list %r" % (missing, deutsch, listbox), file=sys.stderr)
            return 1
        if not choose_folder(app, window, os.path.basename(temp)):
            print("could not choose the folder through the picker", file=sys.stderr)
            return 1
        boxes["Prefix:"].queryEditableText().setTextContents(os.path.basename(workdir) + "/made/n")
        boxes["Number of Folder To Create:"].queryEditableText().setTextContents(str(NAMES))
        press(buttons["Preview"])
        if not wait_for(lambda: listbox.queryText().characterCount > NAMES, timeout=30):
            print("the Preview did not fill the list", file=sys.stderr)
            return 1
        wait_for(lambda: sensitive(buttons["Clear Preview"]), timeout=30)
        before = {box: text_of(acc) for box, acc in boxes.items()}
        list_before = listbox.queryText().characterCount

        press(buttons["Create Folder(s)"])
        closed = wait_for(lambda: not sensitive(buttons["Clear Preview"]), timeout=10)
        expect(closed, "the buttons never read as disabled during the Create")
        if closed:
            open_ways = [n for n, acc in list(buttons.items()) + list(boxes.items()) if sensitive(acc)]
            expect(not open_ways, "enabled during the run: %r" % open_ways)
            expect(not sensitive(deutsch), "the Language item reads as enabled during the run")
            for acc in list(buttons.values()) + [deutsch]:
                try_press(acc)
            for acc in boxes.values():
                acc.queryEditableText().setTextContents("typed")
            expect(not sensitive(buttons["Clear Preview"]),
                   "the Create ended before every command was given; give it more lines")

        expect(wait_for(lambda: sensitive(buttons["Clear Preview"]), timeout=120),
               "the controls did not open again after the run")
        # A Press that was taken would have landed by now.
        time.sleep(1.0)
        after = {box: text_of(acc) for box, acc in boxes.items()}
        expect(after == before, "text set during the run stayed: %r, was %r" % (after, before))
        expect(by(window, "push button", "Preview") is not None, "the language was switched during the run")
        expect(all(w.getRoleName() != "dialog" for w in windows(app) if w is not None),
               "a window was opened during the run")
        expect(listbox.queryText().characterCount == list_before, "the list changed during the run")
        made = len(os.listdir(target))
        expect(made == NAMES, "%d of the %d folders were made" % (made, NAMES))
        expect(all(sensitive(acc) for acc in list(buttons.values()) + list(boxes.values())),
               "not every control is enabled again")
    finally:
        end_program(process, workdir)

    for message in failed:
        print("FAILED: " + message, file=sys.stderr)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
