/*
 * Saves, removes and restores values under HKCU for tests, and can lock a key against writes.
 * SnapshotKey reads every value with its type and raw data, and WriteKey writes such a list back.
 * TRegistryBackup snapshots and deletes the key when it is built. When it is destroyed, it deletes
 * whatever the test left and writes the snapshot back, or removes the parent as well if the parent
 * did not exist before. TValueBackup does the same for a single value. Write failures are reported
 * through ADD_FAILURE without stopping the test.
 */
#include "tests/win/support/RegistryBackup.h"

#include <sddl.h>

#include <gtest/gtest.h>

namespace quorlin::testing {

namespace {

// Takes everything before the last backslash; for a key with no backslash, npos makes substr
// return the whole key.
std::string ParentOf(const std::string& key) { return key.substr(0, key.find_last_of('\\')); }

bool KeyExists(const std::string& key) {
    HKEY handle;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, key.c_str(), 0, KEY_READ, &handle) != ERROR_SUCCESS) return false;
    RegCloseKey(handle);
    return true;
}

}  // namespace

TKeySnapshot SnapshotKey(const std::string& key) {
    TKeySnapshot snapshot;
    HKEY handle;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, key.c_str(), 0, KEY_READ, &handle) != ERROR_SUCCESS) return snapshot;
    snapshot.Exists = true;
    // Enumeration ends at the first index that fails, normally once every value has been read.
    for (DWORD index = 0;; ++index) {
        char name[16384];
        DWORD nameLength = sizeof name, type = 0, size = 0;
        // This first call passes no data buffer and only learns the data size.
        if (RegEnumValueA(handle, index, name, &nameLength, nullptr, &type, nullptr, &size) != ERROR_SUCCESS) break;
        std::string data(size, '\0');
        // Reset, because the first call overwrote it with the name's length.
        nameLength = sizeof name;
        RegEnumValueA(handle, index, name, &nameLength, nullptr, &type, reinterpret_cast<BYTE*>(data.data()), &size);
        // The second call sets size to the bytes actually written.
        data.resize(size);
        snapshot.Values.push_back({std::string(name, nameLength), type, data});
    }
    RegCloseKey(handle);
    return snapshot;
}

void DeleteKey(const std::string& key) { RegDeleteTreeA(HKEY_CURRENT_USER, key.c_str()); }

void WriteKey(const std::string& key, const std::vector<TRegValue>& values) {
    HKEY handle;
    // Opens the key if it exists; otherwise creates it along with any missing keys above it.
    const LONG created =
        RegCreateKeyExA(HKEY_CURRENT_USER, key.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &handle, nullptr);
    if (created != ERROR_SUCCESS) {
        ADD_FAILURE() << "cannot create HKCU\\" << key << " (error " << created << ")";
        return;
    }
    for (const TRegValue& value : values) {
        const LONG set = RegSetValueExA(handle, value.Name.c_str(), 0, value.Type,
                                        reinterpret_cast<const BYTE*>(value.Data.data()),
                                        static_cast<DWORD>(value.Data.size()));
        if (set != ERROR_SUCCESS) {
            ADD_FAILURE() << "cannot set " << value.Name << " in HKCU\\" << key << " (error " << set << ")";
        }
    }
    RegCloseKey(handle);
}

void DenyWrites(const std::string& key) {
    HKEY handle;
    const LONG opened = RegOpenKeyExA(HKEY_CURRENT_USER, key.c_str(), 0, KEY_ALL_ACCESS, &handle);
    if (opened != ERROR_SUCCESS) {
        ADD_FAILURE() << "cannot open HKCU\\" << key << " to deny writes (error " << opened << ")";
        return;
    }
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    // Deny KEY_SET_VALUE (2) to everyone, allow all the rest.
    if (ConvertStringSecurityDescriptorToSecurityDescriptorA("D:(D;;0x2;;;WD)(A;;GA;;;WD)", SDDL_REVISION_1,
                                                             &descriptor, nullptr)) {
        // Only the DACL is replaced. Its deny entry comes before the allow-all entry, so setting
        // values is refused even though GA grants everything else.
        RegSetKeySecurity(handle, DACL_SECURITY_INFORMATION, descriptor);
        LocalFree(descriptor);
    }
    RegCloseKey(handle);
}

void AllowWrites(const std::string& key) {
    HKEY handle;
    // Only WRITE_DAC is requested, because a key under DenyWrites refuses KEY_SET_VALUE and so
    // would not open with KEY_ALL_ACCESS.
    const LONG opened = RegOpenKeyExA(HKEY_CURRENT_USER, key.c_str(), 0, WRITE_DAC, &handle);
    if (opened != ERROR_SUCCESS) {
        ADD_FAILURE() << "cannot open HKCU\\" << key << " to allow writes (error " << opened << ")";
        return;
    }
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    // The new DACL is a single allow-all entry, which drops the deny entry that DenyWrites set.
    if (ConvertStringSecurityDescriptorToSecurityDescriptorA("D:(A;;GA;;;WD)", SDDL_REVISION_1, &descriptor,
                                                             nullptr)) {
        RegSetKeySecurity(handle, DACL_SECURITY_INFORMATION, descriptor);
        LocalFree(descriptor);
    }
    RegCloseKey(handle);
}

TValueBackup::TValueBackup(std::string key, std::string name)
    : FKey(std::move(key)), FSaved(Find(SnapshotKey(FKey), name)) {
    FSaved.Name = name;
}

TValueBackup::~TValueBackup() {
    // A saved type other than REG_NONE means the value existed, so it is written back. Otherwise
    // the value is deleted, but only if the key can still be opened.
    if (FSaved.Type != REG_NONE) {
        WriteKey(FKey, {FSaved});
        return;
    }
    HKEY handle;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, FKey.c_str(), 0, KEY_SET_VALUE, &handle) == ERROR_SUCCESS) {
        RegDeleteValueA(handle, FSaved.Name.c_str());
        RegCloseKey(handle);
    }
}

// The data carries the terminating NUL as the registry stores strings, so "ab" becomes three
// bytes.
TRegValue Sz(const std::string& name, const std::string& text) { return {name, REG_SZ, text + std::string(1, '\0')}; }

TRegValue ExpandSz(const std::string& name, const std::string& text) {
    return {name, REG_EXPAND_SZ, text + std::string(1, '\0')};
}

TRegValue Dword(const std::string& name, DWORD value) {
    // The four bytes are in memory order, which is how REG_DWORD data is stored on Windows.
    return {name, REG_DWORD, std::string(reinterpret_cast<const char*>(&value), sizeof value)};
}

TRegValue Binary(const std::string& name, const std::string& bytes) { return {name, REG_BINARY, bytes}; }

TRegValue Find(const TKeySnapshot& snapshot, const std::string& name) {
    for (const TRegValue& value : snapshot.Values) {
        if (value.Name == name) return value;
    }
    return {name, REG_NONE, {}};
}

TRegistryBackup::TRegistryBackup(std::string key)
    : FKey(std::move(key)), FSaved(SnapshotKey(FKey)), FParentExisted(KeyExists(ParentOf(FKey))) {
    // The test starts with no key at all.
    DeleteKey(FKey);
}

TRegistryBackup::~TRegistryBackup() {
    // Deleting first clears values the test added, so the restored key holds exactly the snapshot.
    DeleteKey(FKey);
    if (FSaved.Exists) WriteKey(FKey, FSaved.Values);
    else if (!FParentExisted) DeleteKey(ParentOf(FKey));
}

}  // namespace quorlin::testing
