#pragma once
// The Print Screen key. On the text screen (the notice and help screens) it sends the 25 rows to
// the printer as text: the code-page-437 bytes of each row without its trailing blanks, CR LF
// after every row and a form feed after the last. On the drawing screen it does nothing.
// A printer that fails is reported on the bottom row until a key; the row is then put back.
void PrintTextScreen();
