#pragma once
// What a host lets scripts read and keep on its machine: named blobs in a store. The
// machine reads the files of local loads (LoadVars.load, XML.load) from one store, by
// their path relative to the movie, and keeps SharedObject data in another, by a name
// of letters, digits and % escapes. A store in memory keeps data for as long as the
// machine lives; one over a directory keeps it across runs.

#include <cstddef>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace quorlin::avm1 {

class TLocalStore {
public:
    virtual ~TLocalStore() = default;
    // The bytes stored under name; nothing when there are none or name is not a relative
    // path inside the store (absolute, or with a .. step).
    virtual std::optional<std::string> Read(const std::string& name) = 0;
    // Stores bytes under name, replacing what was there; false when that fails.
    virtual bool Write(const std::string& name, const std::string& bytes) = 0;
    virtual void Remove(const std::string& name) = 0;

    // Blobs larger than this are neither read nor written.
    static constexpr size_t kMaxSize = size_t{16} << 20;
    // Whether name is a relative path that stays inside the store.
    static bool IsInside(const std::string& name);
};

class TMemoryStore : public TLocalStore {
public:
    std::optional<std::string> Read(const std::string& name) override;
    bool Write(const std::string& name, const std::string& bytes) override;
    void Remove(const std::string& name) override { FBlobs.erase(name); }

private:
    std::map<std::string, std::string> FBlobs;
};

// Files under a directory; Write makes the directory when it is missing and replaces a
// file by renaming a finished copy over it.
class TDirectoryStore : public TLocalStore {
public:
    explicit TDirectoryStore(std::filesystem::path directory) : FDirectory(std::move(directory)) {}
    std::optional<std::string> Read(const std::string& name) override;
    bool Write(const std::string& name, const std::string& bytes) override;
    void Remove(const std::string& name) override;

private:
    std::filesystem::path FDirectory;
};

// The stores a machine uses. Without Files every local load fails; SharedObjects is a
// store in memory until the host gives one.
struct TLocalAccess {
    std::shared_ptr<TLocalStore> Files;
    std::shared_ptr<TLocalStore> SharedObjects = std::make_shared<TMemoryStore>();
};

}  // namespace quorlin::avm1
