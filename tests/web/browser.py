"""Debian's Chromium, headless, driven through the DevTools protocol, and a static server of the
page on 127.0.0.1. Every wait is on the page's state (window.sorvanePage), never a sleep."""
import base64
import functools
import http.server
import json
import os
import shutil
import subprocess
import tempfile
import threading
import time

import websocket

# The longest any wait on the page's state may take before the test fails.
PATIENCE_SECONDS = 60


def FindChromium():
    for name in ('chromium', 'chromium-browser', 'google-chrome'):
        path = shutil.which(name)
        if path:
            return path
    raise RuntimeError('no chromium on PATH (scripts/setup installs Debian\'s chromium)')


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *arguments):
        pass


class Site:
    """The folder served on an ephemeral port of 127.0.0.1."""

    def __init__(self, folder, port=0):
        handler = functools.partial(QuietHandler, directory=folder)
        self.server = http.server.ThreadingHTTPServer(('127.0.0.1', port), handler)
        self.port = self.server.server_address[1]
        self.url = 'http://127.0.0.1:%d/' % self.server.server_address[1]
        self.thread = threading.Thread(target=self.server.serve_forever, daemon=True)
        self.thread.start()

    def close(self):
        self.server.shutdown()
        self.server.server_close()


class PageError(AssertionError):
    pass


