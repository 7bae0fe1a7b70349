#include "player/avm1/LocalStore.h"

#include <fstream>
#include <iterator>
#include <system_error>

namespace quorlin::avm1 {

bool TLocalStore::IsInside(const std::string& name) {
    if (name.empty() || name.find('\0') != std::string::npos || name.find('\\') != std::string::npos)
        return false;
    const std::filesystem::path path(name);
    if (path.is_absolute() || path.has_root_name() || path.has_root_directory())
        return false;
    for (const auto& part : path)
        if (part == "..")
            return false;
    return true;
}

std::optional<std::string> TMemoryStore::Read(const std::string& name) {
    auto it = FBlobs.find(name);
    return it == FBlobs.end() ? std::nullopt : std::optional<std::string>(it->second);
}

bool TMemoryStore::Write(const std::string& name, const std::string& bytes) {
    if (!IsInside(name) || bytes.size() > kMaxSize)
        return false;
    FBlobs[name] = bytes;
    return true;
}

std::optional<std::string> TDirectoryStore::Read(const std::string& name) {
    if (!IsInside(name))
        return std::nullopt;
    const std::filesystem::path path = FDirectory / name;
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error) || std::filesystem::file_size(path, error) > kMaxSize ||
        error)
        return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad())
        return std::nullopt;
    return bytes;
}

bool TDirectoryStore::Write(const std::string& name, const std::string& bytes) {
    if (!IsInside(name) || bytes.size() > kMaxSize)
        return false;
    const std::filesystem::path path = FDirectory / name;
    std::error_code error;
    std::filesystem::create_directories(path.parent_path(), error);
    std::filesystem::path partial = path;
    partial += ".partial";
    {
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!out.flush())
            return false;
    }
    std::filesystem::rename(partial, path, error);
    return !error;
}

void TDirectoryStore::Remove(const std::string& name) {
    std::error_code error;
    if (IsInside(name))
        std::filesystem::remove(FDirectory / name, error);
}

}  // namespace quorlin::avm1
