#pragma once
// What the command lines of sorvane and of its subcommands have alike.

// The exit status after a mistaken command line (an unknown option, a missing argument, files
// of kinds that do not go together); a failure of the work itself is 1.
constexpr int EXIT_USAGE = 2;

// The words of -h, --help in every help.
constexpr const char* HELP_FLAG_TEXT = "print this help and exit";
