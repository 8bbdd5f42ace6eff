#pragma once
// The command interpreter for the desktop window.
#include <string>

// Runs the command with /bin/sh -c, or for an empty command $SHELL (else /bin/sh) interactively
// on the terminal that started the program, or in a new terminal window when there is none.
// Returns 0 when the interpreter has ended, or error 53 when none could be started.
int RunWindowShell(const std::string& command);
