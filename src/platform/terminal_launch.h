#pragma once
// Where the interactive shell of the window runs: on the terminal that started the program when
// the program is in its foreground, else in a terminal window of its own.
#include <string>
#include <vector>

// True when standard input is a terminal whose foreground process group is the program's, so
// that a shell run there gets the keyboard instead of being stopped.
bool OwnsTerminal();

// The commands that open a terminal window running shell, in the order they are tried: the one
// named by terminalVariable (the value of $TERMINAL, which may carry arguments; empty when
// unset), x-terminal-emulator, then the usual terminals. Each one stays until the shell ends.
std::vector<std::vector<std::string>> TerminalWindowCommands(const std::string& terminalVariable,
                                                             const std::string& shell);

// The path of program as execvp would find it ("" when it is not there): a name with a slash
// as it stands, any other in the directories of path.
std::string FindProgram(const std::string& program, const std::string& path);
