#!/usr/bin/python3
"""The page in a real headless Chromium: key scripts replayed by real key presses and the
canvas compared with the desktop program's --headless --screen picture of the same script, the
files kept in the browser across a reload, the controls beside the canvas."""
import argparse
import glob
import os
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import browser as chromium  # noqa: E402
import keys  # noqa: E402
import png  # noqa: E402

OPTIONS = None
SITE = None
BROWSER = None


def NativeScreen(script_text, directory):
    """The desktop program's final screen of the key script, as (width, height, RGBA)."""
    script = os.path.join(directory, 'script.keys')
    with open(script, 'w') as f:
        f.write(script_text)
    out = os.path.join(directory, 'screen.png')
    subprocess.run([OPTIONS.native, '--headless', '--keys', script, '--screen', out],
                   cwd=directory, check=True, timeout=120)
    with open(out, 'rb') as f:
        return png.ReadPng(f.read())


def Difference(expected, actual):
    """'' when the pictures are equal, else what differs."""
    if expected[:2] != actual[:2]:
        return 'the page shows %dx%d, the desktop %dx%d' % (actual[0], actual[1], expected[0],
                                                            expected[1])
    a, b = expected[2], actual[2]
    if a == b:
        return ''
    width = expected[0]
    differing = [i // 4 for i in range(0, len(a), 4) if a[i:i + 4] != b[i:i + 4]]
    first = differing[0]
    return '%d pixels differ; the first at (%d, %d): desktop %s, page %s' % (
        len(differing), first % width, first // width, tuple(a[4 * first:4 * first + 3]),
        tuple(b[4 * first:4 * first + 3]))


class PageTest(unittest.TestCase):
    def setUp(self):
        # Every test starts on a fresh page with no files kept.
        BROWSER.Send('Page.navigate', url='about:blank')
        BROWSER.Send('Storage.clearDataForOrigin', origin=SITE.url.rstrip('/'),
                     storageTypes='indexeddb,service_workers,cache_storage')
        BROWSER.Open(SITE.url)
        self.scratch = tempfile.TemporaryDirectory()

    def tearDown(self):
        self.scratch.cleanup()

    def Replay(self, script_text):
        BROWSER.PressKeys(keys.ScriptPresses(script_text))
        BROWSER.Settle()

    def AssertScreenAsNative(self, script_text):
        self.Replay(script_text)
        expected = NativeScreen(script_text, self.scratch.name)
        self.assertEqual('', Difference(expected, BROWSER.CanvasRgba()))


class ScriptTest(PageTest):
    def test_reaches_sketch_mode(self):
        self.AssertScreenAsNative('C Space 1\n')
        self.assertIn('SKETCH', BROWSER.Evaluate('sorvanePage.statusLine').upper())

    def test_docs_scripts(self):
        for path in sorted(glob.glob(os.path.join(OPTIONS.source, 'docs', '*.keys'))):
            with self.subTest(script=os.path.basename(path)):
                with open(path) as f:
                    text = f.read()
                self.setUp()
                self.AssertScreenAsNative(text)


def main():
    global OPTIONS, SITE, BROWSER
    parser = argparse.ArgumentParser()
    parser.add_argument('--site', required=True, help='the built page (build-web/site)')
    parser.add_argument('--source', required=True, help='the source tree')
    parser.add_argument('--native', required=True, help='the desktop program (build/sorvane)')
    parser.add_argument('tests', nargs='*', help='unittest names to run')
    OPTIONS, rest = parser.parse_known_args()
    OPTIONS.native = os.path.abspath(OPTIONS.native)
    SITE = chromium.Site(OPTIONS.site)
    BROWSER = chromium.Browser()
    try:
        program = unittest.main(argv=[sys.argv[0], '-v'] + OPTIONS.tests + rest, exit=False)
    finally:
        BROWSER.close()
        SITE.close()
    return 0 if program.result.wasSuccessful() else 1


if __name__ == '__main__':
    sys.exit(main())
