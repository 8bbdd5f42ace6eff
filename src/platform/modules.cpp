/*
 * Finds a module's file relative to the running program, loads it and looks up its entry function,
 * putting any failure into one line of text.
 */
#include "platform/modules.h"

#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

std::string ProgramDirectory() {
  char exe[4096];
  // readlink adds no terminating zero, so the string is built from the returned length.
  const ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
  if (n <= 0) return ".";
  std::string dir(exe, static_cast<std::size_t>(n));
  dir.resize(dir.rfind('/'));
  return dir;
}

void* ModuleEntry(const std::string& name, const char* entry, std::string& error) {
  const std::string program = ProgramDirectory();
  const std::string built = program + "/modules/" + name + ".so";
  const std::string installed = program + "/" SORVANE_MODULE_DIR_FROM_PROGRAM "/" + name + ".so";
  struct stat st;
  // The build tree's module wins if it exists; should it then fail to load, the installed one is
  // not tried.
  const std::string& path = stat(built.c_str(), &st) == 0 ? built : installed;
  std::string reason;
  if (void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL)) {
    // The module is never closed, which keeps the returned function valid.
    if (void* function = dlsym(module, entry)) return function;
    reason = std::string("it has no function ") + entry;
  } else {
    // dlerror names the file first when the file itself is the trouble: it is named once.
    reason = dlerror();
    if (reason.rfind(path + ": ", 0) == 0) reason.erase(0, path.size() + 2);
  }
  error = "the " + name + " module " + path + " could not be loaded: " + reason;
  return nullptr;
}
