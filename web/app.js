// The page's half of SORVANE: the canvas, the keys, the tone, the files kept in the browser and
// the controls beside the canvas. The program (sorvane.js, sorvane.wasm) calls Module.page.
'use strict';

const KEPT_DIRECTORIES = ['/drawings', '/a'];  // the current directory and drive A:
const DRAWING_DIRECTORY = '/drawings';
const SCREEN_WIDTH = 640;
const SCREEN_HEIGHT = 480;
const TONE_HZ = 200;
const TONE_SECONDS = 2 / 18.2;  // two ticks of the PC timer

const canvas = document.getElementById('screen');
const context = canvas.getContext('2d', { alpha: false });
const statusRegion = document.getElementById('status');

// The state the page and its tests read.
const page = {
  started: false,      // the program runs
  ended: false,        // the program has ended; the last picture stays
  waiting: false,      // the program waits for a key
  upToDate: false,     // ... and the canvas shows the picture as it stands
  blocking: false,     // ... and does nothing else meanwhile
  quietPolls: 0,       // polls in a row that found no key and changed nothing
  frames: 0,           // pictures presented
  cursorLit: false,    // the text cursor is drawn in the picture shown
  keysTaken: 0,        // key presses given to the program
  lastToken: 0,        // the last one: 256 + character, or 512 + scan code
  statusLine: '',      // what the status line says
  filesKept: 0,        // times the kept directories were written to the browser
  keeping: null,       // the promise of the write in progress
};
window.sorvanePage = page;

// The program has done all it can with the keys it was given: it waits for the next one, and
// the canvas shows the picture as it stands.
page.settled = () => page.ended ||
    (page.waiting && page.upToDate && (page.blocking || page.quietPolls >= 2));

// ----- the picture -----

// The canvas at the largest whole scale that fits, black around; the 640 x 400 text screen is
// shown in the same 640 x 480 frame.
function Layout() {
  const area = document.getElementById('screen-area');
  const scale = Math.max(1, Math.floor(Math.min(area.clientWidth / SCREEN_WIDTH,
                                                area.clientHeight / SCREEN_HEIGHT)));
  canvas.style.width = SCREEN_WIDTH * scale + 'px';
  canvas.style.height = SCREEN_HEIGHT * scale + 'px';
}
window.addEventListener('resize', Layout);

page.present = (pointer, width, height, cursorLit) => {
  if (canvas.width !== width || canvas.height !== height) {
    canvas.width = width;
    canvas.height = height;
    canvas.classList.toggle('text-screen', height !== SCREEN_HEIGHT);
  }
  const pixels = new Uint8ClampedArray(Module.HEAPU8.buffer, pointer, width * height * 4);
  context.putImageData(new ImageData(pixels.slice(), width, height), 0, 0);
  page.frames++;
  page.cursorLit = !!cursorLit;
};

// ----- the status line, for a screen reader -----

// Every prompt and message is spoken; a status line that differs only in its numbers (the
// cursor read-out as the cursor moves) is spoken when asked for.
let spokenShape = '';
page.statusText = (text) => {
  page.statusLine = text;
  const shape = text.replace(/[0-9]+/g, '#');
  if (shape === spokenShape) return;
  spokenShape = shape;
  statusRegion.textContent = text;
};
document.getElementById('status-read').addEventListener('click', () => {
  statusRegion.textContent = '';
  setTimeout(() => { statusRegion.textContent = page.statusLine; }, 50);
});

// ----- keys -----

let wake = null;  // ends the program's wait for a key
let audio = null;

page.waitForKey = (milliseconds, upToDate, quiet, blocking) => {
  page.waiting = true;
  page.upToDate = !!upToDate;
  page.blocking = !!blocking;
  page.quietPolls = quiet ? page.quietPolls + 1 : 0;
  return new Promise((resolve) => {
    let timer = 0;
    wake = () => {
      wake = null;
      clearTimeout(timer);
      page.waiting = false;
      resolve();
    };
    if (milliseconds >= 0) timer = setTimeout(wake, milliseconds);
  });
};

function Modifiers(event) {
  return (event.shiftKey ? 1 : 0) | (event.ctrlKey ? 2 : 0) | (event.altKey ? 4 : 0) |
      (event.getModifierState && event.getModifierState('AltGraph') ? 8 : 0);
}

canvas.addEventListener('keydown', (event) => {
  if (!page.started || page.ended || event.isComposing) return;
  // Shift-Tab is no key of the program: it takes the focus to the controls.
  if (event.key === 'Tab' && event.shiftKey && !event.ctrlKey && !event.altKey) return;
  const buffer = Module._sorvane_key_buffer();
  const codeBytes = Module.lengthBytesUTF8(event.code) + 1;
  Module.stringToUTF8(event.code, buffer, 64);
  Module.stringToUTF8(event.key, buffer + Math.min(codeBytes, 64), 64);
  const token = Module._sorvane_key(Modifiers(event));
  if (!token) return;
  event.preventDefault();
  page.keysTaken++;
  page.lastToken = token;
  page.quietPolls = 0;
  StartAudio();
  if (wake) setTimeout(() => { if (wake) wake(); }, 0);
});

// ----- the tone -----

// Browsers start audio only after a key or a click on the page.
function StartAudio() {
  if (audio || !window.AudioContext) return;
  audio = new AudioContext();
}

page.beep = () => {
  if (!audio) return;
  if (audio.state === 'suspended') audio.resume();
  const tone = audio.createOscillator();
  const volume = audio.createGain();
  tone.type = 'square';
  tone.frequency.value = TONE_HZ;
  volume.gain.value = 0.1;
  tone.connect(volume).connect(audio.destination);
  tone.start();
  tone.stop(audio.currentTime + TONE_SECONDS);
};

// ----- files kept in the browser -----

// Writes the kept directories to the browser's store; a write asked for while one runs follows
// it, so that none is lost and two never overlap.
let keepAgain = false;
page.keepFiles = () => {
  if (page.keeping) {
    keepAgain = true;
    return page.keeping;
  }
  page.keeping = new Promise((resolve) => {
    Module.FS.syncfs(false, (error) => {
      if (error) console.warn('SORVANE: the files could not be kept in the browser', error);
      page.filesKept++;
      page.keeping = null;
      resolve();
      if (keepAgain) {
        keepAgain = false;
        page.keepFiles();
      }
    });
  });
  return page.keeping;
};

page.programEnded = () => {
  page.ended = true;
  page.waiting = false;
  document.getElementById('loading').textContent =
      'SORVANE has ended. Reload the page to start it again.';
  document.getElementById('loading').hidden = false;
  page.keepFiles();
};

// ----- the program -----

var Module = {
  page,
  preRun: [() => {
    const FS = Module.FS;
    for (const directory of KEPT_DIRECTORIES) {
      FS.mkdir(directory);
      FS.mount(FS.filesystems.IDBFS, {}, directory);
    }
    Module.addRunDependency('kept-files');
    FS.syncfs(true, (error) => {
      if (error) console.warn('SORVANE: the kept files could not be read', error);
      Module.removeRunDependency('kept-files');
    });
  }],
  onRuntimeInitialized: () => {
    page.started = true;
    document.getElementById('loading').hidden = true;
    canvas.focus();
  },
  print: (text) => console.log(text),
  printErr: (text) => console.warn(text),
};

Layout();
canvas.addEventListener('click', () => canvas.focus());
