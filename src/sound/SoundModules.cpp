#include "sound/SoundModules.h"

#include <dlfcn.h>

namespace zarumina::modules {

const ModuleTable* load(const char* file) {
    // A bare name: the dynamic loader searches the program's RUNPATH, as for the libraries
    // the program links. The module's own libraries stay private to it (RTLD_LOCAL).
    void* handle = ::dlopen(file, RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) return nullptr;
    auto entry = reinterpret_cast<ModuleEntry>(::dlsym(handle, kEntryName));
    const ModuleTable* table = entry != nullptr ? entry() : nullptr;
    if (table == nullptr || table->abi != kAbi) {
        ::dlclose(handle);
        return nullptr;
    }
    return table;
}

}  // namespace zarumina::modules
