#!/bin/sh
# zq770ctl as the Companion module's lab test runs it: that test connects to
# `serve` on loopback with no token, so serve is told that any program may
# (unless the test gives it a token file). Every other command goes through
# as it is. The real program is $ZQ_CTL_REAL.
if [ "$1" = serve ]; then
  case " $* " in
  *" --token-file"*) ;;
  *) shift; exec "$ZQ_CTL_REAL" serve --allow-any-local-program-without-token "$@" ;;
  esac
fi
exec "$ZQ_CTL_REAL" "$@"
