#!/bin/bash
# A recording whose writes start failing part-way through the session (here a pipe whose reader
# goes away after 2,000 bytes) is reported: the run exits 1 and says why, rather than leaving a
# cut recording behind an exit 0.
# Usage: record_cut_short.sh KESTRA WORKDIR
set -u
kestra="$1"
work="$2"
rm -rf "$work" && mkdir -p "$work"
mkfifo "$work/recording"
head -c 2000 "$work/recording" > "$work/first-bytes" &
reader=$!
# Ignored, a broken pipe is a failed write (EPIPE) rather than the end of the process.
trap '' PIPE
"$kestra" --headless --autoplay --seed 13 --data-dir "$work/data" --record "$work/recording" \
  > "$work/run.log" 2>&1
rc=$?
wait $reader
[ "$rc" -eq 1 ] || { echo "exit $rc, not 1"; tail -5 "$work/run.log"; exit 1; }
grep -q "kestra: cannot write the recording $work/recording: cannot write: Broken pipe" "$work/run.log" ||
  { echo "the reason is not given"; grep -i record "$work/run.log"; exit 1; }
echo "a recording cut short exits 1 and says why"
