#!/bin/sh
# The manual page renders without a single warning of man or groff.
#   manpage_renders_test.sh PAGE
# Skipped (77) where man is not installed.
set -e
command -v man >/dev/null 2>&1 || { echo "manpage test: no man program; skipped"; exit 77; }
warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$1" 2>&1 >/dev/null)
if [ -n "$warnings" ]; then
  echo "$warnings" >&2
  exit 1
fi
LC_ALL=C.UTF-8 MANWIDTH=80 man -l "$1" | grep -q "veltrano --transfer" || { echo "manpage test: the page lacks its synopsis" >&2; exit 1; }
