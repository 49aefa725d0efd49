# Sourced by the scripts that start programs of their own (the end-to-end test, the
# measuring scripts): whether a child still runs, and ending one without leaving it behind.

# is_running PID: the process is there and not a zombie.
is_running() {
  local state
  state=$(ps -o stat= -p "$1" 2>/dev/null) || return 1
  [[ $state != Z* ]]
}

# stop_process PID: TERM, then KILL if it is still there after 3 s; reaps it.
stop_process() {
  local pid=$1 i
  [[ -n $pid ]] || return 0
  kill "$pid" 2>/dev/null
  for ((i = 0; i < 30; i++)); do
    is_running "$pid" || break
    sleep 0.1
  done
  is_running "$pid" && kill -KILL "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
  return 0
}
