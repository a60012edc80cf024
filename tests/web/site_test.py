#!/usr/bin/env python3
"""The page's deploy folder (scripts/make-web-site) and its server (scripts/serve-web), on a
stand-in web build: the project's own index.html, page.js and page.css beside a small program,
wasm and data file. Exit 77 (skipped) without the brotli command.

    site_test.py SOURCE_DIR SCRATCH_DIR
"""

import gzip
import hashlib
import http.client
import importlib.machinery
import importlib.util
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import unittest

SOURCE = os.path.abspath(sys.argv[1]) if len(sys.argv) > 1 else ""
SCRATCH = os.path.abspath(sys.argv[2]) if len(sys.argv) > 2 else ""
MAKE_SITE = os.path.join(SOURCE, "scripts", "make-web-site")
SERVE = os.path.join(SOURCE, "scripts", "serve-web")

# What the program's loader names, as Emscripten writes it: the game for a worker, and for the
# page itself.
def program(stem):
    return ('var PACKAGE_NAME="%s.data";var REMOTE_PACKAGE_BASE="%s.data";'
            'var wasmBinaryFile;wasmBinaryFile="%s.wasm";\n' % (stem, stem, stem) + "// " + stem + "x" * 4000 + "\n")


def load_site_module():
    loader = importlib.machinery.SourceFileLoader("make_web_site", MAKE_SITE)
    spec = importlib.util.spec_from_loader("make_web_site", loader)
    module = importlib.util.module_from_spec(spec)
    loader.exec_module(module)
    return module


def make_build(folder):
    os.makedirs(folder, exist_ok=True)
    for name in ("index.html", "page.js", "page.css", "program.js", "texts.js", "gamepad.js"):
        shutil.copy(os.path.join(SOURCE, "web", name), folder)
    subprocess.run([sys.executable, os.path.join(SOURCE, "scripts", "make-page-texts"),
                    os.path.join(SOURCE, "platform", "qt", "translations", "z1o0_ja.ts"),
                    os.path.join(folder, "texts_ja.js")], check=True)
    for stem in ("ptpn98", "ptpn98-in-page"):
        with open(os.path.join(folder, stem + ".js"), "w") as f:
            f.write(program(stem))
        with open(os.path.join(folder, stem + ".wasm"), "wb") as f:
            f.write(b"\0asm\1\0\0\0" + stem.encode() + bytes(range(256)) * 64)
    with open(os.path.join(folder, "ptpn98.data"), "wb") as f:
        f.write(b"data" * 5000)
    # The files the page fetches after its first picture.
    os.makedirs(os.path.join(folder, "fonts"), exist_ok=True)
    for name, content in (("ipam.ttf", b"\0\1\0\0mincho" * 3000), ("unifont_jp.otf", b"OTTOunifont" * 2000)):
        with open(os.path.join(folder, "fonts", name), "wb") as f:
            f.write(content)
    # What the build folder holds beside the page, which the site must leave out.
    with open(os.path.join(folder, "CMakeCache.txt"), "w") as f:
        f.write("CMAKE_HOME_DIRECTORY:INTERNAL=/home/someone/src\n")


def run_make_site(build, site):
    return subprocess.run([sys.executable, MAKE_SITE, build, SOURCE, site], capture_output=True, text=True)


