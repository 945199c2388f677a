"""The Debian package: built with CPack, unpacked into a scratch root, and the program started the
way its desktop launcher starts it (its Exec command, in its Path folder); the font types its
launcher and its AppStream data declare, each known to the shared MIME database and read by the
packaged program.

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
import xml.etree.ElementTree as ElementTree

from gi.repository import Gio

from glyphora_session import MAIN_TITLE, GlyphoraSession, find_all, row_names

LAUNCHER = "usr/share/applications/example.orvak.Glyphora.desktop"
METAINFO = "usr/share/metainfo/example.orvak.Glyphora.metainfo.xml"
DEJAVU = "/usr/share/fonts/truetype/dejavu/"

# A file of each font type the program opens, made in a folder: its name there, and how.
COLLECTION_SCRIPT = """
import sys
from fontTools.ttLib import TTFont
from fontTools.ttLib.ttCollection import TTCollection
collection = TTCollection()
collection.fonts = [TTFont(path) for path in sys.argv[2:]]
collection.save(sys.argv[1])
"""
WEB_FONT_SCRIPT = """
import sys
from fontTools.ttLib import TTFont
font = TTFont(sys.argv[2])
font.flavor = sys.argv[3]
font.save(sys.argv[1])
"""


def make_sample(folder, media_type):
    if media_type == "font/ttf":
        return shutil.copy(DEJAVU + "DejaVuSans.ttf", os.path.join(folder, "sample.ttf"))
    if media_type == "font/otf":
        return shutil.copy("/usr/share/fonts/opentype/urw-base35/NimbusSans-Regular.otf",
                           os.path.join(folder, "sample.otf"))
    if media_type == "font/collection":
        path = os.path.join(folder, "sample.ttc")
        subprocess.run(["/usr/bin/python3", "-c", COLLECTION_SCRIPT, path,
                        DEJAVU + "DejaVuSans.ttf", DEJAVU + "DejaVuSerif.ttf"],
                       check=True, timeout=120)
        return path
    if media_type in ("font/woff", "font/woff2"):
        flavor = media_type.split("/")[1]
        path = os.path.join(folder, "sample." + flavor)
        subprocess.run(["/usr/bin/python3", "-c", WEB_FONT_SCRIPT, path,
                        DEJAVU + "DejaVuSans.ttf", flavor], check=True, timeout=120)
        return path
    raise AssertionError("no sample of " + media_type)


def fontconfig_reading(path, format):
    listing = subprocess.run(["fc-scan", "--format", format, path], check=True,
                             capture_output=True, text=True, timeout=60).stdout
    return set(listing.splitlines())


def embedded_fonts(pdf):
    """The names of the fonts a PDF embeds, without the tag of a subset ("ABCDEF+")."""
    listing = subprocess.run(["pdffonts", pdf], check=True, capture_output=True, text=True,
                             timeout=60).stdout
    return {line.split()[0].split("+")[-1] for line in listing.splitlines()[2:] if line}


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
        self.assertEqual(entry["Exec"], "glyphora %F")
        self.assertEqual(entry["Path"], "/usr/share/glyphora")
        self.assertEqual(entry["Icon"], "glyphora")

    def declared_types(self):
        return [media_type for media_type in self.launcher()["MimeType"].split(";") if media_type]

    def test_metainfo_provides_the_launcher_types(self):
        provides = ElementTree.parse(os.path.join(self.root, METAINFO)).getroot().find("provides")
        self.assertEqual([element.text for element in provides.findall("mediatype")],
                         self.declared_types())

    def test_declared_types_are_files_it_reads(self):
        self.assertTrue(self.declared_types())
        binary = os.path.join(self.root, "usr/bin/glyphora")
        with tempfile.TemporaryDirectory() as folder:
            for media_type in self.declared_types():
                with self.subTest(media_type=media_type):
                    sample = make_sample(folder, media_type)
                    # The shared MIME database's own name for it, not an alias.
                    with open(sample, "rb") as file:
                        guessed, _ = Gio.content_type_guess(sample, file.read(4096))
                    self.assertEqual(guessed, media_type)
                    listing = subprocess.run([binary, "--list", sample], capture_output=True,
                                             text=True, timeout=120)
                    self.assertEqual(listing.returncode, 0, listing.stderr)
                    self.assertEqual(set(listing.stdout.splitlines()),
                                     fontconfig_reading(sample, "%{family[0]}\n"))
                    # Its sheet draws every face of the file from the file itself.
                    sheet = os.path.join(folder, "sheet.pdf")
                    subprocess.run([binary, "--specimen", sheet, sample], check=True,
                                   capture_output=True, timeout=120)
                    self.assertLessEqual(fontconfig_reading(sample, "%{postscriptname}\n"),
                                         embedded_fonts(sheet))

    @unittest.skipUnless(os.geteuid() == 0, "apt-get can only plan an installation as root")
    def test_apt_get_can_install_it(self):
        result = subprocess.run(["apt-get", "install", "--simulate", "-y", self.package],
                                capture_output=True, text=True, timeout=120)
        self.assertEqual(result.returncode, 0, result.stdout + result.stderr)
        self.assertIn("Inst glyphora", result.stdout)

    def test_starts_from_its_launcher(self):
        entry = self.launcher()
        # Started with no file: its field code for files stands for none.
        command = [word for word in shlex.split(entry["Exec"]) if word != "%F"]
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
