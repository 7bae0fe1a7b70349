#pragma once
// The identities the player's type library declares (SwfPlayer.idl), and access to the
// library that the DLL carries as its TYPELIB resource.

#include <windows.h>
#include <oaidl.h>
#include <oleidl.h>

namespace quorlin::control {

// Our own class and library: registered by DllRegisterServer. The class that the module
// asks for, CLSID_ShockwaveFlash, is answered too but never registered.
// {B99573B3-96E3-460E-93C1-4ABB5388A57E}
inline constexpr CLSID CLSID_TessalySwfPlayer = {0xB99573B3, 0x96E3, 0x460E, {0x93, 0xC1, 0x4A, 0xBB, 0x53, 0x88, 0xA5, 0x7E}};
// {9AC8832D-4437-4C76-83D7-C6707C49B7E4}
inline constexpr GUID LIBID_TessalySwfPlayer = {0x9AC8832D, 0x4437, 0x4C76, {0x83, 0xD7, 0xC6, 0x70, 0x7C, 0x49, 0xB7, 0xE4}};
inline constexpr WORD kTypeLibraryMajor = 1, kTypeLibraryMinor = 0;
// The events, under the id that containers of the original control connect to.
// {D27CDB6D-AE6D-11CF-96B8-444553540000}
inline constexpr IID DIID_IShockwaveFlashEvents = {0xD27CDB6D, 0xAE6D, 0x11CF, {0x96, 0xB8, 0x44, 0x45, 0x53, 0x54, 0x00, 0x00}};
// Its members' dispatch ids, as SwfPlayer.idl gives them.
inline constexpr DISPID kDispidOnReadyStateChange = -609;
inline constexpr DISPID kDispidOnProgress = 0x7a6;
inline constexpr DISPID kDispidFSCommand = 0x96;

// What IOleObject::GetMiscStatus answers and the registration writes: a windowed control
// that wants its client site before anything else.
inline constexpr DWORD kPlayerMiscStatus = OLEMISC_SETCLIENTSITEFIRST | OLEMISC_ACTIVATEWHENVISIBLE |
                                           OLEMISC_INSIDEOUT | OLEMISC_CANTLINKINSIDE | OLEMISC_RECOMPOSEONRESIZE;

// The library from this DLL's own file, not from the registry: it works unregistered.
HRESULT LoadPlayerTypeLibrary(ITypeLib** library);
// The type information of one interface or class of the library.
HRESULT LoadPlayerTypeInfo(REFGUID guid, ITypeInfo** info);

}  // namespace quorlin::control
