#!/usr/bin/env bash
# Fetches Bullet's source for the web build from the distribution's own
# source package and prints the folder of its sources (the one holding
# btBulletDynamicsAll.cpp). Kept under build/web-deps; a second run only
# prints the folder.
#
# The machine's apt lists binary packages only. The source entries are made
# from the system's own source list (the entries of this release, with
# "deb" replaced by "deb-src") in a private apt folder, so neither the
# system's apt state nor its configuration is touched, and no mirror name is
# written anywhere here.
set -euo pipefail
cd "$(dirname "$0")/.."
deps="$PWD/build/web-deps"

find_source() {
  local d
  for d in "$deps"/bullet*/src; do
    if [ -f "$d/btBulletDynamicsAll.cpp" ]; then echo "$d"; return 0; fi
  done
  return 1
}
if find_source; then exit 0; fi

apt_dir="$deps/apt"
rm -rf "$apt_dir" "$deps/download"
mkdir -p "$apt_dir/sources" "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial" "$deps/download"

codename="$(. /etc/os-release 2>/dev/null && echo "${VERSION_CODENAME:-}")"

# deb822 files: keep each paragraph whose suites belong to this release,
# turned into a source entry.
for f in /etc/apt/sources.list.d/*.sources; do
  [ -f "$f" ] || continue
  awk -v codename="$codename" '
    function flush() {
      if (para != "" && keep) printf "%s\n", para
      para = ""; keep = (codename == "")
    }
    BEGIN { keep = (codename == "") }
    /^[ \t]*$/ { flush(); next }
    {
      line = $0
      if (line ~ /^Types:/) line = "Types: deb-src"
      if (line ~ /^Suites:/) {
        n = split(substr(line, 8), suites, /[ \t]+/)
        for (i = 1; i <= n; i++) if (suites[i] != "" && index(suites[i], codename) == 1) keep = 1
      }
      para = para line "\n"
    }
    END { flush() }
  ' "$f" > "$apt_dir/sources/$(basename "$f")"
done
# One-line files: every "deb" line of this release becomes a "deb-src" line.
for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
  [ -f "$f" ] || continue
  awk -v codename="$codename" '
    $1 == "deb" {
      i = 2
      if ($2 ~ /^\[/) { while (i <= NF && $i !~ /\]$/) i++; i++ }
      suite = $(i + 1)
      if (codename == "" || index(suite, codename) == 1) { sub(/^deb/, "deb-src"); print }
    }
  ' "$f" > "$apt_dir/sources/$(basename "$f")"
done

apt_opts=(
  -q
  -o "Dir::Etc::SourceList=/dev/null"
  -o "Dir::Etc::SourceParts=$apt_dir/sources"
  -o "Dir::State::Lists=$apt_dir/lists"
  -o "Dir::Cache=$apt_dir/cache"
  -o "APT::Sandbox::User=$(id -un)"
)
echo "web-bullet: reading the source index" >&2
apt-get "${apt_opts[@]}" update >&2
(cd "$deps/download" && apt-get "${apt_opts[@]}" source --download-only bullet >&2)

orig=""
for t in "$deps"/download/bullet_*.orig.tar.*; do
  if [ -f "$t" ]; then orig="$t"; fi
done
if [ -z "$orig" ]; then
  echo "web-bullet: no source archive of bullet was downloaded" >&2
  exit 1
fi
tar -xf "$orig" -C "$deps" --wildcards "*/src/*"
if ! find_source; then
  echo "web-bullet: $orig holds no src/btBulletDynamicsAll.cpp" >&2
  exit 1
fi