class Browser:
    """One headless Chromium with a fresh profile, and one page in it."""

    def __init__(self):
        self.profile = tempfile.mkdtemp(prefix='sorvane-chromium-')
        self.downloads = os.path.join(self.profile, 'downloads')
        os.mkdir(self.downloads)
        arguments = [FindChromium(), '--headless', '--disable-gpu', '--disable-quic',
                     '--no-first-run', '--disable-background-networking',
                     '--disable-component-update', '--disable-sync',
                     '--user-data-dir=' + self.profile, '--remote-debugging-port=0',
                     '--window-size=1400,1000', 'about:blank']
        if os.geteuid() == 0:
            arguments.insert(1, '--no-sandbox')
        self.process = subprocess.Popen(arguments, stdout=subprocess.DEVNULL,
                                        stderr=subprocess.DEVNULL)
        port_file = os.path.join(self.profile, 'DevToolsActivePort')
        self._WaitFor(lambda: os.path.exists(port_file) and
                      len(open(port_file).read().split('\n')) >= 2, 'Chromium to start')
        port = open(port_file).read().split('\n')[0]
        self.socket = websocket.create_connection(self._PageSocket(port), timeout=PATIENCE_SECONDS,
                                                  suppress_origin=True)
        self.next_id = 0
        self.events = []
        self.dialogs = []
        self.Send('Page.enable')
        self.Send('Runtime.enable')
        self.Send('Browser.setDownloadBehavior', behavior='allow', downloadPath=self.downloads,
                  eventsEnabled=True)

    def _PageSocket(self, port):
        import urllib.request
        deadline = time.monotonic() + PATIENCE_SECONDS
        while True:
            targets = json.load(urllib.request.urlopen('http://127.0.0.1:%s/json/list' % port))
            pages = [t for t in targets if t.get('type') == 'page']
            if pages:
                return pages[0]['webSocketDebuggerUrl']
            if time.monotonic() > deadline:
                raise PageError('Chromium opened no page')

    def _WaitFor(self, ready, what):
        deadline = time.monotonic() + PATIENCE_SECONDS
        while not ready():
            if time.monotonic() > deadline:
                raise PageError('waited in vain for ' + what)
            time.sleep(0.02)

    def close(self):
        try:
            self.socket.close()
        finally:
            self.process.terminate()
            try:
                self.process.wait(10)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
            shutil.rmtree(self.profile, ignore_errors=True)

    def Send(self, method, **params):
        self.next_id += 1
        message_id = self.next_id
        self.socket.send(json.dumps({'id': message_id, 'method': method, 'params': params}))
        while True:
            message = json.loads(self.socket.recv())
            if message.get('id') == message_id:
                if 'error' in message:
                    raise PageError('%s: %s' % (method, message['error']))
                return message.get('result', {})
            if message.get('method') == 'Page.javascriptDialogOpening':
                # The leave-page question: answered "leave", and noted for the tests.
                self.dialogs.append(message['params'].get('type'))
                self.next_id += 1
                self.socket.send(json.dumps({'id': self.next_id,
                                             'method': 'Page.handleJavaScriptDialog',
                                             'params': {'accept': True}}))
            if 'method' in message:
                self.events.append(message)

    def Evaluate(self, expression, awaited=False):
        result = self.Send('Runtime.evaluate', expression=expression, returnByValue=True,
                           awaitPromise=awaited)
        if 'exceptionDetails' in result:
            details = result['exceptionDetails']
            raise PageError('%s: %s' % (expression[:80], details.get('exception', {}).get(
                'description', details.get('text'))))
        return result['result'].get('value')

    def WaitUntil(self, expression, what=None):
        """Waits until the expression (or the promise it gives) is true in the page."""
        deadline = time.monotonic() + PATIENCE_SECONDS
        while True:
            self.RaisePageErrors()
            try:
                if self.Evaluate(expression, awaited=True):
                    return
                # One turn of the page's event loop, so that the program runs meanwhile.
                self.Evaluate('new Promise(r => setTimeout(r, 5))', awaited=True)
            except PageError:
                if time.monotonic() > deadline:
                    raise
                time.sleep(0.01)  # a page between two documents has nothing to evaluate
            if time.monotonic() > deadline:
                raise PageError('waited in vain for ' + (what or expression))

    def RaisePageErrors(self):
        """An exception the page did not catch fails the test at once."""
        for event in self.events:
            if event.get('method') == 'Runtime.exceptionThrown':
                self.events.clear()
                details = event['params']['exceptionDetails']
                raise PageError('the page failed: ' + details.get('exception', {}).get(
                    'description', details.get('text', '')))
        self.events.clear()

    def Navigate(self, url):
        """Goes to the url; a leave-page question on the way is answered "leave"."""
        self.Evaluate('window.sorvaneLeft = true')
        self.Send('Page.navigate', url=url)
        self.WaitUntil('!window.sorvaneLeft && location.href === %s' % json.dumps(url),
                       'the page ' + url)

    def Open(self, url):
        self.Navigate(url)
        self.WaitUntil('!!(window.sorvanePage && window.sorvanePage.started)', 'the program to start')

    def Reload(self):
        self.Evaluate('window.sorvaneLeft = true')
        self.Send('Page.reload', ignoreCache=True)
        self.WaitUntil('!window.sorvaneLeft && !!(window.sorvanePage && window.sorvanePage.started)',
                       'the program to start again')

    def Settle(self):
        self.WaitUntil('sorvanePage.settled()', 'the program to wait for a key')

    def CanvasRgba(self, unlit=True):
        """The canvas's pixels as (width, height, RGBA bytes); with unlit, at a moment when the
        text cursor is not drawn."""
        self.Settle()
        if unlit:
            self.WaitUntil('sorvanePage.settled() && !sorvanePage.cursorLit', 'the cursor to blink off')
        value = self.Evaluate('''(() => {
            const c = document.getElementById('screen');
            const d = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
            let s = '';
            for (let i = 0; i < d.length; i += 0x8000)
              s += String.fromCharCode.apply(null, d.subarray(i, i + 0x8000));
            return [c.width, c.height, btoa(s)];
        })()''')
        return value[0], value[1], base64.b64decode(value[2])

    def ChooseFiles(self, selector, paths):
        """The files chosen in the page's file input, as a person would choose them."""
        document = self.Send('DOM.getDocument')['root']['nodeId']
        node = self.Send('DOM.querySelector', nodeId=document, selector=selector)['nodeId']
        self.Send('DOM.setFileInputFiles', nodeId=node, files=paths)

    def Downloaded(self, names):
        """The bytes of each file once the browser has downloaded it."""
        paths = [os.path.join(self.downloads, name) for name in names]
        self._WaitFor(lambda: all(os.path.exists(p) for p in paths) and
                      not any(n.endswith('.crdownload') for n in os.listdir(self.downloads)),
                      'the downloads ' + ', '.join(names))
        contents = []
        for path in paths:
            with open(path, 'rb') as f:
                contents.append(f.read())
            os.remove(path)
        return contents

    def PageFile(self, path):
        """A file of the page's file system, or None."""
        value = self.Evaluate('''(() => {
            try {
              const d = Module.FS.readFile(%s);
              let s = '';
              for (let i = 0; i < d.length; i += 0x8000)
                s += String.fromCharCode.apply(null, d.subarray(i, i + 0x8000));
              return btoa(s);
            } catch (e) { return null; }
        })()''' % json.dumps(path))
        return None if value is None else base64.b64decode(value)


def _KeyEvents(press):
    down = dict(press, type='keyDown' if press['text'] else 'rawKeyDown')
    if not press['text']:
        del down['text']
    up = {k: v for k, v in press.items() if k != 'text'}
    up['type'] = 'keyUp'
    return down, up


def PressKeys(browser, presses):
    """Real key presses on the focused canvas; an idle poll (None) waits until the program has
    taken every key before it."""
    browser.Evaluate("document.getElementById('screen').focus()")
    for press in presses:
        if press is None:
            browser.Settle()
            continue
        for event in _KeyEvents(press):
            browser.Send('Input.dispatchKeyEvent', **event)


Browser.PressKeys = PressKeys
