#include "player/swf/EditText.h"

#include "player/swf/ByteReader.h"
#include "player/swf/ByteWriter.h"

namespace quorlin::swf {

namespace {

// The first flag byte, high bit first: HasText WordWrap Multiline Password ReadOnly
// HasTextColor HasMaxLength HasFont; the second: HasFontClass AutoSize HasLayout
// NoSelect Border WasStatic HTML UseOutlines.
constexpr uint8_t kHasText = 0x80, kWordWrap = 0x40, kMultiline = 0x20, kPassword = 0x10, kReadOnly = 0x08,
                  kHasTextColor = 0x04, kHasMaxLength = 0x02, kHasFont = 0x01;
constexpr uint8_t kHasFontClass = 0x80, kAutoSize = 0x40, kHasLayout = 0x20, kNoSelect = 0x10, kBorder = 0x08,
                  kWasStatic = 0x04, kHtml = 0x02, kUseOutlines = 0x01;

}  // namespace

TDefineEditText ReadDefineEditText(const TTag& tag) {
    TByteReader r(tag.Body, "DefineEditText");
    TDefineEditText t;
    t.Id = r.U16();
    t.Bounds = ReadRect(r);
    const uint8_t a = r.U8(), b = r.U8();
    t.WordWrap = a & kWordWrap;
    t.Multiline = a & kMultiline;
    t.Password = a & kPassword;
    t.ReadOnly = a & kReadOnly;
    t.AutoSize = b & kAutoSize;
    t.NoSelect = b & kNoSelect;
    t.Border = b & kBorder;
    t.WasStatic = b & kWasStatic;
    t.Html = b & kHtml;
    t.UseOutlines = b & kUseOutlines;
    if (a & kHasFont) t.FontId = r.U16();
    if (b & kHasFontClass) t.FontClass = r.CString();
    if ((a & kHasFont) || (b & kHasFontClass)) t.FontHeight = r.U16();
    if (a & kHasTextColor) t.TextColor = ReadRgba(r);
    if (a & kHasMaxLength) t.MaxLength = r.U16();
    if (b & kHasLayout) {
        TEditTextLayout l;
        l.Align = r.U8();
        l.LeftMargin = r.U16();
        l.RightMargin = r.U16();
        l.Indent = r.U16();
        l.Leading = r.S16();
        t.Layout = l;
    }
    t.VariableName = r.CString();
    if (a & kHasText) t.InitialText = r.CString();
    return t;
}

TTag WriteDefineEditText(const TDefineEditText& t) {
    TByteWriter w;
    w.U16(t.Id);
    WriteRect(w, t.Bounds);
    uint8_t a = 0, b = 0;
    if (t.InitialText) a |= kHasText;
    if (t.WordWrap) a |= kWordWrap;
    if (t.Multiline) a |= kMultiline;
    if (t.Password) a |= kPassword;
    if (t.ReadOnly) a |= kReadOnly;
    if (t.TextColor) a |= kHasTextColor;
    if (t.MaxLength) a |= kHasMaxLength;
    if (t.FontId) a |= kHasFont;
    if (t.FontClass) b |= kHasFontClass;
    if (t.AutoSize) b |= kAutoSize;
    if (t.Layout) b |= kHasLayout;
    if (t.NoSelect) b |= kNoSelect;
    if (t.Border) b |= kBorder;
    if (t.WasStatic) b |= kWasStatic;
    if (t.Html) b |= kHtml;
    if (t.UseOutlines) b |= kUseOutlines;
    w.U8(a);
    w.U8(b);
    if (t.FontId) w.U16(*t.FontId);
    if (t.FontClass) w.CString(*t.FontClass);
    if (t.FontId || t.FontClass) w.U16(t.FontHeight);
    if (t.TextColor) WriteRgba(w, *t.TextColor);
    if (t.MaxLength) w.U16(*t.MaxLength);
    if (t.Layout) {
        w.U8(t.Layout->Align);
        w.U16(t.Layout->LeftMargin);
        w.U16(t.Layout->RightMargin);
        w.U16(t.Layout->Indent);
        w.S16(t.Layout->Leading);
    }
    w.CString(t.VariableName);
    if (t.InitialText) w.CString(*t.InitialText);
    return {uint16_t(TagCode::DefineEditText), w.Take()};
}

}  // namespace quorlin::swf
