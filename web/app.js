// The page's half of SORVANE: the canvas, the keys, the tone, the files kept in the browser and
// the controls beside the canvas. The program (sorvane.js, sorvane.wasm) calls Module.page.
'use strict';

const KEPT_DIRECTORIES = ['/drawings', '/a'];  // the current directory and drive A:
const DRAWING_DIRECTORY = '/drawings';
const SCREEN_WIDTH = 640;
const SCREEN_HEIGHT = 480;
const STATUS_TOP = 472;  // the drawing area's height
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
  waitMilliseconds: 0, // how long the program's wait lasts if no key comes (-1: until one)
  quietPolls: 0,       // polls in a row that found no key and changed nothing
  frames: 0,           // pictures presented
  cursorLit: false,    // the text cursor is drawn in the picture shown
  keysTaken: 0,        // key presses given to the program
  lastToken: 0,        // the last one: 256 + character, or 512 + scan code
  statusLine: '',      // what the status line says
  filesKept: 0,        // times the kept directories were written to the browser
  keeping: null,       // the promise of the write in progress
  opened: 0,           // times files were opened with Open
  downloads: 0,        // downloads given
  sheets: 0,           // printed sheets shown
  // Figures for bench/web: the most of the Asyncify stack a wait has filled, and when the last
  // key came and the last picture was presented (performance.now()).
  asyncifyBytes: 0,
  keyAt: 0,
  presentedAt: 0,
  startedAt: 0,       // when the program started
  firstFrameAt: 0,    // when its first picture was presented
};
page.noteAsyncifyBytes = (bytes) => {
  page.asyncifyBytes = Math.max(page.asyncifyBytes, bytes);
};
window.sorvanePage = page;

// The program has done all it can with the keys it was given: it waits for the next one, and
// the canvas shows the picture as it stands.
page.settled = () => page.ended ||
    (page.waiting && page.upToDate && (page.blocking || page.quietPolls >= 2));

// ----- the picture -----

// The canvas at the largest whole scale that fits, black around. The area is the screen, with
// the magnifier's pane beside it while it is on; the 640 x 400 text screen fills 640 x 480.
let viewWidth = SCREEN_WIDTH;
function Layout() {
  const area = document.getElementById('screen-area');
  const scale = Math.max(1, Math.floor(Math.min(area.clientWidth / viewWidth,
                                                area.clientHeight / SCREEN_HEIGHT)));
  const textScreen = canvas.height !== SCREEN_HEIGHT;
  canvas.style.width = (textScreen ? SCREEN_WIDTH : viewWidth) * scale + 'px';
  canvas.style.height = SCREEN_HEIGHT * scale + 'px';
  canvas.style.marginRight = (textScreen ? viewWidth - SCREEN_WIDTH : 0) * scale + 'px';
}
window.addEventListener('resize', Layout);

page.present = (pointer, width, height, areaWidth, cursorLit) => {
  if (canvas.width !== width || canvas.height !== height || viewWidth !== areaWidth) {
    canvas.width = width;
    canvas.height = height;
    viewWidth = areaWidth;
    canvas.classList.toggle('text-screen', height !== SCREEN_HEIGHT);
    Layout();
  }
  const pixels = new Uint8ClampedArray(Module.HEAPU8.buffer, pointer, width * height * 4);
  context.putImageData(new ImageData(pixels.slice(), width, height), 0, 0);
  page.frames++;
  page.cursorLit = !!cursorLit;
  document.title = Text(Module._sorvane_title());
  page.presentedAt = performance.now();
  if (!page.firstFrameAt) page.firstFrameAt = page.presentedAt;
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
  page.waitMilliseconds = milliseconds;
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
  // Alt-Enter is no key of the program: it takes the focus to the controls.
  if (event.key === 'Enter' && event.altKey && !event.ctrlKey && !event.shiftKey) {
    event.preventDefault();
    document.querySelector('#bar input, #bar select, #bar button').focus();
    return;
  }
  if (!GiveKey(event.code, event.key, Modifiers(event))) return;
  event.preventDefault();
  StartAudio();
});

