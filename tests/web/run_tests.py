#!/usr/bin/python3
"""The page in a real headless Chromium: key scripts replayed by real key presses and the
canvas compared with the desktop program's --headless --view picture of the same script, the
files kept in the browser across a reload, the controls beside the canvas."""
import argparse
import base64
import json
import glob
import os
import re
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import browser as chromium  # noqa: E402
import keys  # noqa: E402
import png  # noqa: E402

OPTIONS = None
TO_SKETCH = 'C Space 1\n'  # the drive, any key at the notice, sound on
SITE = None
BROWSER = None


def NativeScreen(script_text, directory):
    """What the desktop program shows at the end of the key script (the screen and the view over
    and beside it, --view), as (width, height, RGBA)."""
    script = os.path.join(directory, 'script.keys')
    with open(script, 'w') as f:
        f.write(script_text)
    out = os.path.join(directory, 'screen.png')
    subprocess.run([OPTIONS.native, '--headless', '--keys', script, '--view', out],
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


# The tools, the fonts, the colours and undo, each in a short script of real keys (the same
# dialogues as the end-to-end tests of tests/tools, tests/fonts and tests/app).
TOOL_SCRIPTS = {
    'circle': TO_SKETCH + 'F10 d Right*5 Enter Right*5 Tab Down*3 Enter y Idle\n',
    'ellipse': TO_SKETCH + 'Ctrl-F2 x d Left*10 Up*5 Enter Right*12 Down*5 Enter 0 a Esc 5 Y '
               'Idle\n',
    'arc': TO_SKETCH + 'Ctrl-F3 D Ctrl-Home Right*12 Down*12 Enter Ctrl-Home Right*25 Down*12 '
           'Enter "0" Enter "270" Enter y\n',
    'line, then a block copied and mirrored': TO_SKETCH + 'F9 d Enter Right*6 Down*3 Enter y '
        'F9 c Left*6 Up*3 Enter Right*6 Down*3 Enter Right*10 Enter '
        'F9 m Left*16 Up*3 Enter Right*6 Down*3 Enter Down*8 Enter\n',
    'fill': TO_SKETCH + 'Insert Right*5 Down*5 Left*5 Up*5 F12 Right Down F8 2 Idle\n',
    'font mode': TO_SKETCH + 'F7 n r "Hello, world" Enter "Hi" PgDn "x" Esc\n',
    'colours, clear and undo': TO_SKETCH + 'Insert Right*10 F12 Ctrl-F1 Ctrl-F1 F6 y Ctrl-Z '
                               'Ctrl-Z Ctrl-Y\n',
    'help screen': TO_SKETCH + 'F11\n',
    'magnifier and marks': TO_SKETCH + 'Right*4 F4 Insert Right*3 F12 F9 E Enter Right*2 Down\n',
}


class ScriptTest(PageTest):
    def test_reaches_sketch_mode(self):
        self.AssertScreenAsNative('C Space 1\n')
        self.assertIn('SKETCH', BROWSER.Evaluate('sorvanePage.statusLine').upper())

    def test_tool_scripts(self):
        for name, text in TOOL_SCRIPTS.items():
            with self.subTest(script=name):
                self.tearDown()
                self.setUp()
                self.AssertScreenAsNative(text)

    def test_docs_scripts(self):
        for path in sorted(glob.glob(os.path.join(OPTIONS.source, 'docs', '*.keys'))):
            with self.subTest(script=os.path.basename(path)):
                with open(path) as f:
                    text = f.read()
                self.tearDown()
                self.setUp()
                self.AssertScreenAsNative(text)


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
    (P('Tab', 'Tab', 9, '', keys.SHIFT), EXTENDED + 15),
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


def Native(arguments, directory):
    subprocess.run([OPTIONS.native] + arguments, cwd=directory, check=True, timeout=120,
                   stdout=subprocess.DEVNULL)


def NativeRun(script_text, directory, *arguments):
    script = os.path.join(directory, 'script.keys')
    with open(script, 'w') as f:
        f.write(script_text)
    Native(['--headless', '--keys', script] + list(arguments), directory)


def ReadFile(directory, name):
    with open(os.path.join(directory, name), 'rb') as f:
        return f.read()


def WriteFile(directory, name, data):
    path = os.path.join(directory, name)
    with open(path, 'wb') as f:
        f.write(data)
    return path


def OpenInPage(paths):
    opened = BROWSER.Evaluate('sorvanePage.opened')
    BROWSER.ChooseFiles('#open-input', paths)
    BROWSER.WaitUntil('sorvanePage.opened > %d' % opened, 'the files to be opened')
    return BROWSER.Evaluate("document.getElementById('files-message').textContent")


def PicturePixels(width, height):
    """A picture of colours and greys, opaque but for a transparent corner (which is white
    paper). The page's browser gives a pixel that is partly transparent premultiplied, which
    may round its grey one step away from libpng's."""
    rgba = bytearray()
    for y in range(height):
        for x in range(width):
            rgba += bytes(((x * 7) % 256, (y * 11) % 256, ((x + y) * 5) % 256,
                           0 if x < 40 and y < 40 else 255))
    return bytes(rgba)


# How many pixels of two PNG files differ, both decoded by the browser (printed pages are too
# large for the Python reader to be quick).
PIXELS_DIFFERING = '''(async () => {
    const decode = async (b64) => {
      const bytes = Uint8Array.from(atob(b64), c => c.charCodeAt(0));
      const bitmap = await createImageBitmap(new Blob([bytes]),
          {colorSpaceConversion: 'none', premultiplyAlpha: 'none'});
      const c = document.createElement('canvas');
      c.width = bitmap.width; c.height = bitmap.height;
      const g = c.getContext('2d');
      g.drawImage(bitmap, 0, 0);
      return g.getImageData(0, 0, c.width, c.height);
    };
    const a = await decode(%s), b = await decode(%s);
    if (a.width !== b.width || a.height !== b.height) return -1;
    let differ = 0;
    for (let i = 0; i < a.data.length; i += 4)
      if (a.data[i] !== b.data[i] || a.data[i + 1] !== b.data[i + 1] ||
          a.data[i + 2] !== b.data[i + 2]) differ++;
    return differ;
})()'''


def PixelsDiffering(first, second):
    return BROWSER.Evaluate(PIXELS_DIFFERING % (json.dumps(base64.b64encode(first).decode()),
                                                json.dumps(base64.b64encode(second).decode())),
                            awaited=True)


class FilesTest(PageTest):
    def test_open_of_a_png_makes_the_pair_convert_makes(self):
        native = self.scratch.name
        png_path = WriteFile(native, 'Photo.png', png.WritePng(700, 90, PicturePixels(700, 90)))
        Native(['convert', png_path, 'PHOTO.DRW', '--fit'], native)
        said = OpenInPage([png_path])
        self.assertIn('PHOTO', said)
        self.assertEqual(ReadFile(native, 'PHOTO.DRW'), BROWSER.PageFile('/drawings/PHOTO.DRW'))
        self.assertEqual(ReadFile(native, 'PHOTO.K'), BROWSER.PageFile('/drawings/PHOTO.K'))

    def test_open_of_a_pbm_and_of_a_pair_then_retrieve(self):
        native = self.scratch.name
        NativeRun(SAVE_PIC, native)
        pbm = WriteFile(native, 'dots.pbm', b'P1 8 2 10101010 01010101')
        said = OpenInPage([os.path.join(native, 'PIC.DRW'), os.path.join(native, 'PIC.K'), pbm])
        self.assertIn('F2 retrieves PIC', said)
        self.assertIn('DOTS', said)
        Native(['convert', pbm, 'DOTS.DRW'], native)
        self.assertEqual(ReadFile(native, 'DOTS.DRW'), BROWSER.PageFile('/drawings/DOTS.DRW'))
        self.Replay(RETRIEVE_PIC)
        expected = NativeScreen(RETRIEVE_PIC, native)
        self.assertEqual('', Difference(expected, BROWSER.CanvasRgba()))

    def test_a_damaged_drawing_is_refused_and_nothing_written(self):
        damaged = WriteFile(self.scratch.name, 'BAD.DRW', b'\xfd\x00\xa0\x00\x00\x10\x00abc')
        said = OpenInPage([damaged])
        self.assertTrue(said.startswith('BAD.DRW: '), said)
        self.assertIsNone(BROWSER.PageFile('/drawings/BAD.DRW'))

    def test_download_of_a_pair_is_the_pair_save_writes(self):
        native = self.scratch.name
        NativeRun(SAVE_PIC, native)
        self.Replay(SAVE_PIC)
        BROWSER.Evaluate("""ListDownloads();
            document.getElementById('download-select').value = '/drawings/PIC.DRW|/drawings/PIC.K';
            document.getElementById('download-button').click()""")
        drawing, companion = BROWSER.Downloaded(['PIC.DRW', 'PIC.K'])
        self.assertEqual(ReadFile(native, 'PIC.DRW'), drawing)
        self.assertEqual(ReadFile(native, 'PIC.K'), companion)

    def test_download_of_the_picture_in_both_colours(self):
        self.Replay(SAVE_PIC)
        for value, name, colours in (
                ('picture:paper', 'picture.png', {b'\xff\xff\xff', b'\0\0\0'}),
                ('picture:screen', 'picture-screen.png', {bytes((121, 121, 162)), b'\xff\xff\xff'})):
            with self.subTest(picture=name):
                BROWSER.Evaluate("document.getElementById('download-select').value = '%s';"
                                 "document.getElementById('download-button').click()" % value)
                width, height, rgba = png.ReadPng(BROWSER.Downloaded([name])[0])
                self.assertEqual((640, 472), (width, height))
                self.assertEqual(colours, {rgba[i:i + 3] for i in range(0, len(rgba), 4)})


class DevicesTest(PageTest):
    def test_f5_says_the_device_is_unavailable_and_gives_the_drawing_back(self):
        keys_before = TO_SKETCH + 'Insert Right*10 Down*5 F12 F5 y\n'
        self.Replay(keys_before)
        message = '** DEVICE UNAVAILABLE ** press any key **'
        self.assertEqual(message, BROWSER.Evaluate('sorvanePage.statusLine'))
        self.assertEqual(message,
                         BROWSER.Evaluate("document.getElementById('status').textContent"))
        self.Replay('Space\n')
        self.assertEqual('Press any key to restore drawing',
                         BROWSER.Evaluate('sorvanePage.statusLine'))
        self.Replay('Space\n')
        script = WriteFile(self.scratch.name, 'f5.keys', (keys_before + 'Space Space\n').encode())
        Native(['--headless', '--keys', script, '--fault', 'shell=68', '--view', 'f5.png'],
               self.scratch.name)
        expected = png.ReadPng(ReadFile(self.scratch.name, 'f5.png'))
        self.assertEqual('', Difference(expected, BROWSER.CanvasRgba()))

    def test_f3_sheets_are_those_sorvane_print_makes_of_the_same_bytes(self):
        with open(os.path.join(OPTIONS.source, 'docs', 'print-preview.keys')) as f:
            script = f.read()
        self.Replay(script)
        BROWSER.WaitUntil('sorvanePage.sheets > 0', 'the printed sheets')
        stream = BROWSER.PageFile('/drawings/LPT1.PRN')
        NativeRun(script, self.scratch.name)
        self.assertEqual(ReadFile(self.scratch.name, 'LPT1.PRN'), stream)
        sheets = BROWSER.Evaluate('sorvanePage.sheets')
        Native(['print', 'LPT1.PRN', '-o', 'sheets.png'], self.scratch.name)
        names = ['sheets.png'] + ['sheets-%d.png' % n for n in range(2, sheets + 1)]
        self.assertFalse(os.path.exists(os.path.join(self.scratch.name,
                                                     'sheets-%d.png' % (sheets + 1))))
        BROWSER.Evaluate("document.getElementById('sheet-download').click()")
        for name, page_png in zip(names, BROWSER.Downloaded(names)):
            with self.subTest(sheet=name):
                self.assertEqual(0, PixelsDiffering(ReadFile(self.scratch.name, name), page_png))
        BROWSER.Evaluate("document.getElementById('prn-download').click()")
        self.assertEqual([stream], BROWSER.Downloaded(['LPT1.PRN']))


class LeavingTest(PageTest):
    def test_an_unsaved_drawing_is_asked_about_and_rescued(self):
        drawn = TO_SKETCH + 'Insert Right*20 Down*10 F12\n'
        self.Replay(drawn)
        self.assertIn('*', BROWSER.Evaluate('document.title'))
        BROWSER.dialogs.clear()
        BROWSER.Reload()
        self.assertEqual(['beforeunload'], BROWSER.dialogs)
        rescue = BROWSER.PageFile('/drawings/RESCUE.DRW')
        self.assertIsNotNone(rescue, 'no rescue pair after the page went')
        NativeRun(drawn, self.scratch.name, '--screen', 'screen.pbm', '--text', 'screen.txt')
        # The rescue keeps the drawing without the cursor's 8 x 8 block, which --screen shows.
        area = bytearray(ReadFile(self.scratch.name, 'screen.pbm')[-38400:][:37760])
        x, y = map(int, re.search(r'X = *(\d+) +Y = *(\d+)',
                                  ReadFile(self.scratch.name, 'screen.txt').decode()).groups())
        for row in range(y, y + 8):
            area[row * 80 + x // 8] ^= 0xff >> (x % 8)
            if x % 8:
                area[row * 80 + x // 8 + 1] ^= (0xff << (8 - x % 8)) & 0xff
        self.assertEqual(bytes(area), rescue[7:])
        self.assertIsNotNone(BROWSER.PageFile('/drawings/RESCUE.K'))

    def test_a_saved_drawing_leaves_without_a_question(self):
        self.Replay(TO_SKETCH + 'Insert Right*20 Down*10 F12 F1 y Backspace*60 "ALL" Enter '
                    'Ctrl-Home Enter Ctrl-End Enter Space\n')
        self.assertEqual('SORVANE - ALL.DRW', BROWSER.Evaluate('document.title'))
        WaitFilesKept()
        BROWSER.dialogs.clear()
        BROWSER.Reload()
        self.assertEqual([], BROWSER.dialogs)
        self.assertIsNone(BROWSER.PageFile('/drawings/RESCUE.DRW'))


class OfflineTest(PageTest):
    def test_the_page_starts_with_no_server_once_loaded(self):
        global SITE
        BROWSER.Evaluate('navigator.serviceWorker.ready', awaited=True)
        BROWSER.WaitUntil('caches.has("sorvane")', 'the page to be cached')
        BROWSER.WaitUntil('(async () => (await (await caches.open("sorvane")).keys()).length'
                          ' >= 9)()', 'every file of the folder to be cached')
        url, port = SITE.url, SITE.port
        SITE.close()
        try:
            # A navigation as a person makes one (a reload that skips caches skips the worker).
            BROWSER.Navigate('about:blank')
            BROWSER.Open(url)
            self.Replay(TO_SKETCH)
            self.assertIn('SKETCH MODE', BROWSER.Evaluate('sorvanePage.statusLine'))
        finally:
            SITE = chromium.Site(OPTIONS.site, port)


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

    def test_the_help_button_gives_f11(self):
        self.Replay(TO_SKETCH)
        BROWSER.Evaluate("document.querySelector('.program-key[data-code=F11]').click()")
        self.assertEqual(EXTENDED + 133, BROWSER.Evaluate('sorvanePage.lastToken'))
        self.assertEqual('screen', BROWSER.Evaluate('document.activeElement.id'))

    def test_alt_enter_leaves_the_canvas_for_the_controls(self):
        self.Replay(TO_SKETCH)
        before = BROWSER.Evaluate('sorvanePage.keysTaken')
        BROWSER.PressKeys([P('Enter', 'Enter', 13, '', keys.ALT)])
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
