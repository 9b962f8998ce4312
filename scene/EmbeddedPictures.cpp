#include "scene/EmbeddedPictures.h"

#include "classlib/portable/Exception.h"

namespace {

// A bitmap resource is a BMP file without its 14-byte file header.
TDecodedPicture DecodeBmpFile(std::span<const uint8_t> file)
{
    constexpr size_t fileHeaderSize = 14;
    if (file.size() < fileHeaderSize || file[0] != 'B' || file[1] != 'M')
        throw Exception("a linked picture is not a BMP file");
    return DecodeBitmapResource(file.subspan(fileHeaderSize));
}

} // namespace

TEmbeddedPictures DecodeEmbeddedPictures()
{
    return {DecodeBmpFile(BackgroundBmpFile()), DecodeBmpFile(SweatBmpFile())};
}
