#pragma once
// F3: prints the drawing area from (0, 0) to a marked corner on a 9-pin ESC/P printer.
void DumpScreenToPrinter(int& x, int& y, int& fileChannel);
