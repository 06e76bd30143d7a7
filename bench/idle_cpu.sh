#!/usr/bin/env bash
# The desktop program at rest: the portal of the demo data on an invisible X
# server (Xvfb, software rendering), nothing happening. Prints the CPU time
# lanshan-news and its page processes used over the window, as a share of one core.
#   bench/idle_cpu.sh [BUILD_DIR] [SECONDS]     (SETTLE=seconds before measuring, default 20;
#   TICKER_PAGE=FILE shows that page as the ticker strip, for comparing with a moving strip)
set -euo pipefail
build=$(realpath "${1:-build}")
seconds=${2:-30}
settle=${SETTLE:-20}
repo=$(cd "$(dirname "$0")/.." && pwd)

home=$(mktemp -d)
runner=
cleanup() {
  if [ -n "$runner" ] && kill -0 "$runner" 2>/dev/null; then
    [ -n "${program:-}" ] && kill "$program" 2>/dev/null || true
    wait "$runner" 2>/dev/null || true
  fi
  rm -rf "$home"
}
trap cleanup EXIT

"$build/bin/lanshan-cli" init "$home" >/dev/null
"$build/bin/lanshan-cli" demo "$home" >/dev/null
cp -rn "$repo/assets/image/." "$home/image/"
# The collectors run as usual but reach nothing: every search service is a
# closed local port.
{
  printf '\r\n[hosts]\r\n'
  for key in news360 baidunews sinasearch sogou tieba baidu google bing; do
    printf '%s=http://127.0.0.1:9\r\n' "$key"
  done
  if [ -n "${TICKER_PAGE:-}" ]; then
    cp "$TICKER_PAGE" "$home/image/ticker_strip.htm"
    printf 'ticker=ticker_strip.htm\r\n'
  fi
} >>"$home/news.ini"

export LANSHAN_HOME="$home" QTWEBENGINE_DISABLE_SANDBOX=1
export QTWEBENGINE_CHROMIUM_FLAGS="--disable-gpu --disable-background-networking"
xvfb-run -a -s "-screen 0 1440x900x24" "$build/bin/lanshan-news" >/dev/null 2>&1 &
runner=$!

# The program is the child of xvfb-run that is not the X server.
children() { cat /proc/"$1"/task/*/children 2>/dev/null || true; }
program=
for _ in $(seq 100); do
  for pid in $(children "$runner"); do
    [ "$(readlink /proc/"$pid"/exe 2>/dev/null)" = "$build/bin/lanshan-news" ] && program=$pid
  done
  [ -n "$program" ] && break
  sleep 0.2
done
[ -n "$program" ] || { echo "idle_cpu: lanshan-news did not start" >&2; exit 1; }

# utime + stime of the program and every process below it, in clock ticks.
tree_ticks() {
  local total=0 pid
  local queue=("$1")
  while [ ${#queue[@]} -gt 0 ]; do
    pid=${queue[0]}
    queue=("${queue[@]:1}")
    if [ -r /proc/"$pid"/stat ]; then
      local fields
      fields=$(sed 's/^.*) //' /proc/"$pid"/stat)
      set -- $fields
      total=$((total + ${12} + ${13}))
      for child in $(children "$pid"); do queue+=("$child"); done
    fi
  done
  echo "$total"
}

sleep "$settle"
before=$(tree_ticks "$program")
sleep "$seconds"
after=$(tree_ticks "$program")
hz=$(getconf CLK_TCK)
awk -v t=$((after - before)) -v hz="$hz" -v s="$seconds" \
  'BEGIN { printf "idle CPU over %d s: %.1f%% of one core (%d ticks)\n", s, 100 * t / hz / s, t }'
