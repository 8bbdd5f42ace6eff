#pragma once
// The browser front end: the page's canvas shows the drawing screen or the text screen, keys
// come from the page's key presses, the tone from the page's audio. The page (web/app.js) is the
// other half: it owns the canvas, the files kept in the browser and the controls beside the
// canvas, and calls the functions exported below.
#include <memory>
#include <string>

#include "machine/host.h"

// The host of the page. The program runs in the page's one thread: while it waits for a key,
// the wait hands the thread back to the browser until a key comes or the wait is over. The
// current directory becomes currentDirectory, and new files are readable, for the page to keep
// and download.
std::unique_ptr<Host> MakeWebHost(const std::string& currentDirectory);

// What the page calls (exported by the link): a key pressed in the canvas, told as web_keys.h
// tells it. code and key are written to the buffer of sorvane_key_buffer first, code then key,
// each ending with a 0 byte; modifiers has bit 0 Shift, 1 Ctrl, 2 Alt, 3 AltGr. When the key is
// the program's, it is queued (and the page keeps it from the browser) and the result is its
// token: 256 + the character, or 512 + the scan code of an extended key; else the result is 0.
extern "C" int sorvane_key(int modifiers);
extern "C" char* sorvane_key_buffer();
