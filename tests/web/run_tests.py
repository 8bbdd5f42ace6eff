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
        BROWSER.Navigate('about:blank')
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
                self.tearDown()
                self.setUp()
                self.AssertScreenAsNative(text)


TO_SKETCH = 'C Space 1\n'
CHAR, EXTENDED = 256, 512
P = keys.Press

# Real key presses and the token each gives, as the window gives them. (Ctrl-Tab, which the
# program does not use, never reaches a page: the browser keeps it.)
KEY_TOKENS = [
    (keys.FunctionPress(n), EXTENDED + scan)
    for n, scan in zip(range(1, 13), list(range(59, 69)) + [133, 134])
] + [
    (keys.FunctionPress(1, keys.SHIFT), EXTENDED + 84),
    (keys.FunctionPress(1, keys.CTRL), EXTENDED + 94),
    (keys.FunctionPress(2, keys.CTRL), EXTENDED + 95),
    (keys.FunctionPress(3, keys.CTRL), EXTENDED + 96),
    (keys.FunctionPress(7, keys.CTRL), EXTENDED + 100),
    (keys.FunctionPress(12, keys.CTRL), EXTENDED + 138),
    (keys.FunctionPress(12, keys.ALT), EXTENDED + 140),
    (P('ArrowUp', 'ArrowUp', 38), EXTENDED + 72),
    (P('ArrowDown', 'ArrowDown', 40), EXTENDED + 80),
    (P('ArrowLeft', 'ArrowLeft', 37), EXTENDED + 75),
    (P('ArrowRight', 'ArrowRight', 39), EXTENDED + 77),
    (P('ArrowRight', 'ArrowRight', 39, '', keys.CTRL), EXTENDED + 116),
    (P('Home', 'Home', 36), EXTENDED + 71),
    (P('End', 'End', 35), EXTENDED + 79),
    (P('PageUp', 'PageUp', 33), EXTENDED + 73),
    (P('PageDown', 'PageDown', 34), EXTENDED + 81),
    (P('Home', 'Home', 36, '', keys.CTRL), EXTENDED + 119),
    (P('End', 'End', 35, '', keys.CTRL), EXTENDED + 117),
    (P('Insert', 'Insert', 45), EXTENDED + 82),
    (P('Delete', 'Delete', 46), EXTENDED + 83),
    # The keypad: its cursor keys without NumLock, its digits with it.
    (P('Home', 'Numpad7', 36), EXTENDED + 71),
    (P('8', 'Numpad8', 104, '8'), CHAR + ord('8')),
    (P('Enter', 'NumpadEnter', 13, '\r'), CHAR + 13),
    (P('Enter', 'Enter', 13, '\r'), CHAR + 13),
    (P('Enter', 'Enter', 13, '', keys.CTRL), CHAR + 10),
    (P('Tab', 'Tab', 9), CHAR + 9),
    (P('Backspace', 'Backspace', 8), CHAR + 8),
    (P('a', 'KeyA', 65, 'a'), CHAR + ord('a')),
    (P('A', 'KeyA', 65, 'A', keys.SHIFT), CHAR + ord('A')),
    (P('1', 'Digit1', 49, '1'), CHAR + ord('1')),
    (P(' ', 'Space', 32, ' '), CHAR + 32),
    (P('.', 'Period', 190, '.'), CHAR + ord('.')),
    (P('\u00e9', 'Digit2', 50, '\u00e9'), CHAR + 130),  # a French keyboard's é: 130 in 437
    (P('z', 'KeyZ', 90, '', keys.CTRL), CHAR + 26),
    (P('y', 'KeyY', 89, '', keys.CTRL), CHAR + 25),
    (P('a', 'KeyA', 65, '', keys.ALT), EXTENDED + 30),
    (P('1', 'Digit1', 49, '', keys.ALT), EXTENDED + 120),
    (P('Escape', 'Escape', 27), CHAR + 27),
    (P('e', 'KeyE', 69, '', keys.CTRL), CHAR + 5),
]


# A drawn line saved as the block PIC, and the block retrieved over a fresh screen.
SAVE_PIC = (TO_SKETCH + 'Insert Right*20 Down*10 F12 F1 y Backspace*60 "PIC" Enter '
            'Ctrl-Home Enter Ctrl-Home Right*30 Down*20 Enter Space\n')
RETRIEVE_PIC = TO_SKETCH + 'F2 y Backspace*60 "PIC" Enter Ctrl-Home Enter W\n'


def WaitFilesKept():
    BROWSER.WaitUntil('sorvanePage.settled() && !sorvanePage.keeping', 'the files to be kept')


class KeptFilesTest(PageTest):
    def test_a_saved_drawing_is_there_after_a_reload(self):
        self.Replay(SAVE_PIC)
        WaitFilesKept()
        BROWSER.Reload()
        self.Replay(RETRIEVE_PIC)
        NativeScreen(SAVE_PIC, self.scratch.name)
        expected = NativeScreen(RETRIEVE_PIC, self.scratch.name)
        self.assertEqual('', Difference(expected, BROWSER.CanvasRgba()))


class KeyTest(PageTest):
    def test_every_key_gives_the_window_s_token_and_stays_in_the_page(self):
        self.Replay(TO_SKETCH)
        BROWSER.Evaluate("""window.keptFromBrowser = 0;
            document.addEventListener('keydown', e => { if (e.defaultPrevented) keptFromBrowser++; });""")
        before = BROWSER.Evaluate('sorvanePage.keysTaken')
        for number, (press, token) in enumerate(KEY_TOKENS, 1):
            with self.subTest(key=press['key'], code=press['code'], modifiers=press['modifiers']):
                BROWSER.PressKeys([press])
                self.assertEqual([before + number, token, number],
                                 BROWSER.Evaluate('[sorvanePage.keysTaken, sorvanePage.lastToken, '
                                                  'keptFromBrowser]'))
                self.assertFalse(BROWSER.Evaluate('sorvanePage.ended'))

    def test_shift_tab_leaves_the_canvas_for_the_controls(self):
        self.Replay(TO_SKETCH)
        before = BROWSER.Evaluate('sorvanePage.keysTaken')
        BROWSER.PressKeys([P('Tab', 'Tab', 9, '', keys.SHIFT)])
        self.assertEqual(before, BROWSER.Evaluate('sorvanePage.keysTaken'))
        self.assertNotEqual('screen', BROWSER.Evaluate('document.activeElement.id'))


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
