#!/usr/bin/env bash
# Installs the build into a temporary prefix, moves the prefix elsewhere and
# runs the installed lanshan-cli from there: a new program folder and a page,
# with the page assets taken from the prefix. Checks the layout and that no
# installed program names the source or build folder.
# Usage: check_install.sh CMAKE BUILD_DIR SOURCE_DIR WITH_GUI(ON|OFF) CHECK_PATHS(ON|OFF)
set -euo pipefail
cmake=$1 build=$2 source=$3 gui=$4 check_paths=$5

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "install: $*"; exit 1; }

"$cmake" --install "$build" --prefix "$work/staged" --strip >/dev/null
# The user unit names lanshan-cli where this install put it, and its manual
# page (Documentation=) is installed with it.
MANPATH="$work/staged/share/man" systemd-analyze verify "$work/staged/lib/systemd/user/lanshan-news-daemon.service"
# Nothing may depend on the prefix it was installed to.
mv "$work/staged" "$work/moved"
prefix=$work/moved

expected=(bin/lanshan-cli share/lanshan-news/image/base.css share/lanshan-news/image/lanshannews.htm
  share/lanshan-news/delivered.sql lib/systemd/user/lanshan-news-daemon.service
  share/doc/lanshan-news/copyright share/doc/lanshan-news/changelog.gz share/man/man1/lanshan-cli.1.gz)
unexpected=()
if [ "$gui" = ON ]; then
  expected+=(bin/lanshan-news share/man/man1/lanshan-news.1.gz share/applications/lanshan-news.desktop
    share/metainfo/cn.lanshan.news.metainfo.xml share/icons/hicolor/scalable/apps/lanshan-news.svg)
  for size in 16 24 32 48 64 128 256; do expected+=("share/icons/hicolor/${size}x$size/apps/lanshan-news.png"); done
else
  unexpected+=(bin/lanshan-news share/applications)
fi
for f in "${expected[@]}"; do [ -e "$prefix/$f" ] || fail "missing $f"; done
# The metadata, its desktop entry and its icon as installed belong together.
if [ "$gui" = ON ]; then appstreamcli validate-tree --no-net --pedantic "$prefix" >/dev/null || fail "validate-tree"; fi
# Every program has its manual page, and it renders without a complaint.
for program in "$prefix"/bin/*; do
  page=$prefix/share/man/man1/$(basename "$program").1.gz
  [ -e "$page" ] || fail "no manual page for $(basename "$program")"
  complaints=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$page" 2>&1 >/dev/null)
  [ -z "$complaints" ] || fail "$(basename "$page"): $complaints"
done
for f in "${unexpected[@]}"; do [ ! -e "$prefix/$f" ] || fail "$f installed without the window"; done
# Only the programs go to bin/: no test, benchmark or fuzz target.
extra=$(find "$prefix/bin" -type f ! -name lanshan-cli ! -name lanshan-news)
[ -z "$extra" ] || fail "unexpected programs: $extra"

if [ "$check_paths" = ON ]; then
  for program in "$prefix"/bin/*; do
    for folder in "$source" "$build"; do
      [ "$(grep -c -F "$folder" "$program" || true)" = 0 ] || fail "$(basename "$program") names $folder"
    done
  done
fi

# A mark only the installed copy has shows where init took the assets from.
mark="/* installed copy $$ */"
echo "$mark" >>"$prefix/share/lanshan-news/image/base.css"

# As on a machine without a display, and without any hint where the assets are.
run() { env -u LANSHAN_ASSETS -u LANSHAN_HOME -u XDG_DATA_HOME -u DISPLAY -u WAYLAND_DISPLAY HOME="$work/home" "$prefix/bin/lanshan-cli" "$@"; }
# Without a DIR, init takes the folder the window would: the user's data folder,
# as an installed bin/ is no portable copy even where it is writable.
folder=$work/home/.local/share/lanshan-news
run init >/dev/null || fail "init failed"
[ -f "$folder/news.mdb" ] || fail "init made no $folder/news.mdb"
[ ! -e "$prefix/bin/news.mdb" ] || fail "init wrote into the installed bin/"
cmp -s "$prefix/share/lanshan-news/image/base.css" "$folder/image/base.css" || fail "assets not copied from the prefix"
assets=$(find "$prefix/share/lanshan-news/image" -type f | wc -l)
copied=$(find "$folder/image" -type f | wc -l)
[ "$assets" = "$copied" ] || fail "$copied of $assets assets copied"

page=$(run page "$folder" portal) || fail "page failed"
[ -s "$page" ] || fail "no page at $page"
case "$page" in "$folder"/*) ;; *) fail "page $page outside the program folder" ;; esac
echo "install: prefix relocated, init and page ran from it"
