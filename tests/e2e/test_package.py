"""The Debian package: built with CPack, unpacked into a scratch root, and the program started the
way its desktop launcher starts it (its Exec command, in its Path folder).

Needs GLYPHORA_BUILD_DIR (a configured and built tree) and FONTCONFIG_FILE. Run from this folder:
    /usr/bin/python3 -m unittest -v test_package
"""

import configparser
import glob
import os
import shlex
import shutil
import subprocess
import tempfile
import unittest

from glyphora_session import MAIN_TITLE, GlyphoraSession, find_all, row_names

LAUNCHER = "usr/share/applications/example.orvak.Glyphora.desktop"
METAINFO = "usr/share/metainfo/example.orvak.Glyphora.metainfo.xml"


def build_package(build_dir):
    for old in glob.glob(os.path.join(build_dir, "glyphora_*.deb")):
        os.remove(old)
    subprocess.run(["cpack", "-G", "DEB"], cwd=build_dir, check=True, capture_output=True,
                   timeout=300)
    (package,) = glob.glob(os.path.join(build_dir, "glyphora_*.deb"))
    return package


class PackageTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.package = build_package(os.environ["GLYPHORA_BUILD_DIR"])
        cls.root = tempfile.mkdtemp(prefix="glyphora-root-")
        subprocess.run(["dpkg-deb", "-x", cls.package, cls.root], check=True, timeout=60)

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.root, True)

    def launcher(self):
        parser = configparser.ConfigParser(interpolation=None)
        parser.optionxform = str
        parser.read(os.path.join(self.root, LAUNCHER))
        return parser["Desktop Entry"]

    def test_files_in_their_places(self):
        for path in ("usr/bin/glyphora", "usr/share/glyphora/Glyphora.ico", LAUNCHER, METAINFO,
                     "usr/share/man/man1/glyphora.1",
                     "usr/share/icons/hicolor/48x48/apps/glyphora.png",
                     "usr/share/icons/hicolor/256x256/apps/glyphora.png"):
            with self.subTest(path=path):
                self.assertTrue(os.path.isfile(os.path.join(self.root, path)))

    def test_launcher_and_metainfo_validate(self):
        subprocess.run(["desktop-file-validate", os.path.join(self.root, LAUNCHER)], check=True,
                       timeout=30)
        subprocess.run(["appstreamcli", "validate", "--no-net", os.path.join(self.root, METAINFO)],
                       check=True, capture_output=True, timeout=60)
        entry = self.launcher()
        self.assertEqual(entry["Exec"], "glyphora")
        self.assertEqual(entry["Path"], "/usr/share/glyphora")
        self.assertEqual(entry["Icon"], "glyphora")

    @unittest.skipUnless(os.geteuid() == 0, "apt-get can only plan an installation as root")
    def test_apt_get_can_install_it(self):
        result = subprocess.run(["apt-get", "install", "--simulate", "-y", self.package],
                                capture_output=True, text=True, timeout=120)
        self.assertEqual(result.returncode, 0, result.stdout + result.stderr)
        self.assertIn("Inst glyphora", result.stdout)

    def test_starts_from_its_launcher(self):
        entry = self.launcher()
        command = shlex.split(entry["Exec"])
        binary = os.path.join(self.root, "usr/bin", command[0])
        # The launcher's folder, inside the scratch root the package was unpacked into.
        workdir = os.path.join(self.root, entry["Path"].lstrip("/"))
        with GlyphoraSession() as session:
            program = session.launch(workdir, binary=binary, args=command[1:])
            window = program.wait_window(MAIN_TITLE, active=True)
            fonts = find_all(window, role="list", name="Fonts")
            self.assertEqual(len(fonts), 1)
            self.assertIn("Default", row_names(fonts[0]))
            session.key("ctrl+q")
            self.assertEqual(program.wait_exit(), 0)


if __name__ == "__main__":
    unittest.main(verbosity=2)
