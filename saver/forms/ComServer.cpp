/*
 * Runs the process as a COM server. One TComServer, made on first use by ComServer(), holds the
 * factories that add themselves and drives them all together. An init procedure queued with the
 * application during static initialisation creates a registration component owned by the
 * application, then calls Initialize with the process arguments. Initialize picks the start mode
 * from a /regserver or /unregserver switch and updates the registry, and a standalone run then
 * registers the class objects. The registration component's destructor revokes the class objects
 * when the application destroys its components.
 */
#include "saver/forms/ComServer.h"

#include <windows.h>

#include <algorithm>

#include "saver/base/CommandLine.h"
#include "saver/base/TextCase.h"
#include "saver/forms/Application.h"
#include "saver/forms/ComObjectFactory.h"
#include "saver/forms/ComRegistry.h"
#include "saver/forms/Halt.h"

namespace quorlin {

namespace {

// Grows the buffer until the whole path fits. GetModuleFileNameA returns the buffer size when it
// truncates, so a result of 260 in a 260-character buffer doubles it to 520 and tries again.
std::string ModulePath() {
    std::string path(MAX_PATH, '\0');
    for (;;) {
        const DWORD length = GetModuleFileNameA(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length < path.size()) {
            path.resize(length);
            return path;
        }
        path.resize(path.size() * 2);
    }
}

// Falls back to the long path when no short form can be had. The first call asks for the size
// including the terminator, so a second result at or above that size is not trusted either.
std::string ShortPath(const std::string& path) {
    const DWORD needed = GetShortPathNameA(path.c_str(), nullptr, 0);
    if (needed == 0) return path;
    std::string shortPath(needed, '\0');
    const DWORD length = GetShortPathNameA(path.c_str(), shortPath.data(), needed);
    if (length == 0 || length >= needed) return path;
    shortPath.resize(length);
    return shortPath;
}

// Only the argument is lower-cased, so name must be given in lower case. A lone slash or dash is
// not a switch.
bool IsSwitch(const std::string& argument, const char* name) {
    return argument.size() > 1 && (argument[0] == '/' || argument[0] == '-') &&
           LowerCaseAscii(argument.substr(1)) == name;
}

// Owned by the application object, so the class objects are withdrawn while COM is still
// initialised, before the apartment ends.
class TClassObjectRegistration : public TComponent {
public:
    using TComponent::TComponent;
    ~TClassObjectRegistration() override { ComServer().RevokeClassObjects(); }
};

// Runs during static initialisation and only queues work for the application's start. The
// registration component is created before Initialize, so class objects registered there are still
// revoked when the component is destroyed.
[[maybe_unused]] const bool kStartsWithApplication = [] {
    TApplication::AddInitProc([] {
        new TClassObjectRegistration(Application);
        ComServer().Initialize(ProcessArguments());
    });
    return true;
}();

}  // namespace

TComServer& ComServer() {
    static TComServer server;
    return server;
}

void TComServer::AddFactory(TComObjectFactory* factory) { FFactories.push_back(factory); }

void TComServer::RemoveFactory(TComObjectFactory* factory) {
    FFactories.erase(std::remove(FFactories.begin(), FFactories.end(), factory), FFactories.end());
}

// A path containing a space is replaced by its short form where one can be had; otherwise the long
// path is returned unchanged.
std::string TComServer::ServerFileName() const {
    const std::string path = ModulePath();
    return path.find(' ') == std::string::npos ? path : ShortPath(path);
}

// The folder is removed before the last dot is searched, so dots in folder names are ignored:
// C:\Apps\My.Saver\Saver.scr gives Saver.
std::string TComServer::ServerName() const {
    std::string name = ModulePath();
    const size_t slash = name.find_last_of("\\/");
    if (slash != std::string::npos) name.erase(0, slash + 1);
    const size_t dot = name.find_last_of('.');
    if (dot != std::string::npos) name.erase(dot);
    return name;
}

// Index 0 is the program itself and is skipped. The first matching switch wins, so "/unregserver
// /regserver" unregisters.
TServerStartMode TComServer::StartModeOf(const std::vector<std::string>& arguments) {
    for (size_t i = 1; i < arguments.size(); ++i) {
        if (IsSwitch(arguments[i], "regserver")) return TServerStartMode::RegServer;
        if (IsSwitch(arguments[i], "unregserver")) return TServerStartMode::UnregServer;
    }
    return TServerStartMode::Standalone;
}

// Only unregistering removes the entries. Every other mode, Standalone included, writes them again
// on each start.
void TComServer::Initialize(const std::vector<std::string>& arguments) {
    FStartMode = StartModeOf(arguments);
    try {
        UpdateRegistry(FStartMode != TServerStartMode::UnregServer);
    } catch (const EOleRegistrationError&) {
        // An ordinary user may not write HKEY_CLASSES_ROOT; only an explicit request to
        // register hears about it.
        if (FStartMode == TServerStartMode::RegServer) throw;
    }
    // Registration and unregistration runs go to Halt(0) instead of on to registering class
    // objects.
    if (FStartMode != TServerStartMode::Standalone) Halt(0);
    RegisterClassObjects();
}

void TComServer::UpdateRegistry(bool registering) {
    for (TComObjectFactory* factory : FFactories) factory->UpdateRegistry(registering);
}

void TComServer::RegisterClassObjects() {
    for (TComObjectFactory* factory : FFactories) factory->RegisterClassObject();
}

void TComServer::RevokeClassObjects() {
    for (TComObjectFactory* factory : FFactories) factory->RevokeClassObject();
}

// Interlocked operations keep the count exact when calls overlap.
void TComServer::CountObject(bool created) {
    if (created) InterlockedIncrement(&FObjectCount);
    else InterlockedDecrement(&FObjectCount);
}

// A server lock counts like a live object: locking adds one and unlocking removes one.
void TComServer::CountLock(bool lock) { CountObject(lock); }

}  // namespace quorlin
