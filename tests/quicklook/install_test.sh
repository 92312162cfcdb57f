#!/usr/bin/env bash
# Installs the build into a fresh prefix, validates the desktop entry, the
# thumbnailer entry and the MIME type there, and runs the installed
# thumbnailer command on a few documents.
set -euo pipefail
build=$1 fixtures=$(cd "$2" && pwd)
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT

cmake --install "$build" --prefix "$prefix" > /dev/null

fail() { echo "FAIL: $*" >&2; exit 1; }
need() { command -v "$1" > /dev/null || fail "$1 is missing (scripts/setup.sh installs it)"; }
need desktop-file-validate
need xmllint
need update-mime-database

for f in bin/tavrik bin/tavrik-ql \
         share/applications/tavrik.desktop share/thumbnailers/tavrik.thumbnailer \
         share/mime/packages/tavrik.xml \
         share/icons/hicolor/scalable/apps/tavrik.svg \
         share/icons/hicolor/scalable/mimetypes/application-x-tavrik.svg; do
  [[ -e $prefix/$f ]] || fail "$f was not installed"
done
manifest=$(find "$prefix" -name TavrikQuickLook.json)
[[ -n $manifest && -e $(dirname "$manifest")/TavrikQuickLook.so ]] || fail "the plug-in and its manifest were not installed"

desktop-file-validate "$prefix/share/applications/tavrik.desktop"
# The thumbnailer entry is a desktop-style key file of its own kind: check its keys.
grep -qx '\[Thumbnailer Entry\]' "$prefix/share/thumbnailers/tavrik.thumbnailer" || fail "no thumbnailer group"
grep -qx 'Exec=tavrik-ql -t -s %s %i %o' "$prefix/share/thumbnailers/tavrik.thumbnailer" || fail "thumbnailer command"
grep -qx 'MimeType=application/x-tavrik;' "$prefix/share/thumbnailers/tavrik.thumbnailer" || fail "thumbnailer type"
grep -q '^MimeType=application/x-tavrik;' "$prefix/share/applications/tavrik.desktop" || fail "desktop entry type"
grep -q '^Exec=tavrik %F$' "$prefix/share/applications/tavrik.desktop" || fail "desktop entry command"

xmllint --noout "$prefix/share/mime/packages/tavrik.xml"
for icon in "$prefix"/share/icons/hicolor/scalable/*/*.svg; do xmllint --noout "$icon"; done

# The shared MIME database built from our file alone knows the glob and the magic.
update-mime-database "$prefix/share/mime" 2> /dev/null
grep -q 'application/x-tavrik:\*\.tavrik' "$prefix/share/mime/globs" || fail "glob not in the database"
grep -q 'application/x-tavrik text/plain' "$prefix/share/mime/subclasses" || fail "not a subclass of text/plain"
[[ -s $prefix/share/mime/magic ]] && grep -aq 'Tavrik ' "$prefix/share/mime/magic" || fail "magic not in the database"

# The thumbnailer's own command line, as a file manager runs it.
for doc in asymmetric wide double_line; do
  out=$prefix/$doc.png
  (cd / && PATH=$prefix/bin:$PATH tavrik-ql -t -s 256 "$fixtures/$doc.tavrik" "$out")
  head -c 8 "$out" | od -An -tx1 | grep -q '89 50 4e 47' || fail "$doc: no PNG written"
done
# Bad input gives a failure status and no file, never a crash.
set +e
PATH=$prefix/bin:$PATH tavrik-ql -t -s 256 "$fixtures/not_utf8.tavrik" "$prefix/bad.png" 2> /dev/null
status=$?
set -e
[[ $status -eq 1 && ! -e $prefix/bad.png ]] || fail "bad input answered $status"
echo "install test passed"
