/*
 * Builds one COM class's objects through the creator, writes or removes the class's registry
 * entries, and offers or withdraws the factory as COM's class object for local activation.
 * Construction joins the server's factory list and destruction leaves it. RegisterClassObject and
 * RevokeClassObject pair through FRegister, where zero means not offered.
 */
#include "saver/forms/ComObjectFactory.h"

#include <cstdio>

#include "saver/base/Exception.h"
#include "saver/forms/ComRegistry.h"
#include "saver/forms/ComServer.h"

namespace quorlin {

TComObjectFactory::TComObjectFactory(TComServer& server, TCreator creator, const CLSID& classId,
                                     std::string className, std::string description, TClassInstancing instancing,
                                     TThreadingModel threadingModel)
    : FServer(server),
      FCreator(std::move(creator)),
      FClassID(classId),
      FClassName(std::move(className)),
      FDescription(std::move(description)),
      FInstancing(instancing),
      FThreadingModel(threadingModel) {
    FServer.AddFactory(this);
}

TComObjectFactory::~TComObjectFactory() { FServer.RemoveFactory(this); }

IUnknown* TComObjectFactory::NewObject() {
    // A creator that returns null yields null, and nothing is counted with the server.
    TComObject* instance = FCreator();
    if (!instance) return nullptr;
    instance->CountWith(FServer);
    return instance->Identity();
}

void TComObjectFactory::LockModule(bool lock) { FServer.CountLock(lock); }

// For example, a server named "Saver" and a class named "Box" give "Saver.Box".
std::string TComObjectFactory::ProgID() const { return FServer.ServerName() + "." + FClassName; }

void TComObjectFactory::UpdateRegistry(bool registering) {
    const std::string classKey = "CLSID\\" + GUIDToString(FClassID);
    const std::string progId = ProgID();
    if (registering) {
        CreateRegKey(classKey, "", FDescription);
        CreateRegKey(classKey + "\\LocalServer32", "", FServer.ServerFileName());
        CreateRegKey(progId, "", FDescription);
        CreateRegKey(progId + "\\Clsid", "", GUIDToString(FClassID));
        CreateRegKey(classKey + "\\ProgID", "", progId);
    } else {
        // Leaves before their keys: a key with subkeys cannot be removed.
        DeleteRegKey(progId + "\\Clsid");
        DeleteRegKey(progId);
        DeleteRegKey(classKey + "\\ProgID");
        DeleteRegKey(classKey + "\\LocalServer32");
        DeleteRegKey(classKey);
    }
}

void TComObjectFactory::RegisterClassObject() {
    // ciInternal classes and a factory already offered return at once, so a repeated call does not
    // register twice.
    if (FInstancing == TClassInstancing::ciInternal || FRegister) return;
    // One ciMultiInstance registration serves many activations, while REGCLS_SINGLEUSE lets COM
    // hand out the class object only once.
    const DWORD use = FInstancing == TClassInstancing::ciMultiInstance ? REGCLS_MULTIPLEUSE : REGCLS_SINGLEUSE;
    const HRESULT result = CoRegisterClassObject(FClassID, static_cast<IClassFactory*>(this), CLSCTX_LOCAL_SERVER,
                                                 use, &FRegister);
    if (FAILED(result)) {
        // Clearing FRegister leaves the factory counted as not offered, so RevokeClassObject skips
        // it.
        FRegister = 0;
        char code[16];
        // E_FAIL, for example, is written as 80004005.
        snprintf(code, sizeof code, "%08lX", static_cast<unsigned long>(result));
        throw Exception("Cannot offer the class object of " + FClassName + " (HRESULT " + code + ")");
    }
}

void TComObjectFactory::RevokeClassObject() {
    // Revoking a factory that was never offered, or was already revoked, does nothing.
    if (!FRegister) return;
    CoRevokeClassObject(FRegister);
    FRegister = 0;
}

}  // namespace quorlin
