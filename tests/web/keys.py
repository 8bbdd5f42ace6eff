"""Key scripts as real key presses: each token of a key script (the syntax of the headless
runner) becomes the DevTools key events of the key that gives it in the page."""
import re

ALT, CTRL, SHIFT = 1, 2, 8

# name in a key script: (DOM key, DOM code, Windows key code, text)
NAMED = {
    'up': ('ArrowUp', 'ArrowUp', 38, ''), 'down': ('ArrowDown', 'ArrowDown', 40, ''),
    'left': ('ArrowLeft', 'ArrowLeft', 37, ''), 'right': ('ArrowRight', 'ArrowRight', 39, ''),
    'home': ('Home', 'Home', 36, ''), 'end': ('End', 'End', 35, ''),
    'pgup': ('PageUp', 'PageUp', 33, ''), 'pgdn': ('PageDown', 'PageDown', 34, ''),
    'insert': ('Insert', 'Insert', 45, ''), 'delete': ('Delete', 'Delete', 46, ''),
    'enter': ('Enter', 'Enter', 13, '\r'), 'esc': ('Escape', 'Escape', 27, ''),
    'tab': ('Tab', 'Tab', 9, ''), 'backspace': ('Backspace', 'Backspace', 8, ''),
    'space': (' ', 'Space', 32, ' '), 'print': ('PrintScreen', 'PrintScreen', 44, ''),
}
CTRL_NAMED = {'ctrl-home': 'home', 'ctrl-end': 'end', 'ctrl-pgup': 'pgup', 'ctrl-pgdn': 'pgdn'}


def Press(key, code, keycode, text='', modifiers=0):
    return {'key': key, 'code': code, 'windowsVirtualKeyCode': keycode,
            'nativeVirtualKeyCode': keycode, 'text': text, 'modifiers': modifiers}


def CharacterPress(c):
    if c.isascii() and c.isalpha():
        return Press(c, 'Key' + c.upper(), ord(c.upper()), c, SHIFT if c.isupper() else 0)
    if c.isdigit():
        return Press(c, 'Digit' + c, ord(c), c)
    if c == ' ':
        return Press(' ', 'Space', 32, ' ')
    return Press(c, '', 0, c)


def FunctionPress(n, modifiers=0):
    return Press('F%d' % n, 'F%d' % n, 111 + n, '', modifiers)


def TokenPresses(word):
    """The presses of one token (a list; None stands for an idle poll)."""
    lower = word.lower()
    if len(word) == 1:
        return [CharacterPress(word)]
    if lower == 'idle':
        return [None]
    if lower in NAMED:
        return [Press(*NAMED[lower])]
    if lower in CTRL_NAMED:
        return [Press(*NAMED[CTRL_NAMED[lower]], modifiers=CTRL)]
    match = re.fullmatch(r'(ctrl-)?f(\d{1,2})', lower)
    if match and 1 <= int(match.group(2)) <= 12:
        return [FunctionPress(int(match.group(2)), CTRL if match.group(1) else 0)]
    match = re.fullmatch(r'ctrl-([a-z])', lower)
    if match:
        c = match.group(1)
        return [Press(c, 'Key' + c.upper(), ord(c.upper()), '', CTRL)]
    raise ValueError('no key press gives the token ' + word)


def ScriptPresses(text):
    """The presses of a whole key script."""
    presses = []
    for line in text.splitlines():
        at = 0
        while at < len(line):
            if line[at].isspace():
                at += 1
                continue
            if line[at] == '#':
                break
            if line[at] == '"':
                end = at + 1
                chars = []
                while line[end] != '"':
                    if line[end] == '\\' and line[end + 1] in '"\\':
                        end += 1
                    chars.append(line[end])
                    end += 1
                match = re.match(r'\*(\d+)', line[end + 1:])
                repeat = int(match.group(1)) if match else 1
                at = end + 1 + (match.end() if match else 0)
                presses += [CharacterPress(c) for c in chars] * repeat
                continue
            match = re.match(r'\S+', line[at:])
            word = match.group(0)
            at += len(word)
            repeat = 1
            star = re.fullmatch(r'(.+)\*(\d+)', word)
            if star:
                word, repeat = star.group(1), int(star.group(2))
            presses += TokenPresses(word) * repeat
    return presses
