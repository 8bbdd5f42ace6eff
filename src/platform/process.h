#pragma once
// The process: its current directory, its end, and the command interpreter it runs. Failures go
// to the error mechanism.
#include <string>

void ChangeDirectory(const std::string& path);
// Closes all files and ends the program (throws ProgramEnd).
[[noreturn]] void EndProgram();
// Runs the command with the system's command interpreter through the host (Host::RunShell); the
// empty command is interactive. The fault service "shell" fails it, and every run is logged.
void RunCommandInterpreter(const std::string& command);
