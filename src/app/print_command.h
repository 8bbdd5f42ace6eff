#pragma once
// "sorvane print IN.PRN -o OUT.pdf|OUT.png [--paper letter|a4] [--dpi N]": a saved printer
// stream (an LPT1.PRN, or any ESC/P 9-pin stream) put on paper by the virtual printer.
// argv[0] is "print". Returns 0 when the output is written, else 1 with one line on stderr.
int PrintCommand(int argc, char** argv);
