/*
 * Takes the program from its first text screen to sketch mode in one fixed order, each stage
 * leaving its result in the shared globals or on the screen. The drive letter must be known before
 * the probe builds its path, and the graphics screen must be entered before the cursor blocks are
 * captured from it. The sketch loop comes last, since it draws with what the earlier stages have
 * set.
 */
#include "app/startup.h"

#include <string>

#include "app/error_handler.h"
#include "app/info_screens.h"
#include "app/print_screen.h"
#include "app/sketch_loop.h"
#include "dialogue/colours.h"
#include "dialogue/globals.h"
#include "dialogue/kept_drawing.h"
#include "dialogue/status_line.h"
#include "machine/blocks.h"
#include "machine/directory_listing.h"
#include "machine/drawing_status.h"
#include "machine/faults.h"
#include "machine/keyboard.h"
#include "machine/screen.h"
#include "machine/sound.h"
#include "machine/text.h"
#include "platform/drives.h"
#include "platform/numbered_files.h"
#include "platform/process.h"

namespace {

void WriteStartupText() {
  ClearScreen();
  MoveTextCursor(2, 9);
  WriteLine("SORVANE WILL ONLY RECOGNIZE FILES CONTAINING .DRW EXTENSIONS");
  MoveTextCursor(4, 16);
  WriteLine("README.DOC contains DETAILED INSTRUCTIONS");
  MoveTextCursor(6, 20);
  WriteLine("SETUP.DOC is on the SORVANE DISK");
  MoveTextCursor(8, 15);
  WriteLine("If you have not done the initial setup then");
  TabToColumn(20);
  WriteLine("press the 'Esc' key to EXIT to DOS");
  TabToColumn(8);
  WriteLine("If the \\SV3 directory exists and contains *.GLY files then");
  WriteLine("");
  TabToColumn(12);
  WriteText("What Drive Contains the \\SV3 directory ? (ABCDEFGH) ");
}

char ReadFontDrive() {
  const int drive = WaitAnswer("ABCDEFGH");
  // EndProgram leaves by throwing, so the cast below sees only a letter from A to H.
  if (drive == ANSWER_ESC) EndProgram();
  return static_cast<char>(drive);
}

// Nothing is read from the file: opening it is the whole test, and for drive C the path is
// C:\SV3\WIRE.GLY.
void ProbeFontDirectory() {
  globals.fileChannel = FreeFileNumber();
  SetOpenFaultService("probe");
  OpenFile(std::string(1, globals.fontDrive) + ":\\SV3\\WIRE.GLY", globals.fileChannel, MODE_INPUT);
  CloseFile(globals.fileChannel);
  SetOpenFaultService(nullptr);
}

// A solid block, sized as its sizing rectangle says and captured from the written blocks.
ImageBuffer CaptureCursorBlock(int x2, int y2, int sizingX2, int sizingY2) {
  // The sizing corner may lie beyond the captured one but must not fall short of it: the 15 x 24
  // block is captured from 0..14 by 0..23 into a buffer sized for 0..16 by 0..44.
  ImageBuffer buffer = MakeImageBuffer(BlockArraySize(0, 0, sizingX2, sizingY2));
  CaptureBlock(0, 0, x2, y2, buffer);
  return buffer;
}

// Character 0xDB is a full block, so three rows of four make a solid area, 32 x 24 pixels with 8 x
// 8 characters, which covers the largest capture of 28 x 24. The final clearing keeps these blocks
// out of the drawing.
void MakeCursorBlocks() {
  globals.cursorX = 0;
  globals.cursorY = 0;
  for (int row = 1; row <= 3; ++row) {
    MoveTextCursor(row, 1);
    WriteLine("\xDB\xDB\xDB\xDB");
  }
  globals.cursorSprite = CaptureCursorBlock(7, 7, 7, 7);
  globals.cursorSprite15x8 = CaptureCursorBlock(14, 7, 16, 7);
  globals.cursorSprite15x16 = CaptureCursorBlock(14, 15, 16, 15);
  globals.cursorSprite15x24 = CaptureCursorBlock(14, 23, 16, 44);
  globals.cursorSprite28x24 = CaptureCursorBlock(27, 23, 32, 44);
  ClearScreen();
}

}  // namespace

void RunStartup(const std::string& namedDrawing) {
  globals.soundOn = true;
  InstallPrintScreenService(PrintTextScreen);
  InstallDirectoryLister(ListDosDirectory);
  InstallDrawingStatusSource(KeptDrawingStatus);
  WriteStartupText();
  // This handler serves only the probe; the general one replaces it as soon as the probe returns.
  InstallErrorHandler(HandleProbeError);
  Beep();
  globals.fontDrive = ReadFontDrive();
  ProbeFontDirectory();
  InstallErrorHandler(HandleError);
  ShowNoticeScreen();
  ShowHelpScreen();
  EnterGraphicsScreen();
  ClearScreen();
  SetPaletteColour(0, DefaultBackgroundColour());
  MakeCursorBlocks();
  globals.errorFlag = ' ';
  SetOpenFaultService("open");
  SketchLoop(namedDrawing);
}
