#!/usr/bin/env bash
# Seeds for the metadata fuzzer: described bombs (head, unit, repeats, tail;
# see fuzz/metadata.cpp) and small real bodies of script tags.
set -euo pipefail
out=$1
mkdir -p "$out"
[ -n "$(ls -A "$out" 2>/dev/null)" ] && exit 0
name='\x02\x00\x0aonMetaData'
# A strict array of 16.7 million nulls filling a whole script tag.
printf "\xff\xff\xff\x00\x12${name}\x0a\x00\xff\xff\xed\x01\x05" >"$out/nulls"
# An ECMA array of a million keys.
printf "\x0f\x42\x40\x00\x12${name}\x08\x00\x0f\x42\x40\x04\x00\x01k\x05\x00\x00\x09" >"$out/keys"
# A million long strings in a strict array, past the text budget at once.
printf "\x0f\x42\x40\x00\x12${name}\x0a\x00\x0f\x42\x40\x08\x02\x00\x05hello\x00\x00\x09" >"$out/strings"
# Plain bodies: an object of the usual properties, and one with keyframes.
printf "${name}\x08\x00\x00\x00\x02\x00\x08duration\x00\x40\x29\x00\x00\x00\x00\x00\x00\x00\x05width\x00\x40\x74\x00\x00\x00\x00\x00\x00\x00\x00\x09" >"$out/plain"
printf "${name}\x03\x00\x09keyframes\x03\x00\x05times\x0a\x00\x00\x00\x02\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x40\x00\x00\x00\x00\x00\x00\x00\x00\x00\x09\x00\x00\x09" >"$out/keyframes"
