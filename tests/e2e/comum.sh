# Shared by the command-line end-to-end scripts, which set $dorvane and
# $falhas before sourcing it.

confere() {  # name, then a command that must succeed
  local nome=$1
  shift
  if "$@"; then echo "ok   $nome"; else echo "FAIL $nome"; falhas=$((falhas + 1)); fi
}

executar() {  # runs the program; status in $status, standard error in $erro
  erro=$("$dorvane" "$@" 2>&1 >/dev/null </dev/null)
  status=$?
}
