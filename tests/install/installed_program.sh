#!/bin/sh
# The program as a user installs it, checked in a temporary folder.
# Usage: installed_program.sh <check> <build folder> [driver library] [picture]
#   program - `cmake --install` into a temporary prefix; the installed program
#             run twice headless for a user with an empty home, driven through
#             its windows by the driver library (InstalledProgramDriver.cpp):
#             the first run opens and converts a picture, adds a fabric colour,
#             changes a setting and saves a project; the second finds the
#             setting and the colour again. Nothing under the prefix changes;
#             the settings and the colour are in the user's own folders.
#   desktop - the installed desktop entry passes desktop-file-validate, starts
#             the installed program by its path and names the installed icons.
#   package - `cpack -G DEB`: the package's Depends and its file list, and
#             lintian finds no error or warning in it.
#   readme  - the README's per-user install line and its uninstall line, run
#             as written for a user with a home of their own: the program lands
#             under ~/.local and nowhere else, and goes again whole.
set -eu
check=$1
build=$(cd "$2" && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/chart-install-test.XXXXXX")
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

install_into() {
  cmake --install "$build" --prefix "$1" >"$work/install.log" || {
    cat "$work/install.log"
    echo "FAIL: cmake --install"
    exit 1
  }
}

# Every file and folder under the prefix with its size, mode, time and content.
snapshot() {
  (cd "$1" && find . -printf '%p %s %m %T@\n' | LC_ALL=C sort && find . -type f -exec sha256sum {} + | LC_ALL=C sort)
}

case $check in
program)
  driver=$3
  picture=$4
  prefix="$work/prefix with space"
  home=$work/home
  install_into "$prefix"
  mkdir -p "$home" "$work/documents"
  cp "$picture" "$work/documents/picture.png"
  project=$work/documents/picture.bsb
  snapshot "$prefix" >"$work/before"
  # The user's environment: a home and nothing else of the caller's, no
  # print server, the installed program found as the menu finds it.
  run() {
    : >"$work/report-$1"
    mkdir -p -m 700 "$work/runtime"
    # A hang guard of minutes: a run waits on no window for that long.
    timeout 300 env -i PATH=/usr/bin:/bin HOME="$home" LANG=C.UTF-8 XDG_RUNTIME_DIR="$work/runtime" QT_QPA_PLATFORM=offscreen \
      CUPS_SERVER="$work/no-cups-server" LD_PRELOAD="$driver" CHART_DRIVER_RUN="$1" \
      CHART_DRIVER_PICTURE="$work/documents/picture.png" CHART_DRIVER_PROJECT="$project" \
      CHART_DRIVER_REPORT="$work/report-$1" "$prefix/bin/ChartCreator" >"$work/output-$1" 2>&1 || true
    echo "--- the $1 run:"
    cat "$work/report-$1"
    grep -q '^done$' "$work/report-$1" || { cat "$work/output-$1"; fail "the $1 run did not end by Exit"; }
    if grep -q '^fault:' "$work/report-$1"; then fail "the $1 run met faults"; fi
  }
  run first
  expected_steps=8
  [ "$(grep -c '^step:' "$work/report-first")" -eq $expected_steps ] || fail "the first run did not take its $expected_steps steps"
  settings=$home/.config/ChartCreator/ChartCreator.ini
  fabrics=$home/.local/share/chartcreator-user/background.csv
  [ -f "$settings" ] || fail "no settings in ~/.config/ChartCreator"
  grep -qi '^OpeningWizard=0' "$settings" 2>/dev/null || fail "the wizard's setting is not in $settings"
  [ -f "$fabrics" ] || fail "no fabric colours in ~/.local/share/chartcreator-user"
  grep -q '^IT-77,Installed Test Linen,201,187,150' "$fabrics" 2>/dev/null || fail "the added colour is not in $fabrics"
  # The user's file holds the user's colour alone: the shipped ones are read
  # from the install, so that an upgrade's new colours arrive too.
  [ "$(grep -cv '^#' "$fabrics")" -eq 1 ] || fail "the user's fabric colours hold more than the colour added"
  [ ! -e "$home/.local/share/ChartCreator" ] || fail "a data folder named as the install's but for letter case"
  [ -f "$project" ] || fail "the project was not saved"
  run second
  [ "$(grep -c '^step:' "$work/report-second")" -eq 3 ] || fail "the second run did not take its 3 steps"
  snapshot "$prefix" >"$work/after"
  if ! cmp -s "$work/before" "$work/after"; then
    diff "$work/before" "$work/after" | head -20
    fail "the installed files changed"
  fi
  ;;
