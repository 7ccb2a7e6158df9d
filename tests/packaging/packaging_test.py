#!/usr/bin/env python3
"""What an installation of the editor holds, and its Debian package.

  packaging_test.py desktop-entry SOURCE_DIR
      desktop-file-validate accepts the desktop entry, which names the
      program, its icon and its menu categories.
  packaging_test.py install BUILD_DIR SOURCE_DIR
      cmake --install into a fresh prefix: the program in bin, the desktop
      entry, the icon (an SVG) and the udev rule, each in its usual place.
  packaging_test.py deb BUILD_DIR
      cpack -G DEB into a fresh folder: the package's files, the udev rule
      in /lib/udev/rules.d, and Depends naming the Debian runtime packages.
"""

import os
import re
import shutil
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ElementTree

LIMIT_S = 300
DESKTOP = "share/applications/zan-editor.desktop"
ICON = "share/icons/hicolor/scalable/apps/zan-editor.svg"
RULE = "lib/udev/rules.d/70-zan-processor.rules"
DEPENDS = {"libqt6widgets6", "libqt6network6", "libqt6serialport6", "qt6-qpa-plugins", "libhidapi-hidraw0"}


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
    check_desktop_entry(os.path.join(source_dir, "packaging/desktop/zan-editor.desktop"))


def install(build_dir, source_dir):
    with tempfile.TemporaryDirectory(prefix="zan-install-") as prefix:
        run("cmake", "--install", build_dir, "--prefix", prefix, "--strip")
        program = os.path.join(prefix, "bin/zan-editor")
        check(os.path.isfile(program) and os.access(program, os.X_OK), "no executable bin/zan-editor")
        check_desktop_entry(os.path.join(prefix, DESKTOP))
        check_icon(os.path.join(prefix, ICON))
        with open(os.path.join(prefix, RULE)) as installed, \
                open(os.path.join(source_dir, "packaging/udev/70-zan-processor.rules")) as shipped:
            check(installed.read() == shipped.read(), "the installed udev rule differs from the shipped one")
        found = sorted(os.path.relpath(os.path.join(d, f), prefix) for d, _, fs in os.walk(prefix) for f in fs)
        check(found == sorted(["bin/zan-editor", DESKTOP, ICON, RULE]), f"installed files: {found}")


def deb(build_dir):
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
        expected = {"./usr/bin/zan-editor", "./usr/" + DESKTOP, "./usr/" + ICON, "./" + RULE}
        check(files == expected, f"files in the package: {sorted(files)}, expected {sorted(expected)}")
        depends = run("dpkg-deb", "--field", package, "Depends").strip()
        names = {re.sub(r"\s*\(.*\)", "", d).strip() for d in depends.split(",")}
        check(names == DEPENDS, f"Depends: {depends}; expected the packages {sorted(DEPENDS)}")
        check(run("dpkg-deb", "--field", package, "Package").strip() == "zan-editor", "the package is not zan-editor")


def main():
    modes = {"desktop-entry": (desktop_entry, 1), "install": (install, 2), "deb": (deb, 1)}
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
