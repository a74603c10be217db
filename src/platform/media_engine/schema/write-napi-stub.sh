#!/bin/sh
# write-napi-stub.sh <engine library> <out.c>
# The engine is built as a Node add-on and imports N-API functions that only a Node process
# defines. It never calls them through the plain C interface the client uses, so a small
# library defining each imported name (each answering napi_generic_failure) lets it load.
set -eu
{
  echo '/* Written by write-napi-stub.sh: N-API names the engine imports but never calls here. */'
  echo '#ifdef __cplusplus'
  echo 'extern "C" {'
  echo '#endif'
  nm -D --undefined-only "$1" | awk '$2 ~ /^napi_/ { sub(/@.*/, "", $2); print $2 }' | sort -u |
    while read -r name; do echo "int $name(void) { return 9; }"; done
  echo '#ifdef __cplusplus'
  echo '}'
  echo '#endif'
} > "$2.tmp"
mv "$2.tmp" "$2"
