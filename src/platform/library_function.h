#pragma once
// A function of a shared library looked up by name, for libraries the program does not link.
#include <dlfcn.h>

// nullptr when the library or the function is not there.
template <typename Function>
Function LibraryFunction(const char* library, const char* name, int mode) {
  void* handle = dlopen(library, mode);
  return handle ? reinterpret_cast<Function>(dlsym(handle, name)) : nullptr;
}
