#pragma once
// A QR code of a text (a link, a code) as a picture a UI image can show: black modules on white
// with the four-module quiet zone scanners need, each module a square of texels so the
// picture stays sharp when it is drawn a little larger or smaller than its size.
#include <optional>
#include <string_view>

#include "engine/render/pictures.h"

namespace engine {

// Nothing when the text is too long for the largest QR code at medium error correction.
std::optional<Picture> makeQrPicture(std::string_view text, int texelsPerModule = 6);

}  // namespace engine