// A key press to the program as web_keys.h tells it; its token, or 0 for no key of the program.
function GiveKey(code, key, modifiers) {
  const buffer = Module._sorvane_key_buffer();
  const codeBytes = Math.min(Module.lengthBytesUTF8(code) + 1, 64);
  Module.stringToUTF8(code, buffer, 64);
  Module.stringToUTF8(key, buffer + codeBytes, 64);
  const token = Module._sorvane_key(modifiers);
  if (!token) return 0;
  page.keyAt = performance.now();
  page.keysTaken++;
  page.lastToken = token;
  page.quietPolls = 0;
  // The wait ends as soon as this handler is over; until then the program is not waiting.
  if (wake) {
    page.waiting = false;
    setTimeout(() => { if (wake) wake(); }, 0);
  }
  return token;
}

// The bar's buttons for keys that a browser may keep for itself (F11 is full screen in many).
for (const button of document.querySelectorAll('.program-key')) {
  button.addEventListener('click', () => {
    if (!page.started || page.ended) return;
    GiveKey(button.dataset.code, button.dataset.code, 0);
    canvas.focus();
  });
}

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
  page.keeping = SyncKept(false).then(() => {
    page.filesKept++;
    page.keeping = null;
    CheckPrinter();
    if (keepAgain) {
      keepAgain = false;
      page.keepFiles();
    }
  });
  return page.keeping;
};

// The kept directories are plain directories of the page's memory, written to the browser's
// store (IndexedDB, by emscripten's IDBFS) and read back from it by the page alone: mounted
// as IDBFS, every fsync of the program would wait for the store, and the page could not call
// the program while it waits.
function SyncKept(populate) {
  const IDBFS = Module.FS.filesystems.IDBFS;
  return Promise.all(KEPT_DIRECTORIES.map((directory) => new Promise((resolve) => {
    IDBFS.syncfs({ mountpoint: directory }, populate, (error) => {
      if (error) console.warn('SORVANE: the files of ' + directory + ' could not be ' +
                              (populate ? 'read from' : 'kept in') + ' the browser', error);
      resolve();
    });
  })));
}

page.programEnded = () => {
  page.ended = true;
  page.waiting = false;
  document.getElementById('loading').textContent =
      'SORVANE has ended. Reload the page to start it again.';
  document.getElementById('loading').hidden = false;
  page.keepFiles();
};

// ----- calls into the program -----

// Bytes copied into the program's memory for one call.
function WithBytes(bytes, call) {
  const pointer = Module._malloc(Math.max(1, bytes.length));
  Module.HEAPU8.set(bytes, pointer);
  try {
    return call(pointer, bytes.length);
  } finally {
    Module._free(pointer);
  }
}

function WithString(text, call) {
  const bytes = new TextEncoder().encode(text + '\0');
  return WithBytes(bytes, (pointer) => call(pointer));
}

function Text(pointer) {
  return Module.UTF8ToString(pointer);
}

// ----- Open -----

const filesMessage = document.getElementById('files-message');
function Tell(text) {
  filesMessage.textContent = text;
}

function Extension(name) {
  const dot = name.lastIndexOf('.');
  return dot < 0 ? '' : name.slice(dot + 1).toLowerCase();
}
function Stem(name) {
  const dot = name.lastIndexOf('.');
  return dot < 0 ? name : name.slice(0, dot);
}

async function FileBytes(file) {
  return new Uint8Array(await file.arrayBuffer());
}

// A PNG as the browser decodes it, samples as they are (no colour management), alpha apart.
async function PngRgba(file) {
  const bitmap = await createImageBitmap(file, { colorSpaceConversion: 'none',
                                                premultiplyAlpha: 'none' });
  const scratch = document.createElement('canvas');
  scratch.width = bitmap.width;
  scratch.height = bitmap.height;
  const drawing = scratch.getContext('2d');
  drawing.drawImage(bitmap, 0, 0);
  return drawing.getImageData(0, 0, bitmap.width, bitmap.height);
}

