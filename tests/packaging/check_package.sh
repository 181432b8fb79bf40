#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Checks a built Debian package of Datolino: its control data and contents, lintian without errors, the
# AppStream and desktop files valid, the manual pages clean, and the programs working unpacked in a
# temporary folder, far from any installation, with the school-holiday files of the package.
# Usage: check_package.sh datolino_VERSION_amd64.deb
set -euo pipefail
deb=$(realpath "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
  echo "FEHLER: $*"
  failures=$((failures + 1))
}

echo "== Steuerdaten"
dpkg-deb -f "$deb" Package Version Architecture Maintainer Section Depends
[ "$(dpkg-deb -f "$deb" Package)" = datolino ] || fail "Paketname"
[ "$(dpkg-deb -f "$deb" Maintainer)" = "Datolino <datolino@example.org>" ] || fail "Maintainer"
[ "$(dpkg-deb -f "$deb" Section)" = utils ] || fail "Section"
depends=$(dpkg-deb -f "$deb" Depends)
for needed in qt6-translations-l10n libc6 libicu libcurl4 libxml2; do
  [[ $depends == *"$needed"* ]] || fail "Depends ohne $needed: $depends"
done

echo "== Inhalt"
dpkg-deb -x "$deb" "$work/root"
root=$work/root
for file in usr/bin/datolino usr/bin/datolino-cli \
            usr/share/datolino/FerienD.dat usr/share/datolino/FerienA.dat usr/share/datolino/FerienCH.dat \
            usr/share/applications/org.datolino.Datolino.desktop \
            usr/share/metainfo/org.datolino.Datolino.metainfo.xml \
            usr/share/icons/hicolor/scalable/apps/datolino.svg usr/share/mime/packages/datolino.xml \
            usr/share/man/man1/datolino.1.gz usr/share/man/man1/datolino-cli.1.gz \
            usr/share/bash-completion/completions/datolino-cli \
            usr/share/doc/datolino/copyright usr/share/doc/datolino/changelog.gz; do
  [ -f "$root/$file" ] || fail "$file fehlt"
done
for program in datolino datolino-cli; do
  if readelf -S "$root/usr/bin/$program" | grep -q '\.symtab'; then fail "$program ist nicht gestrippt"; fi
  # The network's libraries come only with the first calendar on a server, not with every start.
  if readelf -d "$root/usr/bin/$program" | grep -E 'NEEDED.*(libcurl|libxml2|libsecret)'; then
    fail "$program lädt die Netzwerkbibliotheken schon beim Start"
  fi
done
grep -q '^License: ODbL-1.0' "$root/usr/share/doc/datolino/copyright" || fail "copyright ohne ODbL"
grep -q '^License: GPL-3.0-or-later' "$root/usr/share/doc/datolino/copyright" || fail "copyright ohne GPL"

# One version and release date everywhere: package, AppStream release, changelog, manual pages.
version=$(dpkg-deb -f "$deb" Version)
release=$(grep -o '<release version="[^"]*" date="[^"]*"' "$root/usr/share/metainfo/org.datolino.Datolino.metainfo.xml")
[[ $release == "<release version=\"$version\" date=\""* ]] || fail "AppStream-Ausgabe $release statt $version"
date=${release##*date=\"}
date=${date%\"}
zcat "$root/usr/share/doc/datolino/changelog.gz" | head -1 | grep -q "^datolino ($version) " || fail "changelog nicht bei $version"
for page in datolino datolino-cli; do
  zcat "$root/usr/share/man/man1/$page.1.gz" | grep -q "^\.TH .* \"$date\" \"Datolino $version\"" ||
    fail "man $page nicht bei $version vom $date"
done

echo "== lintian"
lintian --fail-on error --display-info --tag-display-limit 0 "$deb" || fail "lintian meldet Fehler"

echo "== appstreamcli, desktop-file-validate"
appstreamcli validate --no-net "$root/usr/share/metainfo/org.datolino.Datolino.metainfo.xml" || fail "AppStream"
desktop-file-validate "$root/usr/share/applications/org.datolino.Datolino.desktop" || fail "Desktop-Datei"

echo "== Handbuchseiten"
for page in datolino datolino-cli; do
  warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$root/usr/share/man/man1/$page.1.gz" 2>&1 >/dev/null)
  [ -z "$warnings" ] || fail "man $page: $warnings"
done

echo "== Ausgepackt ausführen"
cli=$root/usr/bin/datolino-cli
version=$("$cli" --version) || fail "--version"
[ "$version" = "datolino-cli $(dpkg-deb -f "$deb" Version)" ] || fail "--version gibt „$version“"
# Every command of --help is in the manual page.
manual=$(zcat "$root/usr/share/man/man1/datolino-cli.1.gz")
for command in $("$cli" --help | sed -n '/^Befehle:$/,/^$/s/^  \([a-z][a-z-]*\) .*/\1/p'); do
  grep -qF -- '\fB'"${command//-/'\-'}"'\fP' <<<"$manual" || fail "Befehl $command fehlt in der Handbuchseite"
done
# The unpacked school-holiday files are the ones read (../share/datolino beside usr/bin), not an
# installed copy: a region renamed in them shows.
sed -i 's/^Bayern=/Bayern (ausgepackt)=/' "$root/usr/share/datolino/FerienD.dat"
ferien=$("$cli" ferien Deutschland 2025) || fail "ferien Deutschland 2025"
echo "$ferien" | head -3
[ "$(echo "$ferien" | head -1 | cut -f1)" = "  Region / Zeit" ] || fail "ferien: keine Kopfzeile"
grep -q "^  Bayern (ausgepackt)	" <<<"$ferien" || fail "ferien liest nicht die ausgepackten Dateien"
[ "$(echo "$ferien" | wc -l)" -eq 17 ] || fail "ferien: nicht 16 Länder"
"$cli" info "$root/usr/share/doc/datolino/beispiel.dbdat" >/dev/null || fail "info beispiel.dbdat"

if [ "$failures" -ne 0 ]; then
  echo "Paketprüfung: $failures Fehler"
  exit 1
fi
echo "Paketprüfung: alles richtig"
