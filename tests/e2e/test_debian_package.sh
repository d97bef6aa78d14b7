#!/usr/bin/env bash
# The Debian packages of the build: CPack makes the client's and the stand-in engine's package; each holds
# exactly its files in their places (the executable, the engine library in the client's private folder,
# the desktop entry, the metainfo, the icons, the manual pages, the copyright file and the changelog), with
# the dependencies that dpkg-shlibdeps found, the client's on the engine, stripped binaries without an
# RPATH, and no path of the build in any file. lintian finds no error in either package.
set -euo pipefail
build="$1"
cache_value() { sed -n "s/^$1:[A-Z]*=//p" "$build/CMakeCache.txt"; }
source_dir=$(cache_value Orvalis_SOURCE_DIR)
version=$(cache_value CMAKE_PROJECT_VERSION)
multiarch=$(dpkg-architecture -qDEB_HOST_MULTIARCH)
id="example.morvane.Orvalis"
out="$HOME/packages"

cpack -G DEB --config "$build/CPackConfig.cmake" -B "$out" >"$HOME/cpack.txt" ||
    { cat "$HOME/cpack.txt"; exit 1; }
client=$(echo "$out"/orvalis_"$version"-*.deb)
engine=$(echo "$out"/orvalis-standin-engine_"$version"-*.deb)
[ -f "$client" ] && [ -f "$engine" ] || { echo "packages made:"; ls "$out"; exit 1; }

fail() {
    echo "$*"
    exit 1
}
field() { dpkg-deb --field "$1" "$2"; }
dpkg-deb --info "$client" >"$HOME/client-info.txt"
dpkg-deb --info "$engine" >"$HOME/engine-info.txt"

# 1. The client's package pulls in an engine: the stand-in unless a real engine package is there; its
#    other dependencies are the run-time libraries that dpkg-shlibdeps found, no development package.
[ "$(field "$client" Package)" = orvalis ] || fail "client package: $(field "$client" Package)"
[ "$(field "$engine" Package)" = orvalis-standin-engine ] || fail "engine package: $(field "$engine" Package)"
client_depends=$(field "$client" Depends)
engine_depends=$(field "$engine" Depends)
case "$client_depends" in
"orvalis-standin-engine | tarvossa-engine, "*) ;;
*) fail "the client does not depend on an engine: $client_depends" ;;
esac
grep -q -E "(^|, )qt6-translations-l10n( |,|$)" <<<"$client_depends" ||
    fail "the client does not depend on Qt's translations: $client_depends"
# Qt's Wayland platform is recommended, so that the client runs natively in a Wayland session.
[ "$(field "$client" Recommends)" = qt6-wayland ] || fail "the client does not recommend qt6-wayland: $(field "$client" Recommends)"
for library in libqt6widgets6 libqt6svg6 libqt6keychain1 libsqlite3-0 zlib1g libzxcvbn0 libc6; do
    grep -q -E "(^|, )$library( |,|$)" <<<"$client_depends" || fail "the client does not depend on $library: $client_depends"
done
for library in libsodium23 libpcre2-8-0 libc6; do
    grep -q -E "(^|, )$library( |,|$)" <<<"$engine_depends" || fail "the engine does not depend on $library: $engine_depends"
done
if grep -q -E -- '-dev( |,|$)' <<<"$client_depends, $engine_depends"; then
    fail "a development package among the dependencies: $client_depends; $engine_depends"
fi
[ "$(field "$engine" Provides)" = tarvossa-engine ] || fail "the engine provides: $(field "$engine" Provides)"

