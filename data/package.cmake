# A Debian package from the build: cpack -G DEB in the build folder.
# Its dependencies come from the binaries (dpkg-shlibdeps) plus the Japanese
# font the view and the interface need. No maintainer scripts: the MIME,
# icon and desktop caches are refreshed by the triggers of the packages that
# own them (shared-mime-info, the icon themes, desktop-file-utils).

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kestrix)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR Tarnwick)
set(CPACK_PACKAGE_CONTACT "Kestrix maintainers <kestrix@tarnwick.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "binary (hex) editor with a Japanese user interface")
# The long description; CPack puts the summary above it and indents it.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Kestrix shows a file as rows of sixteen bytes beside a character column in
ASCII, Shift-JIS or UTF-16. It overwrites or inserts bytes with unlimited
undo and redo, copies selections as bytes or as text, searches, and jumps
to offsets and to memory addresses of Windows executables.

It also makes text patch files from the difference of two files and
verifies or applies them with backups, in a window or from a shell with
kestrix-patch.")
set(CPACK_DEBIAN_PACKAGE_SECTION editors)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://tarnwick.org/kestrix/")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-ipafont-gothic")
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS OFF)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_SET_DESTDIR OFF)
include(CPack)
