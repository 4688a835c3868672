#!/bin/sh
# Runs a command with the desktop's accessibility bus up, as a screen reader's desktop has
# it: call it inside a private session bus and a display, for example
#   dbus-run-session -- scripts/virtual-screen.sh tests/a11y/with-a11y-bus.sh COMMAND...
# Qt programs started by it report to the bus whether or not a screen reader listens.
set -u

launcher=
for candidate in /usr/libexec/at-spi-bus-launcher /usr/lib/at-spi2-core/at-spi-bus-launcher; do
    if [ -x "$candidate" ]; then
        launcher=$candidate
        break
    fi
done
if [ -z "$launcher" ]; then
    echo "at-spi-bus-launcher not found (package at-spi2-core)" >&2
    exit 2
fi

"$launcher" --launch-immediately &
launcherPid=$!
trap 'kill "$launcherPid" 2>/dev/null' EXIT INT TERM

# The bus is there once its name answers on the session bus.
tries=0
until dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress >/dev/null 2>&1; do
    tries=$((tries + 1))
    if [ "$tries" -gt 50 ]; then
        echo "the accessibility bus did not come up" >&2
        exit 2
    fi
    sleep 0.1
done

QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_QPA_PLATFORM=xcb "$@"