desktop)
  prefix=$work/prefix
  install_into "$prefix"
  entry=$prefix/share/applications/ChartCreator.desktop
  [ -f "$entry" ] || fail "no desktop entry in share/applications"
  desktop-file-validate "$entry" || fail "desktop-file-validate refuses the entry"
  grep -qx "Exec=$prefix/bin/ChartCreator" "$entry" || fail "Exec= is not the installed program: $(grep '^Exec=' "$entry")"
  [ -x "$prefix/bin/ChartCreator" ] || fail "no bin/ChartCreator"
  icon=$(sed -n 's/^Icon=//p' "$entry")
  for size in 16 24 32 48 64 128 256; do
    file=$prefix/share/icons/hicolor/${size}x${size}/apps/$icon.png
    [ -f "$file" ] || fail "no $size-pixel icon"
    # The PNG's header holds its width and height.
    [ "$(od -An -tu1 -j16 -N8 "$file" 2>/dev/null | tr -s ' ' | sed 's/^ //;s/ $//')" = "0 0 $((size / 256)) $((size % 256)) 0 0 $((size / 256)) $((size % 256))" ] ||
      fail "the $size-pixel icon is not $size x $size"
  done
  [ -f "$prefix/share/icons/hicolor/scalable/apps/$icon.svg" ] || fail "no scalable icon"
  for file in ChartCreator.png DMCCottonFloss.csv DMCCottonFlossBlend.csv background.csv help/index.html; do
    [ -f "$prefix/share/chartcreator/$file" ] || fail "no share/chartcreator/$file"
  done
  ;;
package)
  (cd "$work" && cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/package" >"$work/cpack.log" 2>&1) || {
    cat "$work/cpack.log"
    echo "FAIL: cpack -G DEB"
    exit 1
  }
  deb=$(ls "$work"/package/chartcreator_*.deb)
  depends=$(dpkg-deb -f "$deb" Depends)
  echo "Depends: $depends"
  for needed in libqt6widgets6 libqt6gui6 libqt6svg6 libqt6printsupport6 qt6-qpa-plugins libemf2svg libwmf \
    libcups2 fonts-liberation2 fonts-dejavu-core; do
    echo "$depends" | grep -q "$needed" || fail "Depends names no $needed"
  done
  dpkg-deb -c "$deb" | awk '{print $6}' | sed 's|^\./|/|' >"$work/files"
  for file in /usr/bin/ChartCreator /usr/share/applications/ChartCreator.desktop \
    /usr/share/icons/hicolor/48x48/apps/ChartCreator.png /usr/share/icons/hicolor/scalable/apps/ChartCreator.svg \
    /usr/share/chartcreator/background.csv /usr/share/chartcreator/DMCCottonFloss.csv \
    /usr/share/chartcreator/SymbolToGlyphXRef.csv /usr/share/chartcreator/help/index.html; do
    grep -qx "$file" "$work/files" || fail "the package holds no $file"
  done
  # Nothing outside /usr, nothing of the build or the tests.
  if grep -v '^/usr' "$work/files" | grep -qv '^/$'; then fail "the package holds files outside /usr"; fi
  if grep -qi 'test\|bench' "$work/files"; then fail "the package holds tests or benchmarks"; fi
  for file in /usr/share/doc/chartcreator/copyright /usr/share/doc/chartcreator/changelog.gz \
    /usr/share/man/man1/ChartCreator.1.gz /usr/share/metainfo/org.example.chartcreator.metainfo.xml; do
    grep -qx "$file" "$work/files" || fail "the package holds no $file"
  done
  dpkg-deb -x "$deb" "$work/root"
  grep -qx 'Exec=/usr/bin/ChartCreator' "$work/root/usr/share/applications/ChartCreator.desktop" ||
    fail "the package's entry does not start /usr/bin/ChartCreator"
  grep -q '^Keywords=' "$work/root/usr/share/applications/ChartCreator.desktop" || fail "the desktop entry has no Keywords"
  appstreamcli validate --no-net "$work/root/usr/share/metainfo/org.example.chartcreator.metainfo.xml" ||
    fail "appstreamcli refuses the metainfo"
  man -l "$work/root/usr/share/man/man1/ChartCreator.1.gz" >/dev/null 2>"$work/man.log" && ! grep -q . "$work/man.log" ||
    { cat "$work/man.log"; fail "the manual page does not format cleanly"; }
  # What a Debian reviewer runs first: no error, no warning.
  lintian --tag-display-limit 0 --display-info "$deb" >"$work/lintian.log" 2>&1 || true
  cat "$work/lintian.log"
  if grep -q '^[EW]: ' "$work/lintian.log"; then fail "lintian reports errors or warnings"; fi
  ;;
