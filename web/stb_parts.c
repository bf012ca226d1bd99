// The stb parts the engine uses (screenshots, font rasterising, the zlib streams of shared codes), compiled for the browser build:
// Debian's compiled libstb is for the host only.
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_truetype.h>
// Only its zlib reader is used (shared codes); PNG alone keeps the rest of the decoder small.
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#include <stb_image.h>
