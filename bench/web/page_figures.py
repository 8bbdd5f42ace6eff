#!/usr/bin/python3
"""Figures of the browser page in Debian's headless Chromium: the sizes of the folder (plain and
gzipped), the time from loading to the first picture and to sketch mode, the time from a key
to its picture, the deepest Asyncify stack of a wait, and the processor share of the page
idling in sketch mode. Usage: page_figures.py build-web/site [SOURCE_DIR]"""
import glob
import gzip
import os
import re
import statistics
import sys
import time

SOURCE = sys.argv[2] if len(sys.argv) > 2 else os.path.join(os.path.dirname(__file__), '..', '..')
sys.path.insert(0, os.path.join(SOURCE, 'tests', 'web'))
import browser as chromium  # noqa: E402
import keys  # noqa: E402

# Dialogues that wait deep in the program: a name field, the corners of a save, a tool's
# points, the fill's pattern, the stroke fonts' text, the retrieve's placing.
DEEP = ('C Space 1 Insert Right*4 F12 F1 y Backspace*3 "DEEP" Enter Ctrl-Home Enter Right*3 '
        'Down*3 Enter Space F10 Enter Right*2 Enter Esc F8 Esc Ctrl-F2 5 Esc Ctrl-F7 A 2 2 "Ab" '
        'Esc F2 y Backspace*60 "DEEP" Enter Right Enter L F9 D Enter Right Enter Esc\n')
IDLE_SECONDS = 10


def Sizes(site):
    print('%-24s %10s %10s' % ('file', 'bytes', 'gzipped'))
    total = [0, 0]
    for path in sorted(glob.glob(os.path.join(site, '*'))):
        with open(path, 'rb') as f:
            data = f.read()
        packed = len(gzip.compress(data, 9))
        total[0] += len(data)
        total[1] += packed
        print('%-24s %10d %10d' % (os.path.basename(path), len(data), packed))
    print('%-24s %10d %10d' % ('the folder', total[0], total[1]))


def ProcessTicks(root):
    """User and system ticks of the process and all its descendants, by their kind."""
    parents, commands, ticks_of = {}, {}, {}
    for stat in glob.glob('/proc/[0-9]*/stat'):
        try:
            with open(stat) as f:
                fields = f.read().rsplit(')', 1)[1].split()
            pid = int(stat.split('/')[2])
            with open('/proc/%d/cmdline' % pid, 'rb') as f:
                commands[pid] = f.read().replace(b'\0', b' ')
            parents[pid] = int(fields[1])
            ticks_of[pid] = int(fields[11]) + int(fields[12])
        except (OSError, IndexError, ValueError):
            pass
    ticks = {}
    for pid in ticks_of:
        ancestor = pid
        while ancestor not in (root, 0, 1) and ancestor in parents:
            ancestor = parents[ancestor]
        if ancestor != root:
            continue
        # Chromium rewrites its processes' command lines as one line.
        kind = re.search(rb'--type=(\S+)', commands[pid])
        kind = kind.group(1).decode() if kind else 'browser'
        ticks[kind] = ticks.get(kind, 0) + ticks_of[pid]
    return ticks


def Idle(page):
    """The share of a core each kind of Chromium process takes while the page idles."""
    # The program rests once nothing has happened for a second: its polls are then far apart.
    page.WaitUntil('!window.sorvanePage || sorvanePage.waitMilliseconds < 0 ||'
                   ' sorvanePage.waitMilliseconds >= 250')
    # The time of each pass of the program between two of its waits.
    page.Evaluate('''if (window.sorvanePage) {
        window.passes = []; let woke = 0; const wait = sorvanePage.waitForKey;
        sorvanePage.waitForKey = (...a) => {
          if (woke) passes.push(performance.now() - woke);
          return wait(...a).then(() => { woke = performance.now(); });
        };
      }''')
    ticks = ProcessTicks(page.process.pid)
    time.sleep(IDLE_SECONDS)
    after = ProcessTicks(page.process.pid)
    hz = os.sysconf('SC_CLK_TCK')
    shares = ', '.join('%s %.1f%%' % (k, 100.0 * (after[k] - ticks.get(k, 0)) / hz / IDLE_SECONDS)
                       for k in sorted(after) if k in ('renderer', 'browser', 'gpu-process'))
    passes = page.Evaluate('window.passes || []')
    if passes:
        shares += '; the program ran %d times, %.2f ms in all' % (len(passes), sum(passes))
    return shares


def main():
    site_folder = sys.argv[1]
    Sizes(site_folder)
    site = chromium.Site(site_folder)
    page = chromium.Browser()
    try:
        loads = []
        for _ in range(5):
            page.Navigate('about:blank')
            page.Send('Storage.clearDataForOrigin', origin=site.url.rstrip('/'),
                      storageTypes='all')
            page.Open(site.url)
            page.WaitUntil('sorvanePage.frames > 0')
            page.PressKeys(keys.ScriptPresses('C Space 1\n'))
            page.Settle()
            loads.append(page.Evaluate('[sorvanePage.startedAt, sorvanePage.firstFrameAt, '
                                       'sorvanePage.presentedAt]'))
        print('\nfrom loading (median of %d, ms): program started %.0f, first picture %.0f, '
              'sketch mode after C Space 1 %.0f' % (
                  len(loads), *[statistics.median(l[i] for l in loads) for i in range(3)]))

        page.PressKeys(keys.ScriptPresses('Insert\n'))
        page.Settle()
        delays = []
        for _ in range(60):
            page.PressKeys(keys.ScriptPresses('Right\n'))
            page.Settle()
            delays.append(page.Evaluate('sorvanePage.presentedAt - sorvanePage.keyAt'))
        delays.sort()
        print('key to picture (a step in draw mode, %d keys, ms): median %.1f, 90%% %.1f, '
              'max %.1f' % (len(delays), statistics.median(delays),
                            delays[int(0.9 * len(delays))], delays[-1]))

        page.PressKeys(keys.ScriptPresses('F12 Ctrl-Home\n'))
        page.Settle()
        print('idle in sketch mode for %d s, share of a core: %s' % (IDLE_SECONDS, Idle(page)))
        page.Navigate('about:blank')
        print('idle on an empty page for comparison:            %s' % Idle(page))

        page.Navigate('about:blank')
        page.Open(site.url)
        for path in sorted(glob.glob(os.path.join(SOURCE, 'docs', '*.keys'))):
            page.PressKeys(keys.ScriptPresses(open(path).read()))
            page.Settle()
            page.Navigate('about:blank')
            page.Open(site.url)
        page.PressKeys(keys.ScriptPresses(DEEP))
        page.Settle()
        print('deepest Asyncify stack of a wait (docs scripts and the deep dialogues): %d bytes'
              % page.Evaluate('sorvanePage.asyncifyBytes'))
    finally:
        page.close()
        site.close()


if __name__ == '__main__':
    main()