async function OpenPicture(file) {
  let width = 0, height = 0, bytes;
  if (Extension(file.name) === 'png') {
    const image = await PngRgba(file);
    width = image.width;
    height = image.height;
    bytes = new Uint8Array(image.data.buffer);
  } else {
    bytes = await FileBytes(file);
  }
  const problem = WithString(file.name, (name) => WithBytes(bytes, (pointer, size) =>
      Text(Module._sorvane_open_picture(name, pointer, size, width, height))));
  if (problem) return file.name + ': ' + problem;
  const drawing = Text(Module._sorvane_answer());
  return file.name + ' is the drawing ' + Stem(drawing) + ' (' + drawing + ' with ' +
      Stem(drawing) + '.K): F2 retrieves it';
}

async function OpenDrawing(file, companion) {
  const drawing = await FileBytes(file);
  const record = companion ? await FileBytes(companion) : new Uint8Array(0);
  const problem = WithString(file.name, (name) => WithBytes(drawing, (d, dSize) =>
      WithString(companion ? companion.name : '', (companionName) =>
          WithBytes(record, (c, cSize) =>
              Text(Module._sorvane_open_drawing(name, d, dSize, companionName, c, cSize))))));
  if (problem) return file.name + ': ' + problem;
  return file.name + (companion ? ' and ' + companion.name : '') +
      ' are in the drawing directory: F2 retrieves ' + Stem(file.name);
}

// Every file chosen: drawings with their companions, pictures converted; what became of each
// is said beside the control.
async function OpenFiles(files) {
  const said = [];
  const companions = new Map();
  for (const file of files)
    if (Extension(file.name) === 'k') companions.set(Stem(file.name).toUpperCase(), file);
  for (const file of files) {
    const extension = Extension(file.name);
    if (extension === 'k') {
      if (![...files].some((f) => Extension(f.name) === 'drw' &&
                                  Stem(f.name).toUpperCase() === Stem(file.name).toUpperCase()))
        said.push(file.name + ': a companion opens with its drawing file (' + Stem(file.name) +
                  '.DRW)');
    } else if (extension === 'drw') {
      said.push(await OpenDrawing(file, companions.get(Stem(file.name).toUpperCase())));
    } else if (['png', 'pbm', 'pgm', 'ppm', 'pnm'].includes(extension)) {
      try {
        said.push(await OpenPicture(file));
      } catch (error) {
        said.push(file.name + ': the browser cannot read this picture');
      }
    } else {
      said.push(file.name + ': opens a .DRW drawing with its .K, or a PNG or PBM picture');
    }
  }
  await page.keepFiles();
  ListDownloads();
  Tell(said.join('\n'));
  page.opened++;
}

document.getElementById('open-input').addEventListener('change', (event) => {
  const files = [...event.target.files];
  event.target.value = '';
  if (files.length && page.started) OpenFiles(files);
});

// ----- Download -----

const downloadSelect = document.getElementById('download-select');
const PICTURE_PAPER = 'picture:paper';
const PICTURE_SCREEN = 'picture:screen';

function Save(blob, name) {
  const link = document.createElement('a');
  link.href = URL.createObjectURL(blob);
  link.download = name;
  document.body.appendChild(link);
  link.click();
  link.remove();
  setTimeout(() => URL.revokeObjectURL(link.href), 10000);
}

function Entries(directory) {
  try {
    return Module.FS.readdir(directory).filter((name) => name !== '.' && name !== '..');
  } catch (error) {
    return [];
  }
}

// The drawing pairs of the kept directories: [label, drawing path, companion path or ''].
function DrawingPairs() {
  const pairs = [];
  for (const [directory, label] of [[DRAWING_DIRECTORY, ''], ['/a', 'A:']]) {
    const names = Entries(directory);
    for (const name of names.filter((n) => Extension(n) === 'drw').sort()) {
      const companion = names.find((n) => Extension(n) === 'k' &&
                                          Stem(n).toUpperCase() === Stem(name).toUpperCase());
      pairs.push([label + name + (companion ? ' + ' + companion : ''), directory + '/' + name,
                  companion ? directory + '/' + companion : '']);
    }
  }
  return pairs;
}

