/*
 * Picture is a shared, copy-on-write block of premultiplied ARGB pixels: copies share one vector
 * until Own is asked for writable pixels. It converts to and from the toolkit's images,
 * premultiplying on the way in and dividing alpha back out on the way out. It scales by bilinear
 * resampling of the raw premultiplied channels. Load opens a regular file, reads the size the file
 * declares and refuses anything larger than MaxLoadSide on a side before decoding, logging why a
 * file was not loaded.
 */
#include "Picture.h"

#include <algorithm>
#include <cstring>

#include <wx/log.h>
#include <wx/wfstream.h>

#include "RegularFile.h"
#include "ZynLog.h"
#include "zplat/Images.h"

Picture::Picture(int w, int h, uint32_t argb)
{
    // A zero or negative side leaves an empty picture with no pixel data.
    if (w <= 0 || h <= 0)
        return;
    width = w;
    height = h;
    data = std::make_shared<std::vector<uint32_t>>(static_cast<size_t>(w) * h, argb);
}

uint32_t* Picture::Own()
{
    if (!data)
        return nullptr;
    // When another copy still shares the pixels, they are duplicated before being handed out for
    // writing.
    if (data.use_count() > 1)
        data = std::make_shared<std::vector<uint32_t>>(*data);
    return data->data();
}

Picture Picture::GetSubPicture(const wxRect& rect) const
{
    // The rectangle is clipped to the picture; one lying wholly outside gives an empty picture.
    const wxRect r = rect.Intersect(wxRect(0, 0, width, height));
    Picture out(r.width, r.height);
    for (int y = 0; y < out.height; ++y)
        std::copy_n(Row(r.y + y) + r.x, r.width, out.Row(y));
    return out;
}

namespace {

// The premultiplied channels as they are, so that the toolkit's resampler
// weighs colour and alpha alike and transparent pixels lend no colour.
wxImage RawImage(const Picture& picture)
{
    wxImage image(picture.GetWidth(), picture.GetHeight(), false);
    image.InitAlpha();
    unsigned char* rgb = image.GetData();
    unsigned char* alpha = image.GetAlpha();
    const uint32_t* src = picture.Pixels();
    const size_t count = static_cast<size_t>(picture.GetWidth()) * picture.GetHeight();
    for (size_t i = 0; i < count; ++i) {
        const uint32_t p = src[i];
        rgb[3 * i] = static_cast<unsigned char>(p >> 16);
        rgb[3 * i + 1] = static_cast<unsigned char>(p >> 8);
        rgb[3 * i + 2] = static_cast<unsigned char>(p);
        alpha[i] = static_cast<unsigned char>(p >> 24);
    }
    return image;
}

} // namespace

Picture Picture::Scaled(const wxSize& size) const
{
    if (!IsOk() || size.x <= 0 || size.y <= 0)
        return Picture();
    // The same size returns a copy that shares the pixels, with no resampling.
    if (size == GetSize())
        return *this;
    const wxImage image = RawImage(*this).Scale(size.x, size.y, wxIMAGE_QUALITY_BILINEAR);
    Picture out(size.x, size.y);
    const unsigned char* rgb = image.GetData();
    const unsigned char* alpha = image.GetAlpha();
    uint32_t* dst = out.Pixels();
    const size_t count = static_cast<size_t>(size.x) * size.y;
    for (size_t i = 0; i < count; ++i) {
        const uint32_t a = alpha[i];
        // Rounding in the resampler can push a colour above its alpha; clamping keeps the pixel
        // properly premultiplied.
        const uint32_t r = std::min<uint32_t>(rgb[3 * i], a);
        const uint32_t g = std::min<uint32_t>(rgb[3 * i + 1], a);
        const uint32_t b = std::min<uint32_t>(rgb[3 * i + 2], a);
        dst[i] = (a << 24) | (r << 16) | (g << 8) | b;
    }
    return out;
}

Picture Picture::FromImage(const wxImage& source)
{
    if (!source.IsOk())
        return Picture();
    // A mask colour (GIF, XPM, icon files) is transparency too.
    wxImage image = source;
    if (!image.HasAlpha() && image.HasMask())
        image.InitAlpha();
    Picture out(image.GetWidth(), image.GetHeight());
    const unsigned char* rgb = image.GetData();
    const unsigned char* alpha = image.HasAlpha() ? image.GetAlpha() : nullptr;
    uint32_t* dst = out.Pixels();
    const size_t count = static_cast<size_t>(out.width) * out.height;
    for (size_t i = 0; i < count; ++i) {
        // Without alpha every pixel is opaque. The +127 rounds the premultiply to nearest: 200 at
        // alpha 128 gives (25600+127)/255 = 100.
        const uint32_t a = alpha ? alpha[i] : 255;
        const uint32_t r = (rgb[3 * i] * a + 127) / 255;
        const uint32_t g = (rgb[3 * i + 1] * a + 127) / 255;
        const uint32_t b = (rgb[3 * i + 2] * a + 127) / 255;
        dst[i] = (a << 24) | (r << 16) | (g << 8) | b;
    }
    return out;
}

