# SPDX-License-Identifier: GPL-3.0-or-later
# The Debian packages each command needs; sourced by the scripts.
BUILD_PACKAGES=(g++ cmake make pkg-config qt6-base-dev qt6-base-dev-tools qt6-qpa-plugins libgl-dev libxcb1-dev
                fonts-liberation fonts-dejavu-core
                # a save keeps the league's ACL and extended attributes
                libacl1-dev libattr1-dev)
# The Windows program, its zip and its installer (scripts/windows.sh, scripts/windows-qt.sh)
WINDOWS_PACKAGES=(cmake ninja-build g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 qt6-base-dev
                  qt6-base-dev-tools dpkg-dev xz-utils nsis zip git)
TEST_PACKAGES=("${BUILD_PACKAGES[@]}" googletest libgtest-dev clang-format xvfb xauth xdotool x11-utils
               # the benchmarks are built with the tests, so they cannot rot unseen
               libbenchmark-dev libx11-dev
               # packaging checks and the Windows build of the core
               desktop-file-utils appstream dpkg-dev file lintian g++-mingw-w64-x86-64-posix wine64
               # the accessibility tree and the end-to-end test read through AT-SPI
               at-spi2-core dbus-daemon dbus-bin python3-gi gir1.2-atspi-2.0 python3-pyatspi
               # what a blind user hears: the Orca screen reader (no speech server is started)
               orca
               # getfacl, getfattr: to look at what a save kept, by hand
               acl attr
               # saves on real ext2 and ext4 images: mkfs, a loop mount
               e2fsprogs mount
               # the layout tests under more font setups, the program under a window manager
               fonts-urw-base35 fonts-noto-core fonts-dejavu-extra openbox wmctrl
               # Qt's own texts translated, Qt's file dialog under GNOME's platform theme,
               # the league type and the menu entry looked up as desktops do: GLib (gio, and its
               # introspection for the entry as GNOME reads it), and xdg-mime with no desktop running,
               # which asks the mimetype helper of libfile-mimeinfo-perl; manual pages checked with man
               qt6-translations-l10n qt6-gtk-platformtheme xdg-utils libfile-mimeinfo-perl
               libglib2.0-bin gir1.2-glib-2.0 shared-mime-info man-db
               # the Windows program under wine: its build, zip and installer, a frozen clock
               "${WINDOWS_PACKAGES[@]}" unzip libfaketime xclip
               # the program on native Wayland (Qt's platform plugin) under a real compositor, and XWayland
               qt6-wayland weston xwayland
               # pgrep and ps: what the tests left running (scripts/leftovers.sh)
               procps)
