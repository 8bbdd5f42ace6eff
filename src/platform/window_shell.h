#pragma once
// The command interpreter for the desktop window.
#include <string>

// Runs the command with /bin/sh -c, or for an empty command $SHELL (else /bin/sh) interactively:
// on the terminal that started the program when the program is in its foreground, else in a new
// terminal window. Returns 0 when the interpreter has ended, error 53 when the command could not
// be started, or error 68 when no terminal window could be opened (standard error says which
// were tried).
int RunWindowShell(const std::string& command);