readme)
  readme=$(dirname "$0")/../../README.md
  install_line=$(grep -m1 '^cmake --install build --prefix ~/.local' "$readme") || true
  uninstall_line=$(grep -o "\`xargs [^\`]*install_manifest.txt\`" "$readme" | tr -d '\`') || true
  [ -n "$install_line" ] || fail "the README has no per-user install line"
  [ -n "$uninstall_line" ] || fail "the README has no uninstall line"
  case "$install_line $uninstall_line" in *sudo*) fail "the per-user lines use sudo" ;; esac
  # What a newcomer asks first is answered there: which printer Print uses,
  # how to keep the build to fewer jobs (which every script then honours),
  # and what the virtual display is for.
  source_folder=$(dirname "$0")/../..
  grep -q 'File > Print Setup' "$readme" || fail "the README does not say which printer Print uses"
  grep -q 'JOBS=' "$readme" || fail "the README does not say how to limit the build's jobs"
  for script in tools/build.sh tests/run_suite.sh tools/make_pictures.sh; do
    grep -q 'JOBS:-' "$source_folder/$script" || fail "$script does not take JOBS"
  done
  grep -q 'xvfb-run -a build/bin/ChartCreator' "$readme" || fail "the README does not say what the virtual display is for"
  home=$work/home
  mkdir -p "$home" "$work/source"
  ln -s "$build" "$work/source/build"
  # The user's shell, in the source folder as the README has it.
  as_user() { (cd "$work/source" && env -i PATH="$PATH" HOME="$home" bash -c "$1") >"$work/line.log" 2>&1; }
  as_user "$install_line" || { cat "$work/line.log"; fail "the install line failed"; }
  for file in .local/bin/ChartCreator .local/share/applications/ChartCreator.desktop \
    .local/share/chartcreator/DMCCottonFloss.csv .local/share/icons/hicolor/48x48/apps/ChartCreator.png \
    .local/share/man/man1/ChartCreator.1.gz; do
    [ -f "$home/$file" ] || fail "the install line laid no ~/$file"
  done
  grep -qx "Exec=$home/.local/bin/ChartCreator" "$home/.local/share/applications/ChartCreator.desktop" ||
    fail "the menu entry does not start ~/.local/bin/ChartCreator"
  [ -z "$(find "$home" -mindepth 1 -maxdepth 1 ! -name .local)" ] || fail "the install wrote outside ~/.local"
  # The README's next line makes the package from the same build folder: the
  # list the uninstall line reads is still the per-user install's after it.
  (cd "$work" && cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/package" >"$work/cpack.log" 2>&1) ||
    { cat "$work/cpack.log"; fail "cpack -G DEB"; }
  grep -q "^$home/.local/bin/ChartCreator\$" "$build/install_manifest.txt" ||
    fail "making the package replaced the list of what the per-user install laid"
  as_user "$uninstall_line" || { cat "$work/line.log"; fail "the uninstall line failed"; }
  left=$(find "$home" ! -type d)
  [ -z "$left" ] || fail "the uninstall line left files: $left"
  ;;
*)
  echo "unknown check: $check" >&2
  exit 2
  ;;
esac
if [ $failures -gt 0 ]; then
  echo "$failures failed"
  exit 1
fi
echo "all checks passed"
