#!/usr/bin/env bash
# Makes the Windows icon file of the window program: the hero as the asset tool draws the
# desktop icons, at 16, 32, 48 and 256 pixels, each PNG stored whole in one .ico (as Windows
# Vista and later read them). Run by the Windows build, with the Windows asset tool under wine.
#   tools/windows-icon.sh WINE ASSETS_TOOL DATA OUT.ico
set -euo pipefail
wine=$1 tool=$2 data=$3 out=$4
# Wine makes the home it is given its own, where the build may be the first to run it.
mkdir -p "${HOME:?}"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

sizes=(16 32 48 256)
for size in "${sizes[@]}"; do
  "$wine" "$tool" export-icon "$data" "$size" "$work/$size.png" >/dev/null
done

# Little-endian numbers of 2 and 4 bytes, as printf escapes.
le16() { printf '\\x%02x\\x%02x' $(($1 & 255)) $(($1 >> 8 & 255)); }
le32() { printf '%s%s' "$(le16 $(($1 & 65535)))" "$(le16 $(($1 >> 16 & 65535)))"; }

{
  # The header: reserved, type 1 (icon), the number of pictures.
  printf '%b' "$(le16 0)$(le16 1)$(le16 ${#sizes[@]})"
  offset=$((6 + 16 * ${#sizes[@]}))
  for size in "${sizes[@]}"; do
    bytes=$(stat -c %s "$work/$size.png")
    # Width and height (0 for 256), no palette, reserved, 1 plane, 32 bits, size, offset.
    side=$((size == 256 ? 0 : size))
    printf '%b' "\\x$(printf %02x "$side")\\x$(printf %02x "$side")\\x00\\x00"
    printf '%b' "$(le16 1)$(le16 32)$(le32 "$bytes")$(le32 "$offset")"
    offset=$((offset + bytes))
  done
  for size in "${sizes[@]}"; do cat "$work/$size.png"; done
} >"$out.part"
mv "$out.part" "$out"
