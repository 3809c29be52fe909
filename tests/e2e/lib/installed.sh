# What an installation under PREFIX (usually /usr) must hold, and checks of
# an installed tree shared by the install and package tests.

kx_installed_files() {
    local prefix="$1" size
    printf '%s\n' "$prefix/bin/kestrix" "$prefix/bin/kestrix-patch" \
        "$prefix/share/applications/org.tarnwick.Kestrix.desktop" \
        "$prefix/share/metainfo/org.tarnwick.Kestrix.metainfo.xml" \
        "$prefix/share/mime/packages/org.tarnwick.Kestrix.xml" \
        "$prefix/share/man/man1/kestrix.1.gz" "$prefix/share/man/man1/kestrix-patch.1.gz" \
        "$prefix/share/man/ja/man1/kestrix.1.gz" "$prefix/share/man/ja/man1/kestrix-patch.1.gz" \
        "$prefix/share/doc/kestrix/copyright" "$prefix/share/doc/kestrix/changelog.gz" \
        "$prefix/share/doc/kestrix/guide.md" "$prefix/share/doc/kestrix/images/main-window.png" \
        "$prefix/share/doc/kestrix/images/toolbar-dropdown-method.png" \
        "$prefix/share/doc/kestrix/images/toolbar-dropdown-charcode.png"
    for size in 16 32 48 64 128 256; do
        echo "$prefix/share/icons/hicolor/${size}x$size/apps/kestrix.png"
    done
}

# Every file under ROOT, as the list above names them.
kx_files_under() {
    (cd "$1" && find . -type f | sed 's|^\.||' | sort)
}

# Width and height of a PNG from its header.
kx_png_size() {
    od -An -tu1 -j16 -N8 "$1" | awk '{ printf "%dx%d\n", $1*16777216 + $2*65536 + $3*256 + $4, $5*16777216 + $6*65536 + $7*256 + $8 }'
}

# The installed programs run from where they were installed.
kx_check_programs_run() {
    local bin="$1"
    "$bin/kestrix" --version | grep -q '^kestrix [0-9]' || fail "$bin/kestrix --version"
    "$bin/kestrix-patch" --version >/dev/null || fail "$bin/kestrix-patch --version"
}
