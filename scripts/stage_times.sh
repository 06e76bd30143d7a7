# Sourced by scripts/test: `stage NAME` ends the running stage, prints how long
# it took and starts the next; `stage ""` ends the last. The table of every
# stage's time is printed on exit, also when a stage fails.
stage_names=()
stage_seconds=()
stage_current=""
stage_started=$SECONDS

stage_end() {
  [ -n "$stage_current" ] || return 0
  local took=$((SECONDS - stage_started))
  stage_names+=("$stage_current")
  stage_seconds+=("$took")
  echo "== $stage_current: ${took} s"
  stage_current=""
}

stage() {
  stage_end
  stage_current=$1
  stage_started=$SECONDS
  if [ -n "$stage_current" ]; then echo "== $stage_current"; fi
}

# The exit status comes from the command before, or as the argument when a
# trap has run other commands first.
stage_summary() {
  local status=$?
  if [ $# -gt 0 ]; then status=$1; fi
  if [ -n "$stage_current" ]; then
    stage_current="$stage_current (failed)"
    stage_end
  fi
  echo "== stage times"
  local i total=0
  for i in "${!stage_names[@]}"; do
    printf '%6d s  %s\n' "${stage_seconds[$i]}" "${stage_names[$i]}"
    total=$((total + stage_seconds[i]))
  done
  printf '%6d s  total\n' "$total"
  return "$status"
}
trap stage_summary EXIT
