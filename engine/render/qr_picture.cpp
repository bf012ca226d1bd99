/*
 * Encodes a text as a QR code and paints its dark modules as squares of texels into a white RGBA
 * picture, giving nothing when the encoder refuses the text.
 */
#include "engine/render/qr_picture.h"

#include <qrcodegen.h>

#include <string>
#include <vector>

namespace engine {

std::optional<Picture> makeQrPicture(std::string_view text, int texelsPerModule) {
  std::vector<uint8_t> qr(qrcodegen_BUFFER_LEN_MAX), temp(qrcodegen_BUFFER_LEN_MAX);
  // A NUL inside the text would end the encoded part there.
  const std::string z(text);  // the encoder reads a NUL-terminated string
  if (!qrcodegen_encodeText(z.c_str(), temp.data(), qr.data(), qrcodegen_Ecc_MEDIUM, qrcodegen_VERSION_MIN,
                            qrcodegen_VERSION_MAX, qrcodegen_Mask_AUTO, true))
    return std::nullopt;
  constexpr int kQuiet = 4;
  const int modules = qrcodegen_getSize(qr.data());
  const int k = texelsPerModule < 1 ? 1 : texelsPerModule;
  Picture p;
  // The smallest code, 21 modules at 6 texels each, gives (21 + 8) * 6 = 174 texels a side.
  p.width = p.height = (modules + 2 * kQuiet) * k;
  // Opaque white covers the margin and light modules, so the loops write only dark ones and leave
  // alpha alone.
  p.rgba.assign(static_cast<size_t>(p.width) * static_cast<size_t>(p.height) * 4, 255);
  for (int y = 0; y < modules; ++y)
    for (int x = 0; x < modules; ++x) {
      if (!qrcodegen_getModule(qr.data(), x, y)) continue;
      for (int dy = 0; dy < k; ++dy)
        for (int dx = 0; dx < k; ++dx) {
          const size_t at = (static_cast<size_t>((kQuiet + y) * k + dy) * static_cast<size_t>(p.width) +
                             static_cast<size_t>((kQuiet + x) * k + dx)) *
                            4;
          p.rgba[at] = p.rgba[at + 1] = p.rgba[at + 2] = 0;
        }
    }
  return p;
}

}  // namespace engine
