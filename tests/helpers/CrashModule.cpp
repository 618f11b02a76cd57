// A GTK module that brings the program down while the toolkit starts, before any
// code of the program's own start runs: loaded through GTK_MODULES, it dies of
// SIGSEGV as it is loaded. The report process (which carries the crash report
// flag) is left alone, so it shows its box.
#include <signal.h>

#include <cstdlib>

namespace {

__attribute__((constructor)) void CrashWhileTheToolkitStarts()
{
    if (!std::getenv("ZYN_UTILS_CRASH_REPORT"))
        raise(SIGSEGV);
}

} // namespace

// What GTK calls in a module it has loaded.
extern "C" void gtk_module_init(int*, char***) {}
