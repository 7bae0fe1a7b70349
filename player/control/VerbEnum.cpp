/*
 * Hands out the control's verbs from a fixed table through a cursor: Next copies entries from the
 * cursor onward and advances it, Skip moves it, Reset rewinds it, and Clone starts a new
 * enumerator at the same place. Verb names are copied into task memory for the caller.
 */
#include "player/control/VerbEnum.h"

#include <cwchar>
#include <new>

namespace quorlin::control {

namespace {

struct TVerb {
    LONG Number;
    const wchar_t* Name;  // nullptr: a standard verb without a menu entry
    DWORD Attributes;
};

// What DoVerb carries out: the primary verb activates the control in place and for the
// user; none of them changes what the control would save.
constexpr DWORD kQuiet = OLEVERBATTRIB_NEVERDIRTIES;
// The primary verb comes first and is the only one with a name and a container menu entry;
// containers see the verbs in this order.
constexpr TVerb kVerbs[] = {
    {OLEIVERB_PRIMARY, L"&Activate", kQuiet | OLEVERBATTRIB_ONCONTAINERMENU},
    {OLEIVERB_SHOW, nullptr, kQuiet},
    {OLEIVERB_UIACTIVATE, nullptr, kQuiet},
    {OLEIVERB_INPLACEACTIVATE, nullptr, kQuiet},
    {OLEIVERB_HIDE, nullptr, kQuiet},
};
constexpr size_t kVerbCount = sizeof kVerbs / sizeof kVerbs[0];

// The copy includes the terminator; the result is null when the allocation fails.
LPOLESTR TaskCopy(const wchar_t* text) {
    const size_t bytes = (std::wcslen(text) + 1) * sizeof(wchar_t);
    auto* copy = static_cast<LPOLESTR>(CoTaskMemAlloc(bytes));
    if (copy) std::wmemcpy(copy, text, bytes / sizeof(wchar_t));
    return copy;
}

}  // namespace

TVerbEnum::TVerbEnum(size_t position) : TUnknownJoin(kOwnedByCreator), FPosition(position) {}

void* TVerbEnum::FindInterface(REFIID iid) {
    if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IEnumOLEVERB)) return static_cast<IEnumOLEVERB*>(this);
    return nullptr;
}

HRESULT STDMETHODCALLTYPE TVerbEnum::Next(ULONG count, LPOLEVERB verbs, ULONG* fetched) {
    if (!verbs) return E_POINTER;
    if (count > 1 && !fetched) return E_INVALIDARG;  // as IEnumXXXX documents it
    ULONG given = 0;
    // Stops at the requested count or at the end of the table: from position 3 with a count of 5,
    // two verbs are given, the position becomes 5 and the result is S_FALSE.
    for (; given < count && FPosition + given < kVerbCount; ++given) {
        const TVerb& verb = kVerbs[FPosition + given];
        OLEVERB& out = verbs[given];
        out.lVerb = verb.Number;
        out.lpszVerbName = nullptr;
        out.fuFlags = verb.Name ? MF_STRING : 0;
        out.grfAttribs = verb.Attributes;
        // On this failure the position is left unchanged and the fetched count is 0.
        if (verb.Name && !(out.lpszVerbName = TaskCopy(verb.Name))) {
            // Nothing half given: the names already copied go back.
            for (ULONG index = 0; index < given; ++index) CoTaskMemFree(verbs[index].lpszVerbName);
            if (fetched) *fetched = 0;
            return E_OUTOFMEMORY;
        }
    }
    FPosition += given;
    if (fetched) *fetched = given;
    return given == count ? S_OK : S_FALSE;
}

HRESULT STDMETHODCALLTYPE TVerbEnum::Skip(ULONG count) {
    // Skip clamps at the end of the table: from position 4, a skip of 3 moves to 5 and answers
    // S_FALSE.
    const size_t left = kVerbCount - FPosition;
    FPosition += count < left ? count : left;
    return count <= left ? S_OK : S_FALSE;
}

HRESULT STDMETHODCALLTYPE TVerbEnum::Reset() {
    FPosition = 0;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE TVerbEnum::Clone(IEnumOLEVERB** clone) {
    if (!clone) return E_POINTER;
    *clone = new (std::nothrow) TVerbEnum(FPosition);
    return *clone ? S_OK : E_OUTOFMEMORY;
}

}  // namespace quorlin::control
