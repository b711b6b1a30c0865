#!/usr/bin/env bash
# Two different movies whose files carry the same name and times must each
# run their own code, also when the second comes from the engine's disk cache.
# usage: movie_cache_test.sh RCC UZERAZ_MOVIE
set -euo pipefail
rcc=$1
console=$2
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
export XDG_CACHE_HOME=$tmp/cache QT_QPA_PLATFORM=offscreen

for name in a b; do
  mkdir -p "$tmp/$name"
  cat > "$tmp/$name/main.qml" <<QML
import QtQuick
import Uzeraz.Movie 1.0
Stage {
    declaredWidth: 10
    declaredHeight: 10
    Component.onCompleted: _root.which = "$name"
}
QML
  touch -d '2020-01-01 00:00:00' "$tmp/$name/main.qml"
  printf '<RCC><qresource prefix="/"><file alias="main.qml">%s</file></qresource></RCC>\n' \
    "$tmp/$name/main.qml" > "$tmp/$name.qrc"
  "$rcc" --binary -o "$tmp/$name.rcc" "$tmp/$name.qrc"
done

for name in a b a; do
  got=$(printf 'get which\n' | "$console" "$tmp/$name.rcc" 2>/dev/null)
  if [ "$got" != "value $name" ]; then
    echo "movie $name ran other code: $got" >&2
    exit 1
  fi
done
echo "each movie ran its own code"
