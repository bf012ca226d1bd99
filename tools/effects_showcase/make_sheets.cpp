// fx_sheets <outdir>: writes the effects showcase's six sprite sheets to <outdir>/SPRITES/*.png.
// Run by the build (target fx_sheets_out); deterministic, so the files change only with the code.
#include <stb_image_write.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "tools/effects_showcase/sheets.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: fx_sheets <outdir>\n");
    return 2;
  }
  const std::filesystem::path dir = std::filesystem::path(argv[1]) / "SPRITES";
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  for (int i = 0; i < 6; ++i) {
    const std::vector<uint8_t> px = fx::drawSheet(i);
    const std::string file = (dir / (std::string(fx::kEffects[i].name) + ".png")).string();
    const int w = fx::kFrames * fx::kFrameSize, h = fx::kFrameSize;
    if (!stbi_write_png(file.c_str(), w, h, 4, px.data(), w * 4)) {
      std::fprintf(stderr, "fx_sheets: cannot write %s\n", file.c_str());
      return 1;
    }
  }
  std::printf("fx_sheets: wrote 6 sheets to %s\n", dir.string().c_str());
  return 0;
}
