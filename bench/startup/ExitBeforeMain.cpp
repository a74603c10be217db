// Preloaded into a program, replaces its main with one that returns at once: what such a run
// costs is what the program pays before main (loading, relocation, static constructors) and its
// exit. loader_cost.py measures with it.
#include <dlfcn.h>

namespace {

int returnAtOnce(int, char**, char**)
{
    return 0;
}

using Main = int (*)(int, char**, char**);
using StartMain = int (*)(Main, int, char**, void (*)(), void (*)(), void (*)(), void*);

} // namespace

extern "C" __attribute__((visibility("default"))) int __libc_start_main(Main, int argc, char** argv, void (*init)(),
                                                                        void (*fini)(), void (*rtldFini)(), void* stackEnd)
{
    const auto real = reinterpret_cast<StartMain>(dlsym(RTLD_NEXT, "__libc_start_main"));
    return real(returnAtOnce, argc, argv, init, fini, rtldFini, stackEnd);
}
