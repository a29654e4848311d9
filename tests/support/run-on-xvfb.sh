#!/bin/sh
# Runs a test program on an X server of its own (xvfb-run picks a free display number), on the
# xcb platform, where the clipboard and the focus behave as on a user's desktop. Without Xvfb the
# test is skipped (exit 77) and says why.
if ! command -v xvfb-run >/dev/null 2>&1 || ! command -v Xvfb >/dev/null 2>&1 || ! command -v xauth >/dev/null 2>&1; then
  echo "SKIPPED: Xvfb, xvfb-run or xauth is not installed, so this test cannot run on a real X server"
  echo "(scripts/install-deps.sh installs them)."
  exit 77
fi
# Under AddressSanitizer: the X keymap library reads its own strings past their end in a way the
# strict string checks report (a read inside the library, not of this program's data).
if [ -n "${ASAN_OPTIONS:-}" ]; then
  ASAN_OPTIONS="$ASAN_OPTIONS:strict_string_checks=0"
  export ASAN_OPTIONS
fi
exec xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp" env QT_QPA_PLATFORM=xcb "$@"
