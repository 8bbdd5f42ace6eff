#pragma once
// Parts of the program kept in modules of their own, shared libraries loaded the first time they
// are needed, so that a start which needs none of them loads none of their libraries: the window
// (SDL and the many libraries it brings). A module finds the rest of the program in the program
// itself, which exports what the modules take from it.
//
// The module NAME is the file NAME.so: in modules/ beside the program of a build tree, or in the
// program's library directory of an installed tree (../lib/ARCH/sorvane from its bin/).
#include <string>

// The directory of the running program's file.
std::string ProgramDirectory();

// Loads the module and finds its one exported function, entry. When either cannot be done:
// nullptr, and error is the line "the NAME module PATH could not be loaded: REASON".
void* ModuleEntry(const std::string& name, const char* entry, std::string& error);

// What the module's entry returns: the table of its functions, or nullptr as ModuleEntry.
template <typename Module>
const Module* LoadModule(const std::string& name, const char* entry, std::string& error) {
  using Entry = const Module* (*)();
  const auto function = reinterpret_cast<Entry>(ModuleEntry(name, entry, error));
  return function ? function() : nullptr;
}
