# Sourced by the checks that start the Qt dialog: Qt's painting log (QT_LOGGING_RULES=
# 'qt.widgets.painting=true', QT_FORCE_STDERR_LOGGING=1) tells when the top-level dialog has
# been drawn into its window.

# Succeeds once LOG shows the dialog drawn; fails when process PID ends first or after
# SECONDS have passed.
wait_for_dialog_drawn() {  # log, pid, seconds
  local log=$1 pid=$2 tenths=$(($3 * 10))
  for _ in $(seq "$tenths"); do
    grep -q 'Drawing QRegion.* of QDialog(.*DrawAsRoot' "$log" && return 0
    kill -0 "$pid" 2>/dev/null || return 1
    sleep 0.1
  done
  return 1
}
