#!/bin/sh
# Checks KWO's desktop files installed in SHARE (a prefix's share folder, or
# /usr/share) as a desktop uses them: the menu entry and the AppStream
# metadata under one application id, English with French translations; the
# icon at every size; the .kwo type, known by its content too (SHARE/mime
# must have been updated); and the thumbnailer, run as a thumbnail service
# runs it on a copy of EXAMPLE without its extension, whose thumbnail must
# be the document's picture as kwo (found in PATH) draws it at that size.
# Usage: desktop_check.sh SHARE EXAMPLE.kwo WORK
set -eu
share=$1 example=$2 work=$3
fail() { echo "$*" >&2; exit 1; }
mkdir -p "$work"

metainfo=$(grep -l '<binary>kwo</binary>' "$share"/metainfo/*.metainfo.xml) || fail "no AppStream metadata for kwo"
id=$(basename "$metainfo" .metainfo.xml)
grep -qF "<id>$id</id>" "$metainfo" || fail "$metainfo is not that of $id"
grep -qF "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$metainfo" || fail "$metainfo launches no $id.desktop"
grep -q '<summary xml:lang="fr">' "$metainfo" || fail "$metainfo has no French summary"
grep -q '<developer id=' "$metainfo" || fail "$metainfo names no developer"
# Debian 12's appstreamcli (0.16) predates <developer> (AppStream 1.0): the
# one remark it has is that it does not know the tag.
report=$(appstreamcli validate --no-net --pedantic "$metainfo" | grep -v -e '^✔ Validation was successful' -e '^$' |
  grep -vx 'I: [^ ]*: unknown-tag developer' || true)
[ -z "$report" ] || fail "appstreamcli validate: $report"

entry=$share/applications/$id.desktop
[ -f "$entry" ] || fail "not installed: $entry"
for line in 'Type=Application' 'Name=KWO' 'Icon=kwo' 'Exec=kwo %f' 'MimeType=application/x-kwo;'; do
  grep -qxF "$line" "$entry" || fail "$entry lacks: $line"
done
for key in GenericName Comment Keywords; do
  grep -q "^$key=" "$entry" && grep -q "^$key\[fr\]=" "$entry" || fail "$entry lacks $key in English or in French"
done
report=$(desktop-file-validate "$entry") && [ -z "$report" ] || fail "desktop-file-validate: $report"

[ -f "$share/icons/hicolor/scalable/apps/kwo.svg" ] || fail "icon not installed"
for size in 16 22 24 32 48 64 128 256; do
  icon=$share/icons/hicolor/${size}x$size/apps/kwo.png
  file "$icon" | grep -q "PNG image data, $size x $size," || fail "not a $size x $size icon: $icon"
done

grep -qxF 'application/x-kwo:*.kwo' "$share/mime/globs" || fail "*.kwo is not application/x-kwo"
cp "$example" "$work/document"
printf 'y1=X\n' > "$work/not-a-document"
for case in document:application/x-kwo not-a-document:text/plain; do
  type=$(XDG_DATA_DIRS=$share gio info -a standard::content-type "$work/${case%%:*}" | sed -n 's/^ *standard::content-type: //p')
  [ "$type" = "${case#*:}" ] || fail "${case%%:*} without extension is taken for $type"
done

thumbnailer=$share/thumbnailers/kwo.thumbnailer
grep -qxF 'MimeType=application/x-kwo;' "$thumbnailer" || fail "$thumbnailer is not for application/x-kwo"
command -v "$(sed -n 's/^TryExec=//p' "$thumbnailer")" >/dev/null || fail "the thumbnailer's TryExec is not in PATH"
for size in 128 256; do
  command=$(sed -n 's/^Exec=//p' "$thumbnailer" | sed "s|%i|$work/document|; s|%o|$work/thumbnail.png|; s|%s|$size|g")
  rm -f "$work/thumbnail.png"
  # shellcheck disable=SC2086  # split as the service splits the Exec line
  env -u DISPLAY -u WAYLAND_DISPLAY $command || fail "the thumbnailer failed: $command"
  file "$work/thumbnail.png" | grep -q "PNG image data, $size x $size," || fail "not a $size x $size thumbnail"
  kwo --export-png "$work/picture.png" --size "${size}x$size" "$example"
  cmp -s "$work/thumbnail.png" "$work/picture.png" || fail "the $size x $size thumbnail is not the document's picture"
done
