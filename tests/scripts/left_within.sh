# Sourced by the tests of stops. left_within <seconds> <probe>: waits up to
# seconds for probe (a command that prints what still runs, nothing once all
# has ended) to print nothing, then prints what it prints.
left_within() {
  local deadline=$((SECONDS + $1))
  while [ -n "$("$2")" ] && [ "$SECONDS" -lt "$deadline" ]; do
    sleep 0.1
  done
  "$2"
}
