// The stb parts the engine uses (screenshots, font rasterising), compiled for the browser build:
// Debian's compiled libstb is for the host only.
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_truetype.h>
