#include "sound/SoundModules.h"

#include <dlfcn.h>
#include <unistd.h>

#include <cstddef>
#include <string>
#include <vector>

namespace zarumina::modules {

namespace {

// The folders the dynamic loader searches for a library the program itself opens (its
// RUNPATH with $ORIGIN expanded, then the system's), asked of the loader rather than left
// to a dlopen by bare name: under a sanitizer the interceptor is the caller of dlopen,
// and the program's RUNPATH would not be searched. Relative folders (the current one) are
// left out.
std::vector<std::string> searchFolders() {
    std::vector<std::string> out;
    void* self = ::dlopen(nullptr, RTLD_NOW);
    if (self == nullptr) return out;
    Dl_serinfo size;
    if (::dlinfo(self, RTLD_DI_SERINFOSIZE, &size) == 0 && size.dls_size >= sizeof(Dl_serinfo)) {
        std::vector<std::max_align_t> storage(size.dls_size / sizeof(std::max_align_t) + 1);
        auto* info = reinterpret_cast<Dl_serinfo*>(storage.data());
        info->dls_size = size.dls_size;
        info->dls_cnt = size.dls_cnt;
        if (::dlinfo(self, RTLD_DI_SERINFO, info) == 0) {
            for (unsigned i = 0; i < info->dls_cnt; ++i) {
                const char* name = info->dls_serpath[i].dls_name;
                if (name != nullptr && name[0] == '/') out.emplace_back(name);
            }
        }
    }
    ::dlclose(self);
    return out;
}

}  // namespace

std::string find(const char* file) {
    for (const std::string& folder : searchFolders()) {
        std::string path = folder + '/' + file;
        // The first one found is the module, as the loader would take it.
        if (::access(path.c_str(), F_OK) == 0) return path;
    }
    return {};
}

const ModuleTable* load(const char* file) {
    const std::string path = find(file);
    if (path.empty()) return nullptr;
    // The module's own libraries stay private to it.
    void* handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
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
