#!/usr/bin/env python3
"""What an installation of the editor holds, and its Debian package.

  packaging_test.py desktop-entry SOURCE_DIR
      desktop-file-validate accepts the desktop entry, which names the
      program, its icon and its menu categories.
  packaging_test.py install BUILD_DIR SOURCE_DIR
      cmake --install into a fresh prefix: the program in bin, the desktop
      entry, the icon (an SVG), the AppStream metadata, the manual page, the
      copyright and changelog, and the udev rule, each in its usual place.
  packaging_test.py deb BUILD_DIR SOURCE_DIR
      cpack -G DEB into a fresh folder: the package's files, the udev rule
      in /lib/udev/rules.d, Depends naming the Debian runtime packages, the
      AppStream metadata valid and offering the editor for the processor's
      USB device, and lintian reporting no error and no warning.
"""

import fnmatch
import gzip
import os
import re
import shutil
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ElementTree

LIMIT_S = 300
APP_ID = "invalid.zan_editor.editor"
DESKTOP = f"share/applications/{APP_ID}.desktop"
ICON = "share/icons/hicolor/scalable/apps/zan-editor.svg"
METAINFO = f"share/metainfo/{APP_ID}.metainfo.xml"
MANPAGE = "share/man/man1/zan-editor.1.gz"
COPYRIGHT = "share/doc/zan-editor/copyright"
CHANGELOG = "share/doc/zan-editor/changelog.gz"
RULE = "lib/udev/rules.d/70-zan-processor.rules"
SHARED = [DESKTOP, ICON, METAINFO, MANPAGE, COPYRIGHT, CHANGELOG]
# What the program links, as dpkg-shlibdeps finds it, and the platform
# plugins Qt loads at run time, without which no window opens.
DEPENDS = {"libc6", "libstdc++6", "libqt6core6", "libqt6gui6", "libqt6widgets6", "libqt6network6",
           "libqt6serialport6", "qt6-qpa-plugins", "libhidapi-hidraw0"}
DEP5 = "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/"
# The kernel's name for a USB HID device, after its vendor and product, as
# a software centre matches it against the metadata's modalias provides.
HID_MODALIAS_TAIL = "d0100dc00dsc00dp00ic03isc00ip00in00"


class Failure(Exception):
    pass


def check(condition, message):
    if not condition:
        raise Failure(message)


def run(*args, cwd=None):
    result = subprocess.run(list(args), cwd=cwd, capture_output=True, text=True, timeout=LIMIT_S)
    check(result.returncode == 0, f"{' '.join(args)} failed ({result.returncode}):\n{result.stdout}{result.stderr}")
    return result.stdout


def desktop_keys(path):
    with open(path) as f:
        lines = [line.strip() for line in f if "=" in line and not line.startswith("#")]
    return dict(line.split("=", 1) for line in lines)


def check_desktop_entry(path):
    check(shutil.which("desktop-file-validate"), "desktop-file-validate is missing (scripts/setup.sh installs it)")
    output = run("desktop-file-validate", path)
    check(not output.strip(), f"desktop-file-validate reports: {output}")
    keys = desktop_keys(path)
    expected = {"Type": "Application", "Exec": "zan-editor", "Icon": "zan-editor", "Categories": "AudioVideo;Audio;"}
    for key, value in expected.items():
        check(keys.get(key) == value, f"{key}={keys.get(key)!r} in the desktop entry, expected {value!r}")
    check(keys.get("Name") and keys.get("Comment"), "the desktop entry has no Name or no Comment")


def check_icon(path):
    root = ElementTree.parse(path).getroot()
    check(root.tag == "{http://www.w3.org/2000/svg}svg", f"the icon's root element is {root.tag}, not an SVG")
    check(root.get("viewBox"), "the icon has no viewBox, so it does not scale")


def desktop_entry(source_dir):
    check_desktop_entry(os.path.join(source_dir, "packaging/desktop", os.path.basename(DESKTOP)))


def check_reproducible_gzip(path):
    """gzip -9n: no file name and no time in the header, so that the same
    sources give the same package."""
    with open(path, "rb") as f:
        header = f.read(10)
    check(header[:3] == b"\x1f\x8b\x08", f"{path} is not gzip data")
    check(header[3] & 0x08 == 0, f"{path} keeps a file name in its gzip header")
    check(header[4:8] == b"\0\0\0\0", f"{path} keeps a time in its gzip header")
    with gzip.open(path, "rt", encoding="utf-8") as f:
        return f.read()


def check_manpage(path):
    text = check_reproducible_gzip(path)
    check(re.search(r"^\.TH ZAN-EDITOR 1 ", text, re.M), "the manual page is not zan-editor(1)")
    for needed in ("ZAN_SERIAL_PORTS", ".SH OPTIONS", "/" + RULE, "/usr/" + DESKTOP):
        check(needed in text, f"the manual page does not name {needed}")


def check_docs(root):
    with open(os.path.join(root, COPYRIGHT)) as f:
        check(f.readline().strip() == DEP5, "the copyright file is not in the machine-readable format")
    check_reproducible_gzip(os.path.join(root, CHANGELOG))
    check_manpage(os.path.join(root, MANPAGE))


def changelog_version(path):
    with tempfile.NamedTemporaryFile("w", suffix=".changelog") as plain:
        plain.write(check_reproducible_gzip(path))
        plain.flush()
        return run("dpkg-parsechangelog", "-l", plain.name, "-S", "Version").strip()


