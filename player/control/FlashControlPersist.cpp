// IPersistStreamInit and IPersistPropertyBag, in vtable order: the properties a page or a
// form stores, read and written through the control's own dispatch, so that a value in a
// bag (text, as pages write it) is converted the way a script's would be.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "player/control/FlashControl.h"
#include "player/control/TypeLibrary.h"

namespace quorlin::control {

namespace {

struct TPersistent {
    const wchar_t* Saved;   // the name in a stream or bag
    const wchar_t* Member;  // the property it stands for
};
// Movie comes last: its load starts with everything else in place.
constexpr TPersistent kPersistent[] = {
    {L"FlashVars", L"FlashVars"}, {L"BGColor", L"BGColor"}, {L"Scale", L"Scale"}, {L"Quality", L"Quality"},
    {L"Play", L"Playing"},        {L"Loop", L"Loop"},       {L"Menu", L"Menu"},   {L"Movie", L"Movie"},
};

// The stream: a version, a count, then each property's name and value as counted UTF-16.
constexpr uint32_t kStreamVersion = 1;
constexpr uint32_t kLongestText = 1u << 20;  // characters; more is not a stream of ours

const TPersistent* FindPersistent(const std::wstring& saved) {
    for (const TPersistent& property : kPersistent) {
        if (_wcsicmp(property.Saved, saved.c_str()) == 0) return &property;
    }
    return nullptr;
}

HRESULT WriteAll(IStream* stream, const void* data, ULONG size) {
    ULONG written = 0;
    const HRESULT hr = stream->Write(data, size, &written);
    if (FAILED(hr)) return hr;
    return written == size ? S_OK : STG_E_MEDIUMFULL;
}

HRESULT ReadAll(IStream* stream, void* data, ULONG size) {
    ULONG read = 0;
    const HRESULT hr = stream->Read(data, size, &read);
    if (FAILED(hr)) return hr;
    return read == size ? S_OK : E_FAIL;  // cut short: not a whole stream of ours
}

HRESULT WriteText(IStream* stream, const std::wstring& text) {
    const auto length = static_cast<uint32_t>(text.size());
    HRESULT hr = WriteAll(stream, &length, sizeof length);
    if (SUCCEEDED(hr) && length) hr = WriteAll(stream, text.data(), length * sizeof(wchar_t));
    return hr;
}

HRESULT ReadText(IStream* stream, std::wstring& text) {
    uint32_t length = 0;
    HRESULT hr = ReadAll(stream, &length, sizeof length);
    if (FAILED(hr)) return hr;
    if (length > kLongestText) return E_FAIL;
    text.assign(length, L'\0');
    return length ? ReadAll(stream, text.data(), length * sizeof(wchar_t)) : S_OK;
}

}  // namespace

std::vector<std::pair<std::wstring, std::wstring>> TFlashControl::PersistentProperties() {
    std::vector<std::pair<std::wstring, std::wstring>> properties;
    for (const TPersistent& property : kPersistent) {
        LPOLESTR names[] = {const_cast<LPOLESTR>(property.Member)};
        DISPID id = DISPID_UNKNOWN;
        VARIANT value;
        VariantInit(&value);
        DISPPARAMS none = {nullptr, nullptr, 0, 0};
        std::wstring text;
        if (SUCCEEDED(GetIDsOfNames(IID_NULL, names, 1, 0, &id)) &&
            SUCCEEDED(Invoke(id, IID_NULL, 0, DISPATCH_PROPERTYGET, &none, &value, nullptr, nullptr)) &&
            SUCCEEDED(VariantChangeTypeEx(&value, &value, LOCALE_INVARIANT, VARIANT_ALPHABOOL, VT_BSTR))) {
            text.assign(value.bstrVal, SysStringLen(value.bstrVal));
        }
        VariantClear(&value);
        properties.emplace_back(property.Saved, std::move(text));
    }
    return properties;
}

HRESULT TFlashControl::LoadPersistentProperty(const std::wstring& name, const VARIANT& value) {
    const TPersistent* property = FindPersistent(name);
    if (!property) return S_OK;  // a later version's property: not ours to know
    LPOLESTR names[] = {const_cast<LPOLESTR>(property->Member)};
    DISPID id = DISPID_UNKNOWN;
    HRESULT hr = GetIDsOfNames(IID_NULL, names, 1, 0, &id);
    if (FAILED(hr)) return hr;
    VARIANT argument = value;
    DISPID named = DISPID_PROPERTYPUT;
    DISPPARAMS params = {&argument, &named, 1, 1};
    return Invoke(id, IID_NULL, LOCALE_INVARIANT, DISPATCH_PROPERTYPUT, &params, nullptr, nullptr, nullptr);
}

// IPersist: our own class, which is what a container that saved the control creates again.
HRESULT STDMETHODCALLTYPE TFlashControl::GetClassID(CLSID* clsid) {
    if (!clsid) return E_POINTER;
    *clsid = CLSID_TessalySwfPlayer;
    return S_OK;
}

// IPersistStreamInit
HRESULT STDMETHODCALLTYPE TFlashControl::IsDirty() { return PersistentProperties() == FPersisted ? S_FALSE : S_OK; }

HRESULT STDMETHODCALLTYPE TFlashControl::Load(LPSTREAM stream) {
    if (!stream) return E_POINTER;
    uint32_t header[2] = {};
    HRESULT hr = ReadAll(stream, header, sizeof header);
    if (FAILED(hr)) return hr;
    if (header[0] != kStreamVersion || header[1] > 256) return E_FAIL;
    std::vector<std::pair<std::wstring, std::wstring>> loaded(header[1]);
    for (auto& [name, text] : loaded) {
        hr = ReadText(stream, name);
        if (SUCCEEDED(hr)) hr = ReadText(stream, text);
        if (FAILED(hr)) return hr;
    }
    for (const auto& [name, text] : loaded) {
        VARIANT value;
        value.vt = VT_BSTR;
        value.bstrVal = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
        if (!value.bstrVal) return E_OUTOFMEMORY;
        hr = LoadPersistentProperty(name, value);
        VariantClear(&value);
        if (FAILED(hr)) return hr;
    }
    FPersisted = PersistentProperties();
    return S_OK;
}

HRESULT STDMETHODCALLTYPE TFlashControl::Save(LPSTREAM stream, BOOL clearDirty) {
    if (!stream) return E_POINTER;
    const auto properties = PersistentProperties();
    const uint32_t header[2] = {kStreamVersion, static_cast<uint32_t>(properties.size())};
    HRESULT hr = WriteAll(stream, header, sizeof header);
    for (const auto& [name, text] : properties) {
        if (SUCCEEDED(hr)) hr = WriteText(stream, name);
        if (SUCCEEDED(hr)) hr = WriteText(stream, text);
    }
    if (SUCCEEDED(hr) && clearDirty) FPersisted = properties;
    return hr;
}

HRESULT STDMETHODCALLTYPE TFlashControl::GetSizeMax(ULARGE_INTEGER* size) {
    if (!size) return E_POINTER;
    uint64_t bytes = 2 * sizeof(uint32_t);
    for (const auto& [name, text] : PersistentProperties()) {
        bytes += 2 * sizeof(uint32_t) + (name.size() + text.size()) * sizeof(wchar_t);
    }
    size->QuadPart = bytes;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE TFlashControl::InitNew() {
    FPersisted = PersistentProperties();
    return S_OK;
}

// IPersistPropertyBag: every property as text; a bag may give any type the property takes.
HRESULT STDMETHODCALLTYPE TFlashControl::Load(IPropertyBag* bag, IErrorLog* log) {
    if (!bag) return E_POINTER;
    for (const TPersistent& property : kPersistent) {
        VARIANT value;
        VariantInit(&value);
        if (FAILED(bag->Read(property.Saved, &value, log))) continue;  // not stored: the default stays
        const HRESULT hr = LoadPersistentProperty(property.Saved, value);
        VariantClear(&value);
        if (FAILED(hr)) return hr;
    }
    FPersisted = PersistentProperties();
    return S_OK;
}

HRESULT STDMETHODCALLTYPE TFlashControl::Save(IPropertyBag* bag, BOOL clearDirty, BOOL) {
    if (!bag) return E_POINTER;
    const auto properties = PersistentProperties();
    for (const auto& [name, text] : properties) {
        VARIANT value;
        value.vt = VT_BSTR;
        value.bstrVal = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
        if (!value.bstrVal) return E_OUTOFMEMORY;
        const HRESULT hr = bag->Write(name.c_str(), &value);
        VariantClear(&value);
        if (FAILED(hr)) return hr;
    }
    if (clearDirty) FPersisted = properties;
    return S_OK;
}

}  // namespace quorlin::control
