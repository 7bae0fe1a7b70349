// DllRegisterServer and DllUnregisterServer: our own class under its ProgIDs, as a control
// with its type library. The class id the module asks for is never written: a genuine
// control of that class elsewhere on the machine keeps its registration.

#include <windows.h>
#include <olectl.h>

#include <string>

#include "player/control/Module.h"
#include "player/control/TypeLibrary.h"
#include "player/control/api/ShockwaveFlash.h"

namespace quorlin::control {

namespace {

// The description is the default value of the class key and of both ProgID keys, as the key table
// in Register writes them.
constexpr wchar_t kDescription[] = L"Tessaly SWF player control";
constexpr wchar_t kProgId[] = L"Tessaly.SwfPlayer";
constexpr wchar_t kVersionedProgId[] = L"Tessaly.SwfPlayer.1";
// Chosen at compile time from the pointer size, so the type library's path is filed under the
// subkey for the bitness this DLL was built for.
constexpr const wchar_t* kPlatform = sizeof(void*) == 8 ? L"win64" : L"win32";
// The automation marshaler, for interfaces that the type library describes.
constexpr wchar_t kAutomationProxy[] = L"{00020424-0000-0000-C000-000000000046}";

// A braced GUID is 38 characters plus its terminator, so 40 wide characters hold it; this text
// form is what every key path below uses.
std::wstring GuidText(REFGUID guid) {
    wchar_t text[40] = {};
    StringFromGUID2(guid, text, 40);
    return text;
}

// Owns one registry key handle and closes it on destruction; a failed open or create leaves the
// handle null, makes the object test false and keeps the error code for WriteKey to return.
// Copying is deleted so the handle is closed once.
class TRegKey {
public:
    TRegKey(HKEY parent, const std::wstring& path, bool create) {
        // Creating opens a key that already exists and makes a missing one, with write access;
        // opening without create is read only, as the existence and ownership checks need.
        const LONG error = create ? RegCreateKeyExW(parent, path.c_str(), 0, nullptr, 0, KEY_READ | KEY_WRITE, nullptr,
                                                    &FKey, nullptr)
                                  : RegOpenKeyExW(parent, path.c_str(), 0, KEY_READ, &FKey);
        if (error != ERROR_SUCCESS) FKey = nullptr;
        FError = error;
    }
    ~TRegKey() {
        if (FKey) RegCloseKey(FKey);
    }
    TRegKey(const TRegKey&) = delete;
    TRegKey& operator=(const TRegKey&) = delete;
    explicit operator bool() const { return FKey != nullptr; }
    LONG Error() const { return FError; }
    // The byte count includes the terminator: "1.0" is 3 characters plus 1, at 2 bytes each, so 8
    // bytes.
    LONG Set(const wchar_t* name, const std::wstring& value) const {
        return RegSetValueExW(FKey, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                              static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
    }
    std::wstring Get(const wchar_t* name) const {
        wchar_t value[MAX_PATH] = {};
        // One character is held back so the buffer stays terminated even when the stored string
        // fills it; a missing value, a value that does not fit or one that is not REG_SZ yields an
        // empty string.
        DWORD size = sizeof value - sizeof(wchar_t);
        DWORD type = 0;
        if (RegQueryValueExW(FKey, name, nullptr, &type, reinterpret_cast<BYTE*>(value), &size) != ERROR_SUCCESS ||
            type != REG_SZ)
            return {};
        return value;
    }

private:
    HKEY FKey = nullptr;
    LONG FError = ERROR_SUCCESS;
};

// Writes one key of HKEY_CLASSES_ROOT with its default value (none when value is null).
LONG WriteKey(const std::wstring& path, const wchar_t* value, const wchar_t* name = nullptr,
              const std::wstring& namedValue = {}) {
    TRegKey key(HKEY_CLASSES_ROOT, path, true);
    if (!key) return key.Error();
    // A null value skips the default value, so the key is only created, as for the Control key.
    LONG error = value ? key.Set(nullptr, value) : ERROR_SUCCESS;
    if (error == ERROR_SUCCESS && name) error = key.Set(name, namedValue);
    return error;
}

std::wstring ModulePath() {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        // GetModuleFileNameW returns the buffer size when it truncates, so only a length below the
        // size is complete; otherwise the buffer doubles, from 260 to 520 and so on, and the call
        // is repeated.
        const DWORD length = GetModuleFileNameW(ModuleInstance(), path.data(), static_cast<DWORD>(path.size()));
        if (length < path.size()) return path.substr(0, length);
        path.resize(path.size() * 2);
    }
}

// An interface of the library gets keys of ours only where none exist: those of a genuine
// control stay as they are.
LONG WriteInterface(REFIID iid, const wchar_t* name) {
    const std::wstring path = L"Interface\\" + GuidText(iid);
    // The temporary key is opened read only and closed at once; its existence alone decides that
    // nothing is written.
    if (TRegKey(HKEY_CLASSES_ROOT, path, false)) return ERROR_SUCCESS;
    LONG error = WriteKey(path, name);
    if (error == ERROR_SUCCESS) error = WriteKey(path + L"\\ProxyStubClsid32", kAutomationProxy);
    if (error == ERROR_SUCCESS) error = WriteKey(path + L"\\ProxyStubClsid", kAutomationProxy);
    if (error == ERROR_SUCCESS)
        error = WriteKey(path + L"\\TypeLib", GuidText(LIBID_TessalySwfPlayer).c_str(), L"Version", L"1.0");
    return error;
}

// ...and only ours are removed.
void RemoveInterface(REFIID iid) {
    const std::wstring path = L"Interface\\" + GuidText(iid);
    bool ours = false;
    {
        // This key lives only inside the block, so it is closed before the tree that contains it
        // is deleted.
        TRegKey typeLib(HKEY_CLASSES_ROOT, path + L"\\TypeLib", false);
        // The TypeLib default value is compared without letter case against our library id; a
        // missing key, another library or a value that is not a string leaves the interface in
        // place.
        ours = typeLib && _wcsicmp(typeLib.Get(nullptr).c_str(), GuidText(LIBID_TessalySwfPlayer).c_str()) == 0;
    }
    if (ours) RegDeleteTreeW(HKEY_CLASSES_ROOT, path.c_str());
}

LONG Register() {
    const std::wstring classId = GuidText(CLSID_TessalySwfPlayer);
    const std::wstring clsid = L"CLSID\\" + classId;
    const std::wstring module = ModulePath();
    const std::wstring library = GuidText(LIBID_TessalySwfPlayer);
    // With the constants at 1 and 0 this is "1.0", used as the version subkey of the TypeLib key
    // and as the class's Version value.
    const std::wstring version = std::to_wstring(kTypeLibraryMajor) + L"." + std::to_wstring(kTypeLibraryMinor);
    // The folder is the module path up to its last backslash, written as the library's help
    // directory.
    const std::wstring folder = module.substr(0, module.find_last_of(L'\\'));
    const std::wstring status = std::to_wstring(kPlayerMiscStatus);
    const std::wstring typeLib = L"TypeLib\\" + library + L"\\" + version;

    struct TKey {
        std::wstring Path;
        const wchar_t* Value;  // none for a key without a default value
    };
    // The keys are written in this order and the loop stops at the first failure; MiscStatus\1
    // carries the misc status for the content aspect, while the MiscStatus default value is 0.
    const TKey keys[] = {
        {clsid, kDescription},
        {clsid + L"\\InprocServer32", module.c_str()},
        {clsid + L"\\ProgID", kVersionedProgId},
        {clsid + L"\\VersionIndependentProgID", kProgId},
        {clsid + L"\\Control", nullptr},
        {clsid + L"\\MiscStatus", L"0"},
        {clsid + L"\\MiscStatus\\1", status.c_str()},
        {clsid + L"\\TypeLib", library.c_str()},
        {clsid + L"\\Version", version.c_str()},
        {std::wstring(kVersionedProgId), kDescription},
        {std::wstring(kVersionedProgId) + L"\\CLSID", classId.c_str()},
        {std::wstring(kProgId), kDescription},
        {std::wstring(kProgId) + L"\\CLSID", classId.c_str()},
        {std::wstring(kProgId) + L"\\CurVer", kVersionedProgId},
        {typeLib, L"Tessaly SWF player"},
        {typeLib + L"\\0\\" + kPlatform, module.c_str()},
        {typeLib + L"\\FLAGS", L"2"},  // LIBFLAG_FCONTROL
        {typeLib + L"\\HELPDIR", folder.c_str()},
    };
    for (const TKey& key : keys) {
        const LONG error = WriteKey(key.Path, key.Value);
        if (error != ERROR_SUCCESS) return error;
    }
    // InprocServer32 is written again, now with its threading model as a named value, because the
    // table writes default values only.
    LONG error = WriteKey(clsid + L"\\InprocServer32", module.c_str(), L"ThreadingModel", L"Apartment");
    // The library's two interfaces are registered last; each is skipped when a key for it already
    // exists.
    if (error == ERROR_SUCCESS) error = WriteInterface(IID_IShockwaveFlash, L"IShockwaveFlash");
    if (error == ERROR_SUCCESS) error = WriteInterface(DIID_IShockwaveFlashEvents, L"_IShockwaveFlashEvents");
    return error;
}

void Unregister() {
    // Interfaces go first, each only when its TypeLib value names our library; the trees below are
    // then deleted whether or not they exist, with every failure ignored, so this also clears a
    // registration that stopped part way.
    RemoveInterface(IID_IShockwaveFlash);
    RemoveInterface(DIID_IShockwaveFlashEvents);
    const std::wstring trees[] = {
        L"CLSID\\" + GuidText(CLSID_TessalySwfPlayer),
        kVersionedProgId,
        kProgId,
        L"TypeLib\\" + GuidText(LIBID_TessalySwfPlayer),
    };
    // RegDeleteTreeW removes each key with all its subkeys, so the TypeLib tree goes with every
    // version under it.
    for (const std::wstring& tree : trees) RegDeleteTreeW(HKEY_CLASSES_ROOT, tree.c_str());
}

}  // namespace

}  // namespace quorlin::control

extern "C" HRESULT STDAPICALLTYPE DllRegisterServer() {
    // Any registry error is reported as SELFREG_E_CLASS, after the cleanup below, whatever its
    // code.
    const LONG error = quorlin::control::Register();
    if (error == ERROR_SUCCESS) return S_OK;
    // Half a registration is worse than none.
    quorlin::control::Unregister();
    return SELFREG_E_CLASS;
}

extern "C" HRESULT STDAPICALLTYPE DllUnregisterServer() {
    // Always reports success, since Unregister returns no result.
    quorlin::control::Unregister();
    return S_OK;
}
