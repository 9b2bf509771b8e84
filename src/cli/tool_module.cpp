#include "cli/tool_module.h"

#include <filesystem>
#include <string_view>
#include <system_error>
#include <vector>
#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#else
#include <dlfcn.h>
#endif

#include "files/path_text.h"
#include "version.h"

namespace valta9 {

namespace {

// The folder of the running program; empty when the system does not tell.
std::filesystem::path programFolder() {
#ifdef _WIN32
    std::wstring name(32768, L'\0');
    const DWORD length = GetModuleFileNameW(nullptr, name.data(), static_cast<DWORD>(name.size()));
    if (length == 0 || length >= name.size()) {
        return {};
    }
    name.resize(length);
    return std::filesystem::path(name).parent_path();
#else
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::path() : self.parent_path();
#endif
}

// Loads the module for the rest of the run: what it makes may live until the exit.
void* load(const std::filesystem::path& path, std::string& why) {
#ifdef _WIN32
    HMODULE module = LoadLibraryW(path.c_str());
    if (module == nullptr) {
        why = pathText(path) + ": ошибка " + std::to_string(GetLastError());
    }
    return reinterpret_cast<void*>(module);
#else
    void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (module == nullptr) {
        const char* error = dlerror();
        why = error != nullptr ? error : pathText(path);
    }
    return module;
#endif
}

void* symbol(void* module, const char* name) {
#ifdef _WIN32
    return reinterpret_cast<void*>(GetProcAddress(reinterpret_cast<HMODULE>(module), name));
#else
    return dlsym(module, name);
#endif
}

} // namespace

void* moduleEntry(const std::string& name, const char* entry, std::string& why) {
    const std::string file = name + VALTA9_MODULE_SUFFIX;
    why = "нет модуля " + file;
    const std::filesystem::path folder = programFolder();
    if (folder.empty()) {
        return nullptr;
    }
    // Beside the program in the build folder and a Windows installation; elsewhere in an
    // installation on Linux, the same way from the program as when it was installed.
    const std::filesystem::path candidates[] = {
        folder / file, (folder / VALTA9_MODULE_DIR / file).lexically_normal()};
    for (const std::filesystem::path& candidate : candidates) {
        std::error_code error;
        if (!std::filesystem::is_regular_file(candidate, error)) {
            continue;
        }
        void* module = load(candidate, why);
        if (module == nullptr) {
            continue;
        }
        const auto version =
            reinterpret_cast<ModuleVersionEntry>(symbol(module, kModuleVersionEntry));
        void* found = symbol(module, entry);
        if (version == nullptr || found == nullptr || std::string_view(version()) != kVersion) {
            why = pathText(candidate) + " не модуль valta9-cli версии " + kVersion;
            continue;
        }
        return found;
    }
    return nullptr;
}

} // namespace valta9
