#!/bin/sh
# Runs a test program as a screen reader's program runs: on an X server of its own (run-on-xvfb.sh),
# under a session bus of its own (dbus-run-session), which starts the accessibility bus (AT-SPI)
# when the program asks for it, with the program's accessibility always on. Without the pieces the
# test is skipped (exit 77) and says why.
here=$(dirname "$0")
# The system's Python, which has the Debian packages (a Python of the user's own may not).
QV_ATSPI_PYTHON=/usr/bin/python3
[ -x "$QV_ATSPI_PYTHON" ] || QV_ATSPI_PYTHON=python3
export QV_ATSPI_PYTHON
for tool in dbus-run-session "$QV_ATSPI_PYTHON"; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "SKIPPED: $tool is not installed (scripts/install-deps.sh installs it)."
    exit 77
  fi
done
if ! "$QV_ATSPI_PYTHON" -c 'import pyatspi' >/dev/null 2>&1; then
  echo "SKIPPED: python3-pyatspi is not installed (scripts/install-deps.sh installs it)."
  exit 77
fi
if [ ! -e /usr/share/dbus-1/services/org.a11y.Bus.service ]; then
  echo "SKIPPED: at-spi2-core is not installed, so no accessibility bus can start."
  exit 77
fi
exec dbus-run-session -- "$here/run-on-xvfb.sh" env QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$@"