function ListDownloads() {
  if (!page.started) return;
  const chosen = downloadSelect.value;
  downloadSelect.textContent = '';
  const add = (value, label) => {
    const option = document.createElement('option');
    option.value = value;
    option.textContent = label;
    downloadSelect.appendChild(option);
  };
  add(PICTURE_PAPER, 'The picture as PNG, paper colours');
  add(PICTURE_SCREEN, 'The picture as PNG, screen colours');
  for (const [label, drawing, companion] of DrawingPairs())
    add(drawing + '|' + companion, label);
  if ([...downloadSelect.options].some((o) => o.value === chosen)) downloadSelect.value = chosen;
}
downloadSelect.addEventListener('focus', ListDownloads);

function PngOf(pixels, width, height) {
  const scratch = document.createElement('canvas');
  scratch.width = width;
  scratch.height = height;
  scratch.getContext('2d').putImageData(new ImageData(pixels, width, height), 0, 0);
  return new Promise((resolve) => scratch.toBlob(resolve, 'image/png'));
}

async function DrawingAreaPng(paperColours) {
  const pointer = Module._sorvane_drawing_area(paperColours ? 1 : 0);
  const pixels = Module.HEAPU8.slice(pointer, pointer + SCREEN_WIDTH * STATUS_TOP * 4);
  return PngOf(new Uint8ClampedArray(pixels.buffer), SCREEN_WIDTH, STATUS_TOP);
}

async function Download(value) {
  if (value === PICTURE_PAPER || value === PICTURE_SCREEN) {
    Save(await DrawingAreaPng(value === PICTURE_PAPER),
         value === PICTURE_PAPER ? 'picture.png' : 'picture-screen.png');
  } else {
    for (const path of value.split('|').filter((p) => p))
      Save(new Blob([Module.FS.readFile(path)]), path.slice(path.lastIndexOf('/') + 1));
  }
  page.downloads++;
}

document.getElementById('download-button').addEventListener('click', () => {
  if (page.started && downloadSelect.value) Download(downloadSelect.value);
});

// ----- the printer -----

const PRINTER_FILE = DRAWING_DIRECTORY + '/LPT1.PRN';
const PREVIEW_DPI = 72;
const SHEET_DPI = 360;  // as `sorvane print` puts sheets on PNG pages
let printerStart = 0;   // LPT1.PRN's length when the page was opened: the earlier print jobs
let printerSeen = 0;

function PrinterBytes() {
  try {
    return Module.FS.stat(PRINTER_FILE).size;
  } catch (error) {
    return 0;
  }
}

// Sheet n of the sheets last laid, as RGBA pixels.
function SheetImage(n) {
  const width = Module._sorvane_sheet_width(n);
  const height = Module._sorvane_sheet_height(n);
  const grey = Module._sorvane_sheet(n);
  const pixels = new Uint8ClampedArray(width * height * 4);
  const heap = Module.HEAPU8;
  for (let i = 0, j = 0; i < width * height; i++, j += 4) {
    pixels[j] = pixels[j + 1] = pixels[j + 2] = heap[grey + i];
    pixels[j + 3] = 255;
  }
  return new ImageData(pixels, width, height);
}

function Sheets(dpi) {
  const count = Module._sorvane_print_sheets(printerStart, dpi);
  const images = [];
  for (let n = 0; n < count; n++) images.push(SheetImage(n));
  return images;
}

// The sheets of this page's print jobs, shown small beside the canvas.
function ShowSheets() {
  printerSeen = PrinterBytes();
  const shown = document.getElementById('sheets');
  shown.textContent = '';
  const images = printerSeen > printerStart ? Sheets(PREVIEW_DPI) : [];
  images.forEach((image, n) => {
    const sheet = document.createElement('canvas');
    sheet.width = image.width;
    sheet.height = image.height;
    sheet.getContext('2d').putImageData(image, 0, 0);
    sheet.setAttribute('role', 'img');
    sheet.setAttribute('aria-label', 'Printed sheet ' + (n + 1) + ' of ' + images.length);
    shown.appendChild(sheet);
  });
  page.sheets = images.length;
  document.getElementById('printer-empty').hidden = images.length > 0;
  for (const id of ['sheet-download', 'sheet-print'])
    document.getElementById(id).disabled = images.length === 0;
  document.getElementById('prn-download').disabled = printerSeen === 0;
}

