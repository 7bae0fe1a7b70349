/*
 * A control that shows a bitmap resource at its natural size from its top-left corner, optionally
 * with one colour see-through. LoadPicture replaces the bitmap the control owns, the destructor
 * deletes it, and Paint draws it. SetProperty lets a description set the picture by resource name
 * and set the transparency flag.
 */
#include "saver/forms/Image.h"

#include "saver/base/Exception.h"
#include "saver/base/FormatText.h"

namespace quorlin {

TImage::TImage(TComponent* owner) : TWinControl(owner) {
    SetParentColor(true);
    // Starts 105 by 105 at the origin and takes its parent's colour.
    SetBounds(0, 0, 105, 105);
}

TImage::~TImage() {
    if (FPicture) DeleteObject(FPicture);
}

void TImage::LoadPicture(const std::string& resourceName) {
    HBITMAP picture = static_cast<HBITMAP>(
        LoadImageA(GetModuleHandleA(nullptr), resourceName.c_str(), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
    // On failure the old picture stays, since it is released only after the new one has loaded.
    if (!picture) throw Exception(FormatText("Resource %s not found", {resourceName}));
    if (FPicture) DeleteObject(FPicture);
    FPicture = picture;
    Invalidate();
}

SIZE TImage::PictureSize() const {
    BITMAP info = {};
    if (FPicture) GetObjectA(FPicture, sizeof info, &info);
    // Without a picture the size is 0 by 0.
    return {info.bmWidth, info.bmHeight};
}

void TImage::Paint(HDC dc) {
    if (!FPicture) return;
    const SIZE size = PictureSize();
    HDC source = CreateCompatibleDC(dc);
    HGDIOBJ oldSource = SelectObject(source, FPicture);
    if (!Transparent) {
        BitBlt(dc, 0, 0, size.cx, size.cy, source, 0, 0, SRCCOPY);
    } else {
        // A mask that is 1 where the picture has its bottom-left colour; the picture is
        // then combined so that those pixels leave the background as it is.
        HDC maskDc = CreateCompatibleDC(dc);
        HBITMAP mask = CreateBitmap(size.cx, size.cy, 1, 1, nullptr);
        HGDIOBJ oldMask = SelectObject(maskDc, mask);
        // The source's background colour becomes the see-through colour, so copying to the
        // monochrome mask makes those pixels 1 and all others 0.
        SetBkColor(source, GetPixel(source, 0, size.cy - 1));
        BitBlt(maskDc, 0, 0, size.cx, size.cy, source, 0, 0, SRCCOPY);
        // For blits from the mask, a white background and black text map mask bit 1 to white and
        // bit 0 to black.
        const COLORREF oldBk = SetBkColor(dc, RGB(255, 255, 255));
        const COLORREF oldText = SetTextColor(dc, RGB(0, 0, 0));
        // XOR, AND, XOR: where the mask is white the two XORs cancel and the background stays.
        // Where it is black, the AND clears the pixel and the second XOR leaves the picture.
        BitBlt(dc, 0, 0, size.cx, size.cy, source, 0, 0, SRCINVERT);
        BitBlt(dc, 0, 0, size.cx, size.cy, maskDc, 0, 0, SRCAND);
        BitBlt(dc, 0, 0, size.cx, size.cy, source, 0, 0, SRCINVERT);
        SetBkColor(dc, oldBk);
        SetTextColor(dc, oldText);
        SelectObject(maskDc, oldMask);
        DeleteObject(mask);
        DeleteDC(maskDc);
    }
    SelectObject(source, oldSource);
    DeleteDC(source);
}

bool TImage::SetProperty(const std::string& name, const TPropValue& value) {
    if (name == "Picture") LoadPicture(value.AsString(name));
    else if (name == "Transparent") Transparent = value.AsBoolean(name);
    else return TWinControl::SetProperty(name, value);
    return true;
}

}  // namespace quorlin