def rule_modalias(rule_path):
    with open(rule_path) as f:
        rule = f.read()
    ids = [re.search(r'ATTRS\{%s\}=="([0-9a-f]{4})"' % key, rule) for key in ("idVendor", "idProduct")]
    check(all(ids), "the udev rule names no USB vendor and product")
    return ids[0].group(1).upper(), ids[1].group(1).upper()


def check_metainfo(path, version, rule_path):
    check(shutil.which("appstreamcli"), "appstreamcli is missing (scripts/setup.sh installs it)")
    result = subprocess.run(["appstreamcli", "validate", "--no-net", path], capture_output=True, text=True,
                            timeout=LIMIT_S)
    check(result.returncode == 0, f"appstreamcli validate reports:\n{result.stdout}{result.stderr}")
    root = ElementTree.parse(path).getroot()
    check(root.findtext("id") == APP_ID, f"the metadata's id is {root.findtext('id')!r}, not {APP_ID!r}")
    check(root.findtext("launchable") == os.path.basename(DESKTOP), "the metadata launches another desktop entry")
    vendor, product = rule_modalias(rule_path)
    processor = f"usb:v{vendor}p{product}{HID_MODALIAS_TAIL}"
    provided = [m.text for m in root.iter("modalias")]
    check(any(fnmatch.fnmatchcase(processor, m) for m in provided),
          f"no modalias provide {provided} matches the processor's USB device {processor}")
    releases = [r.get("version") for r in root.iter("release")]
    check(releases[:1] == [version], f"the metadata's latest release is {releases[:1]}, the package is {version}")


def check_lintian(package):
    check(shutil.which("lintian"), "lintian is missing (scripts/setup.sh installs it)")
    result = subprocess.run(["lintian", "--fail-on", "error,warning", "--tag-display-limit", "0", package],
                            capture_output=True, text=True, timeout=LIMIT_S)
    reported = [line for line in result.stdout.splitlines() if re.match(r"[EW]: ", line)]
    check(result.returncode == 0 and not reported,
          f"lintian ({result.returncode}) reports:\n{result.stdout}{result.stderr}")


def install(build_dir, source_dir):
    with tempfile.TemporaryDirectory(prefix="zan-install-") as prefix:
        run("cmake", "--install", build_dir, "--prefix", prefix, "--strip")
        program = os.path.join(prefix, "bin/zan-editor")
        check(os.path.isfile(program) and os.access(program, os.X_OK), "no executable bin/zan-editor")
        check_desktop_entry(os.path.join(prefix, DESKTOP))
        check_icon(os.path.join(prefix, ICON))
        check_docs(prefix)
        with open(os.path.join(prefix, RULE)) as installed, \
                open(os.path.join(source_dir, "packaging/udev/70-zan-processor.rules")) as shipped:
            check(installed.read() == shipped.read(), "the installed udev rule differs from the shipped one")
        found = sorted(os.path.relpath(os.path.join(d, f), prefix) for d, _, fs in os.walk(prefix) for f in fs)
        check(found == sorted(["bin/zan-editor", RULE] + SHARED), f"installed files: {found}")


def deb(build_dir, source_dir):
    check(shutil.which("dpkg-deb"), "dpkg-deb is missing")
    with tempfile.TemporaryDirectory(prefix="zan-deb-") as folder:
        run("cpack", "-G", "DEB", "-B", folder, "--config", os.path.join(build_dir, "CPackConfig.cmake"))
        packages = [f for f in os.listdir(folder) if f.endswith(".deb")]
        check(len(packages) == 1, f"cpack made {packages}, expected one .deb")
        package = os.path.join(folder, packages[0])
        check(re.fullmatch(r"zan-editor_[0-9.]+_[a-z0-9]+\.deb", packages[0]),
              f"package file name {packages[0]}")
        files = {line.split()[-1] for line in run("dpkg-deb", "--contents", package).splitlines()
                 if not line.startswith("d")}
        expected = {"./usr/bin/zan-editor", "./" + RULE} | {"./usr/" + f for f in SHARED}
        check(files == expected, f"files in the package: {sorted(files)}, expected {sorted(expected)}")
        depends = run("dpkg-deb", "--field", package, "Depends").strip()
        names = {re.sub(r"\s*\(.*\)", "", d).strip() for d in depends.split(",")}
        check(DEPENDS <= names, f"Depends: {depends}; missing the packages {sorted(DEPENDS - names)}")
        check(run("dpkg-deb", "--field", package, "Package").strip() == "zan-editor", "the package is not zan-editor")
        version = run("dpkg-deb", "--field", package, "Version").strip()
        unpacked = os.path.join(folder, "root")
        run("dpkg-deb", "--extract", package, unpacked)
        usr = os.path.join(unpacked, "usr")
        check_docs(usr)
        check(changelog_version(os.path.join(usr, CHANGELOG)) == version,
              f"the changelog's latest entry is not the package's version {version}")
        check_metainfo(os.path.join(usr, METAINFO), version, os.path.join(source_dir, "packaging/udev/70-zan-processor.rules"))
        check_lintian(package)


def main():
    modes = {"desktop-entry": (desktop_entry, 1), "install": (install, 2), "deb": (deb, 2)}
    if len(sys.argv) < 2 or sys.argv[1] not in modes or len(sys.argv) != modes[sys.argv[1]][1] + 2:
        print(__doc__, file=sys.stderr)
        return 2
    function, _ = modes[sys.argv[1]]
    try:
        function(*(os.path.abspath(a) for a in sys.argv[2:]))
    except Failure as failure:
        print(f"FAIL: {failure}", file=sys.stderr)
        return 1
    print(f"PASS: {sys.argv[1]}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