# 2. Exactly these files, each in its place.
files() { dpkg-deb --contents "$1" | grep -v '^d' | awk '{print $6}' | sort; }
expected_client=(
    ./usr/bin/orvalis
    ./usr/share/applications/$id.desktop
    ./usr/share/doc/orvalis/changelog.Debian.gz
    ./usr/share/doc/orvalis/copyright
    ./usr/share/doc/orvalis/examples/chromium-policy.json
    ./usr/share/doc/orvalis/examples/firefox-policies.json
    ./usr/share/icons/hicolor/scalable/apps/$id.svg
    ./usr/share/man/man1/orvalis.1.gz
    ./usr/share/metainfo/$id.metainfo.xml
)
sizes=(16 22 24 32 48 64 128 256)
for size in "${sizes[@]}"; do expected_client+=("./usr/share/icons/hicolor/${size}x${size}/apps/$id.png"); done
expected_engine=(
    ./usr/bin/tarvossa-sim
    "./usr/lib/$multiarch/orvalis/libtarvossa_capi.so"
    ./usr/share/doc/orvalis-standin-engine/changelog.Debian.gz
    ./usr/share/doc/orvalis-standin-engine/copyright
    ./usr/share/man/man1/tarvossa-sim.1.gz
)
diff <(printf '%s\n' "${expected_client[@]}" | sort) <(files "$client") || fail "the client's files differ (< expected, > packed)"
diff <(printf '%s\n' "${expected_engine[@]}" | sort) <(files "$engine") || fail "the engine's files differ (< expected, > packed)"

# 3. What the files hold.
root="$HOME/unpacked"
dpkg-deb -x "$client" "$root"
dpkg-deb -x "$engine" "$root"
desktop="$root/usr/share/applications/$id.desktop"
grep -q -x 'Exec=orvalis %u' "$desktop" || fail "the desktop entry starts: $(grep '^Exec=' "$desktop")"
grep -q -x 'MimeType=x-scheme-handler/s-kyv;' "$desktop" || fail "the desktop entry handles: $(grep '^MimeType=' "$desktop")"
desktop-file-validate "$desktop"
appstreamcli validate --no-net "$root/usr/share/metainfo/$id.metainfo.xml" >"$HOME/appstream.txt" ||
    { cat "$HOME/appstream.txt"; fail "the packed metainfo does not validate"; }
for size in "${sizes[@]}"; do
    file "$root/usr/share/icons/hicolor/${size}x${size}/apps/$id.png" | grep -q "PNG image data, $size x $size," ||
        fail "the ${size} x ${size} icon is: $(file -b "$root/usr/share/icons/hicolor/${size}x${size}/apps/$id.png")"
done
for binary in usr/bin/orvalis usr/bin/tarvossa-sim "usr/lib/$multiarch/orvalis/libtarvossa_capi.so"; do
    file -b "$root/$binary" | grep -q ', stripped' || fail "$binary is not stripped: $(file -b "$root/$binary")"
    if readelf -d "$root/$binary" | grep -q -E '\((RPATH|RUNPATH)\)'; then fail "$binary has an RPATH"; fi
done
# The client's copyright file names every licence of what it is built from and ships.
for line in '^Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/$' \
    '^License: LicenseRef-proprietary$' '^Files: assets/icons/\*$' '^Files: \*/Roboto-Regular.ttf' \
    '^License: Apache-2.0$' '^License: Expat$'; do
    grep -q -- "$line" "$root/usr/share/doc/orvalis/copyright" || fail "the client's copyright file lacks $line"
done
# No file names a folder of the build machine.
if places=$(grep -r -l -a -F -e "$build" -e "$source_dir" "$root"); then
    fail "paths of the build in: $places"
fi
# The packed, stripped tool still runs.
"$root/usr/bin/tarvossa-sim" --home "$HOME/sim" services | grep -q '^nordbank' || fail "the packed tarvossa-sim does not run"
for script in postinst postrm; do
    dpkg-deb --ctrl-tarfile "$client" | tar -x -O "./$script" | grep -q 'update-desktop-database' ||
        fail "the client's $script does not update the desktop database"
done

# 4. lintian: an error fails the test; its other findings are printed for the reader.
lintian --fail-on error --tag-display-limit 0 "$client" "$engine" 2>&1 | tee "$HOME/lintian.txt" ||
    fail "lintian found an error"
echo "1 passed, 0 failed"