function CheckPrinter() {
  if (PrinterBytes() !== printerSeen) ShowSheets();
}

async function SheetPngs() {
  const pngs = [];
  for (const image of Sheets(SHEET_DPI)) pngs.push(await PngOf(image.data, image.width, image.height));
  return pngs;
}

document.getElementById('sheet-download').addEventListener('click', async () => {
  const pngs = await SheetPngs();
  pngs.forEach((png, n) => Save(png, n === 0 ? 'sheets.png' : 'sheets-' + (n + 1) + '.png'));
  page.downloads++;
});

document.getElementById('sheet-print').addEventListener('click', async () => {
  const holder = document.getElementById('print-sheets');
  holder.textContent = '';
  const loads = [];
  for (const png of await SheetPngs()) {
    const image = document.createElement('img');
    image.alt = '';
    loads.push(new Promise((resolve) => { image.onload = resolve; }));
    image.src = URL.createObjectURL(png);
    holder.appendChild(image);
  }
  await Promise.all(loads);
  window.print();
});

document.getElementById('prn-download').addEventListener('click', () => {
  Save(new Blob([Module.FS.readFile(PRINTER_FILE)]), 'LPT1.PRN');
  page.downloads++;
});

// ----- leaving the page -----

// The browser asks before the page goes while the drawing is in no file.
window.addEventListener('beforeunload', (event) => {
  if (!page.started || page.ended || !Module._sorvane_unsaved()) return;
  event.preventDefault();
  event.returnValue = '';
});

// Going all the same: the drawing is kept as the rescue pair, as the desktop keeps it when it is
// ended by a signal. The page may be gone before a write to IndexedDB ends, so the pair waits
// in localStorage, which is written at once, and joins the drawing directory at the next start.
const RESCUE_KEY = 'sorvane-rescue';
window.addEventListener('pagehide', () => {
  if (!page.started || page.ended) return;
  const rescued = Text(Module._sorvane_rescue());
  if (!rescued) return;
  const files = {};
  for (const name of [rescued, Stem(rescued) + '.K']) {
    const bytes = Module.FS.readFile(DRAWING_DIRECTORY + '/' + name);
    let text = '';
    for (let i = 0; i < bytes.length; i += 0x8000)
      text += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
    files[name] = btoa(text);
  }
  try {
    localStorage.setItem(RESCUE_KEY, JSON.stringify(files));
  } catch (error) {
    console.warn('SORVANE: the rescued drawing could not be kept', error);
  }
});

// A rescue pair left by the last page, put into the drawing directory (never over a file).
function TakeRescue() {
  let files = null;
  try {
    files = JSON.parse(localStorage.getItem(RESCUE_KEY));
  } catch (error) {
    return false;
  }
  if (!files) return false;
  for (const [name, text] of Object.entries(files)) {
    const path = DRAWING_DIRECTORY + '/' + name;
    if (Entries(DRAWING_DIRECTORY).includes(name)) continue;
    Module.FS.writeFile(path, Uint8Array.from(atob(text), (c) => c.charCodeAt(0)));
  }
  localStorage.removeItem(RESCUE_KEY);
  return true;
}

// ----- the program -----

var Module = {
  page,
  preRun: [() => {
    for (const directory of KEPT_DIRECTORIES) Module.FS.mkdir(directory);
    Module.addRunDependency('kept-files');
    SyncKept(true).then(() => {
      printerStart = printerSeen = PrinterBytes();
      if (TakeRescue()) page.keepFiles();
      Module.removeRunDependency('kept-files');
    });
  }],
  onRuntimeInitialized: () => {
    page.started = true;
    page.startedAt = performance.now();
    document.getElementById('loading').hidden = true;
    ShowSheets();
    ListDownloads();
    canvas.focus();
  },
  print: (text) => console.log(text),
  printErr: (text) => console.warn(text),
};

Layout();
canvas.addEventListener('click', () => canvas.focus());

// Offline once loaded: the service worker keeps the folder (a page opened from a file has none).
if ('serviceWorker' in navigator && location.protocol !== 'file:')
  navigator.serviceWorker.register('service-worker.js').catch(() => {});
