#!/usr/bin/env bash
# The desktop entry and the AppStream metadata pass their validators without a
# single hint or warning, and every PNG icon has the size its theme folder says.
# Usage: check_desktop_files.sh PACKAGING_DIR
set -euo pipefail
dir=$1

desktop_report=$(desktop-file-validate "$dir/lanshan-news.desktop" 2>&1) || true
if [ -n "$desktop_report" ]; then
  echo "desktop-file-validate:"; echo "$desktop_report"; exit 1
fi
appstreamcli validate --no-net --pedantic "$dir/cn.lanshan.news.metainfo.xml"

for size in 16 24 32 48 64 128 256; do
  png="$dir/icons/lanshan-news-$size.png"
  file -b "$png" | grep -q "^PNG image data, $size x $size," || {
    echo "$png is not a ${size}x$size PNG: $(file -b "$png")"; exit 1
  }
done
echo "desktop files: clean"
