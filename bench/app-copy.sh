# Sourced by the benchmarks that start the application itself.
#
# app_copy BUILD DIR: copies the built application and its translations into
# DIR and prints the program's path there. The application keeps its settings,
# projects and recovery files beside the program when it runs from a build
# tree; a copy of its own keeps a benchmark from meeting what an earlier run
# (or a developer) left there, such as a recovery offer at start, and from
# leaving anything behind.
app_copy() {
  local build=$1 dir=$2
  mkdir -p "$dir"
  cp "$build/src/app/zq770" "$dir/zq770"
  cp -r "$build/src/app/Language" "$dir/Language"
  echo "$dir/zq770"
}