wxImage Picture::ToImage() const
{
    if (!IsOk())
        return wxImage();
    wxImage image(width, height, false);
    image.InitAlpha();
    unsigned char* rgb = image.GetData();
    unsigned char* alpha = image.GetAlpha();
    const uint32_t* src = Pixels();
    const size_t count = static_cast<size_t>(width) * height;
    for (size_t i = 0; i < count; ++i) {
        const uint32_t p = src[i];
        const uint32_t a = p >> 24;
        alpha[i] = static_cast<unsigned char>(a);
        for (int c = 0; c < 3; ++c) {
            const uint32_t v = (p >> (16 - 8 * c)) & 0xFF;
            // Undoes premultiplication, rounding to nearest and capping at 255; fully transparent
            // pixels become black.
            rgb[3 * i + c] = static_cast<unsigned char>(a ? std::min<uint32_t>(255, (v * 255 + a / 2) / a) : 0);
        }
    }
    return image;
}

wxBitmap Picture::ToBitmap() const
{
    return IsOk() ? wxBitmap(ToImage(), 32) : wxBitmap();
}

namespace {

uint32_t Be32(const unsigned char* p)
{
    // Reads four bytes as a big-endian unsigned number, the order PNG stores its sizes in.
    return static_cast<uint32_t>(p[0]) << 24 | static_cast<uint32_t>(p[1]) << 16 | p[2] << 8 | p[3];
}

// The size the image file declares: a PNG's from its header chunk, which must
// come first; any other format's from the system's image library. False when
// it cannot be told.
bool DeclaredSize(const wxString& path, wxFile& file, uint32_t& width, uint32_t& height)
{
    static const unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    unsigned char head[24];
    // A file shorter than the header skips the PNG check and goes to the system library.
    const bool whole = file.Read(head, sizeof head) == static_cast<ssize_t>(sizeof head);
    // Rewound so the decoder later reads from the start.
    file.Seek(0);
    if (whole && std::memcmp(head, signature, sizeof signature) == 0) {
        // Bytes 12 to 15 must name the header chunk; its width and height follow at 16 and 20.
        if (std::memcmp(head + 12, "IHDR", 4) != 0)
            return false;
        width = Be32(head + 16);
        height = Be32(head + 20);
        return true;
    }
    int w = 0, h = 0;
    if (!zplat::ImageFileSize(path.utf8_string(), w, h))
        return false;
    width = static_cast<uint32_t>(w);
    height = static_cast<uint32_t>(h);
    return true;
}

// Runs read with the toolkit's own messages off: its error would be a box whose
// words name no file ("can't read from file descriptor 7"). A broken or
// unreadable file is reported by the program, or by its caller.
template <class Read>
bool Quietly(Read read)
{
    wxLogNull quiet;
    return read();
}

// A failed read of the picture file, logged with the file's name and the reason;
// true when a read failed.
bool LoggedReadError(const wxString& path, const wxFile& file)
{
    if (!file.Error())
        return false;
    ZLOG_INFO("\"%s\" is not loaded: it cannot be read (%s).", path, wxSysErrorMsgStr(file.GetLastError()));
    return true;
}

} // namespace

Picture Picture::Load(const wxString& path, wxBitmapType type)
{
    wxFile file;
    if (!RegularFile::Open(path, file))
        return Picture();
    uint32_t width = 0, height = 0;
    const bool declared = Quietly([&] { return DeclaredSize(path, file, width, height); });
    // A read failure is reported before the size test, so the log gives the system's reason rather
    // than only saying the size cannot be read.
    if (LoggedReadError(path, file))
        return Picture();
    if (!declared) {
        ZLOG_INFO("\"%s\" is not loaded: its picture size cannot be read.", path);
        return Picture();
    }
    // Checked before decoding, so an oversized file is never decoded; the sides are unsigned, so a
    // huge declared side is still caught.
    if (width > MaxLoadSide || height > MaxLoadSide) {
        ZLOG_INFO("\"%s\" is not loaded: its picture of %u x %u pixels is larger than %d x %d.", path, width,
                  height, MaxLoadSide, MaxLoadSide);
        return Picture();
    }
    wxImage image;
    const bool loaded = Quietly([&] {
        // The stream reads from the already open file, at the start that DeclaredSize rewound to.
        wxFileInputStream stream(file);
        return image.LoadFile(stream, type);
    });
    if (!loaded) {
        // Logs only when the failure was a read error; for any other failure, only the empty
        // picture tells of it.
        LoggedReadError(path, file);
        return Picture();
    }
    return FromImage(image);
}
