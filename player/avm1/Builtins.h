#pragma once
// The built-in classes and functions, one installer each; the machine runs them
// when it starts. Each returns the prototype it made, where there is one.

#include <optional>
#include <string>
#include <vector>

#include "player/swf/Filter.h"

namespace quorlin::avm1 {

class TMachine;
class TObject;
class TValue;

void InstallObject(TMachine& m);      // Object, ASSetPropFlags
void InstallFunction(TMachine& m);    // Function.prototype.call and apply
TObject* InstallArray(TMachine& m);
TObject* InstallString(TMachine& m);
TObject* InstallNumber(TMachine& m);
TObject* InstallBoolean(TMachine& m);
void InstallMath(TMachine& m);
void InstallError(TMachine& m);    // Error, for throw new Error(...)
TObject* InstallDate(TMachine& m);
void InstallGlobals(TMachine& m);     // parseInt, parseFloat, isNaN, isFinite, escape, unescape
TObject* InstallMovieClip(TMachine& m);
void InstallDrawing(TMachine& m, TObject* movieClip);  // the drawing API on MovieClip.prototype
void InstallBroadcaster(TMachine& m);  // AsBroadcaster
void InstallColor(TMachine& m);
void InstallStage(TMachine& m);
void InstallInput(TMachine& m);  // Key and Mouse
void InstallGeom(TMachine& m);   // flash.geom, and MovieClip.prototype.transform
void InstallBitmapData(TMachine& m);  // flash.display.BitmapData, attachBitmap, beginBitmapFill
void InstallFilters(TMachine& m);  // flash.filters, and MovieClip's blendMode, cacheAsBitmap, filters
// The filters property, and unless filtersOnly blendMode and cacheAsBitmap, on a prototype
// whose objects are clip objects: buttons have all three, text fields filters alone.
void InstallSurfaceProperties(TMachine& m, TObject* prototype, bool filtersOnly);
// A flash.filters object as the filter it describes, now; none for anything else.
std::optional<swf::TFilter> FilterOfValue(TMachine& m, const TValue& value);
// A blend mode given by name ("multiply") or number (1 normal .. 14 hardlight), or none.
std::optional<uint8_t> BlendModeOfValue(TMachine& m, const TValue& value);
void InstallClipLook(TMachine& m);  // MovieClip's setMask, scrollRect, opaqueBackground, scale9Grid
void InstallXml(TMachine& m);    // XMLNode and XML
void InstallLoadVars(TMachine& m);
void InstallSharedObject(TMachine& m);
void InstallDrag(TMachine& m);    // MovieClip's startDrag and stopDrag
void InstallSound(TMachine& m);
void InstallClipLoader(TMachine& m);   // MovieClipLoader
void InstallContextMenu(TMachine& m);  // ContextMenu and ContextMenuItem
void InstallHostServices(TMachine& m);  // Accessibility, PrintJob, flash.external.ExternalInterface
void InstallSystem(TMachine& m);  // System, System.capabilities, System.security, getVersion
void InstallIme(TMachine& m, TObject* system);  // System.IME, with no input method composing
void InstallMedia(TMachine& m);    // Camera, Microphone, Video, NetConnection, NetStream
void InstallNetwork(TMachine& m);  // LocalConnection and XMLSocket
void InstallFileReference(TMachine& m);  // flash.net.FileReference(List), flash.text.TextRenderer

// The player's version as $version, getVersion() and System.capabilities.version give it.
std::string PlayerVersion();

}  // namespace quorlin::avm1

#include <string>

namespace quorlin::avm1 {

// escape and unescape: %XX for every byte but letters and digits.
std::string Escape(const std::string& s);
std::string Unescape(const std::string& s);

}  // namespace quorlin::avm1