class DeployFolder(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.root = tempfile.mkdtemp(dir=SCRATCH)
        cls.build = os.path.join(cls.root, "build")
        cls.site = os.path.join(cls.build, "site")
        make_build(cls.build)
        result = run_make_site(cls.build, cls.site)
        assert result.returncode == 0, result.stderr
        cls.names = sorted(os.listdir(cls.site))

    def read(self, name):
        with open(os.path.join(self.site, name), "rb") as f:
            return f.read()

    def test_holds_exactly_the_page_and_its_files(self):
        h = r"\.[0-9a-f]{12}\."
        expected = [r"index\.html", r"sw\.js", r"page%sjs" % h, r"page%scss" % h, r"ptpn98%sjs" % h,
                    r"ptpn98%swasm" % h, r"ptpn98%sdata" % h, r"manifest%swebmanifest" % h,
                    r"ipam%sttf" % h, r"unifont_jp%sotf" % h, r"texts_ja%sjs" % h, r"texts%sjs" % h,
                    r"gamepad%sjs" % h, r"program%sjs" % h, r"ptpn98-in-page%sjs" % h, r"ptpn98-in-page%swasm" % h]
        expected += [r"icon-%d%spng" % (size, h) for size in (32, 64, 192, 512)]
        plain = [n for n in self.names if not n.endswith((".br", ".gz"))]
        self.assertEqual(len(plain), len(expected), plain)
        for pattern in expected:
            self.assertEqual(len([n for n in plain if re.fullmatch(pattern, n)]), 1, pattern)
        # A .br and a .gz beside each file that compresses, and nothing else.
        compressed = sorted(n for n in plain if not n.endswith(".png"))
        self.assertEqual(sorted(n[:-3] for n in self.names if n.endswith(".br")), compressed)
        self.assertEqual(sorted(n[:-3] for n in self.names if n.endswith(".gz")), compressed)

    def test_each_hash_is_its_contents(self):
        for name in self.names:
            m = re.fullmatch(r"(.*)\.([0-9a-f]{12})\.([a-z]+)", name)
            if m:
                self.assertEqual(hashlib.sha256(self.read(name)).hexdigest()[:12], m.group(2), name)

    def test_each_compressed_file_unpacks_to_its_original(self):
        for name in self.names:
            if name.endswith(".gz"):
                self.assertEqual(gzip.decompress(self.read(name)), self.read(name[:-3]), name)
            elif name.endswith(".br"):
                unpacked = subprocess.run(["brotli", "-d", "-c", os.path.join(self.site, name)],
                                          capture_output=True, check=True).stdout
                self.assertEqual(unpacked, self.read(name[:-3]), name)

    def test_every_file_is_named_by_its_hashed_name(self):
        def one(pattern):
            names = [n for n in self.names if re.fullmatch(pattern, n)]
            self.assertEqual(len(names), 1, pattern)
            return names[0]

        page = self.read("index.html").decode()
        for pattern in (r"page\.\w+\.css", r"page\.\w+\.js", r"manifest\.\w+\.webmanifest", r"icon-32\.\w+\.png",
                        r"texts_ja\.\w+\.js", r"texts\.\w+\.js", r"gamepad\.\w+\.js", r"program\.\w+\.js"):
            self.assertIn('"%s"' % one(pattern), page)
        for name in ("page.js", "texts_ja.js", "texts.js", "gamepad.js", "program.js"):
            self.assertNotIn('"%s"' % name, page)
        self.assertIn('register("sw.js")', page)
        script = self.read(one(r"page\.\w+\.js")).decode()
        named = [one(p) for p in (r"ptpn98\.\w+\.js", r"ptpn98\.\w+\.wasm", r"ptpn98\.\w+\.data")]
        self.assertIn('const game = { js: "%s", wasm: "%s", data: "%s", sizes: [%s] };'
                      % tuple(named + [", ".join(str(len(self.read(n))) for n in named)]), script)
        # The game for the page itself reads the same data file; the worker's script is named.
        in_page = [one(p) for p in (r"ptpn98-in-page\.\w+\.js", r"ptpn98-in-page\.\w+\.wasm")] + [named[2]]
        self.assertIn('const gameInPage = { js: "%s", wasm: "%s", data: "%s", sizes: [%s] };'
                      % tuple(in_page + [", ".join(str(len(self.read(n))) for n in in_page)]), script)
        self.assertIn('const programScript = "%s";' % one(r"program\.\w+\.js"), script)
        # The later files by their hashed names, and no longer by their build paths.
        for pattern in (r"ipam\.\w+\.ttf", r"unifont_jp\.\w+\.otf"):
            self.assertIn('url: "%s"' % one(pattern), script)
        self.assertNotIn('"fonts/', script)
        program = self.read(one(r"ptpn98\.\w+\.js")).decode()
        self.assertIn('wasmBinaryFile="%s"' % one(r"ptpn98\.\w+\.wasm"), program)
        self.assertIn('REMOTE_PACKAGE_BASE="%s"' % one(r"ptpn98\.\w+\.data"), program)
        manifest = json.loads(self.read(one(r"manifest\.\w+\.webmanifest")))
        self.assertEqual(manifest["display"], "standalone")
        for icon in manifest["icons"]:
            self.assertIn(icon["src"], self.names)
        # The service worker keeps every file of this version, the page under "./", but the game's
        # build for the page itself (a page it serves is isolated and runs the worker's build).
        worker = self.read("sw.js").decode()
        files = json.loads(re.search(r"const FILES = (\[.*\]);", worker).group(1))
        kept = sorted(n for n in self.names if not n.endswith((".br", ".gz")) and n not in ("index.html", "sw.js") and
                      not n.startswith("ptpn98-in-page."))
        self.assertEqual(sorted(files), sorted(["./"] + kept))
        self.assertIn(one(r"ipam\.\w+\.ttf"), files)
        self.assertIn(one(r"unifont_jp\.\w+\.otf"), files)
        self.assertRegex(worker, r'const VERSION = "ptpn98-[0-9a-f]{12}";')

    def test_icons_are_the_drawn_icon_in_whole_blocks(self):
        site = load_site_module()
        w, h, source = site.read_rgb_png(os.path.join(SOURCE, "packaging", "icons", "Z1o0dflt-32.png"))
        for size in (64, 192, 512):
            name = [n for n in self.names if n.startswith("icon-%d." % size) and n.endswith(".png")][0]
            path = os.path.join(self.site, name)
            width, height, rows = site.read_rgb_png(path)
            self.assertEqual((width, height), (size, size))
            f = size // w
            for y in range(size):
                for x in range(size):
                    self.assertEqual(rows[y][x * 3:x * 3 + 3], source[y // f][(x // f) * 3:(x // f) * 3 + 3])

    def test_a_new_version_replaces_the_folder_whole(self):
        build = os.path.join(self.root, "again")
        site = os.path.join(build, "site")
        make_build(build)
        self.assertEqual(run_make_site(build, site).returncode, 0)
        with open(os.path.join(site, "stale.txt"), "w") as f:
            f.write("left from before")
        with open(os.path.join(build, "ptpn98.data"), "ab") as f:
            f.write(b"more")
        self.assertEqual(run_make_site(build, site).returncode, 0)
        names = os.listdir(site)
        self.assertNotIn("stale.txt", names)
        self.assertEqual(len([n for n in names if re.fullmatch(r"ptpn98\.\w+\.data", n)]), 1)
        self.assertFalse(os.path.exists(site + ".new") or os.path.exists(site + ".old"))

    def test_a_missing_or_changed_build_file_fails_and_keeps_the_site(self):
        cases = [
            ("ptpn98.wasm", None, "missing"),
            ("fonts/ipam.ttf", None, "missing"),
            ("ptpn98.js", "var wasmBinaryFile;\n", "wasmBinaryFile"),
            ("page.js", "// a page that names no program\n", "page.js"),
        ]
        for name, content, said in cases:
            with self.subTest(name=name):
                build = os.path.join(self.root, "broken-" + name)
                site = os.path.join(build, "site")
                make_build(build)
                self.assertEqual(run_make_site(build, site).returncode, 0)
                before = sorted(os.listdir(site))
                if content is None:
                    os.remove(os.path.join(build, name))
                else:
                    with open(os.path.join(build, name), "w") as f:
                        f.write(content)
                result = run_make_site(build, site)
                self.assertEqual(result.returncode, 1)
                self.assertIn(said, result.stderr)
                self.assertEqual(sorted(os.listdir(site)), before)


class Server(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.root = tempfile.mkdtemp(dir=SCRATCH)
        build = os.path.join(cls.root, "build")
        cls.site = os.path.join(build, "site")
        make_build(build)
        assert run_make_site(build, cls.site).returncode == 0
        cls.names = os.listdir(cls.site)
        cls.server = subprocess.Popen([sys.executable, SERVE, cls.site, "--port", "0"], stdout=subprocess.PIPE,
                                      stderr=subprocess.DEVNULL, text=True)
        line = cls.server.stdout.readline()
        cls.port = int(re.search(r":(\d+)/", line).group(1))

    @classmethod
    def tearDownClass(cls):
        cls.server.terminate()
        cls.server.wait()
        cls.server.stdout.close()

    def name(self, pattern):
        return [n for n in self.names if re.fullmatch(pattern, n)][0]

    def get(self, path, accept="", method="GET", connection=None):
        c = connection or http.client.HTTPConnection("127.0.0.1", self.port, timeout=10)
        try:
            c.request(method, path, headers={"Accept-Encoding": accept} if accept else {})
            r = c.getresponse()
            return r, r.read()
        finally:
            if connection is None:
                c.close()

    def test_picks_the_encoding_the_request_accepts(self):
        wasm = "/" + self.name(r"ptpn98\.\w+\.wasm")
        with open(os.path.join(self.site, wasm[1:]), "rb") as f:
            original = f.read()
        cases = [("gzip, deflate, br", "br"), ("gzip", "gzip"), ("br;q=0, gzip", "gzip"), ("", None),
                 ("identity", None), ("compress", None)]
        for accept, coding in cases:
            with self.subTest(accept=accept):
                r, body = self.get(wasm, accept)
                self.assertEqual(r.status, 200)
                self.assertEqual(r.getheader("Content-Encoding"), coding)
                self.assertEqual(r.getheader("Vary"), "Accept-Encoding")
                self.assertEqual(int(r.getheader("Content-Length")), len(body))
                if coding == "gzip":
                    body = gzip.decompress(body)
                elif coding == "br":
                    body = subprocess.run(["brotli", "-d", "-c"], input=body, capture_output=True, check=True).stdout
                self.assertEqual(body, original)

    def test_types_and_cache_rules(self):
        cases = [
            ("/", "text/html; charset=utf-8", "no-cache"),
            ("/index.html", "text/html; charset=utf-8", "no-cache"),
            ("/sw.js", "text/javascript; charset=utf-8", "no-cache"),
            ("/" + self.name(r"page\.\w+\.js"), "text/javascript; charset=utf-8", "immutable"),
            ("/" + self.name(r"page\.\w+\.css"), "text/css; charset=utf-8", "immutable"),
            ("/" + self.name(r"ptpn98\.\w+\.wasm"), "application/wasm", "immutable"),
            ("/" + self.name(r"ptpn98\.\w+\.data"), "application/octet-stream", "immutable"),
            ("/" + self.name(r"manifest\.\w+\.webmanifest"), "application/manifest+json; charset=utf-8", "immutable"),
            ("/" + self.name(r"icon-192\.\w+\.png"), "image/png", "immutable"),
            ("/" + self.name(r"ipam\.\w+\.ttf"), "font/ttf", "immutable"),
            ("/" + self.name(r"unifont_jp\.\w+\.otf"), "font/otf", "immutable"),
            ("/index.html?start-time=12:00:00", "text/html; charset=utf-8", "no-cache"),
        ]
        for path, kind, cache in cases:
            with self.subTest(path=path):
                r, _ = self.get(path, "gzip")
                self.assertEqual(r.status, 200)
                self.assertEqual(r.getheader("Content-Type"), kind)
                self.assertIn(cache, r.getheader("Cache-Control"))

    def test_only_the_site_is_reachable(self):
        for path in ("/../CMakeCache.txt", "/%2e%2e/CMakeCache.txt", "/..%2fCMakeCache.txt", "/CMakeCache.txt",
                     "/missing.js", "/index.html.br", "/sw.js.gz", "/.hidden", "/%00", "//etc/passwd",
                     "/" + "a" * 300):
            with self.subTest(path=path):
                r, _ = self.get(path)
                self.assertEqual(r.status, 404)

    def test_keeps_the_connection_alive(self):
        c = http.client.HTTPConnection("127.0.0.1", self.port, timeout=10)
        for path in ("/", "/sw.js", "/missing", "/index.html"):
            r, _ = self.get(path, connection=c)
            self.assertEqual(r.version, 11)
            self.assertFalse(r.will_close, path)
        c.close()

    def test_head_sends_the_headers_alone(self):
        r, body = self.get("/index.html", "br", method="HEAD")
        self.assertEqual(r.status, 200)
        self.assertEqual(body, b"")
        self.assertEqual(r.getheader("Content-Encoding"), "br")
        self.assertGreater(int(r.getheader("Content-Length")), 0)


def main():
    if len(sys.argv) != 3:
        print("usage: site_test.py SOURCE_DIR SCRATCH_DIR", file=sys.stderr)
        return 2
    if shutil.which("brotli") is None:
        print("site_test: skipped: no brotli command")
        return 77
    os.makedirs(SCRATCH, exist_ok=True)
    program = unittest.main(argv=[sys.argv[0]], exit=False, verbosity=2)
    return 0 if program.result.wasSuccessful() else 1


if __name__ == "__main__":
    sys.exit(main())
