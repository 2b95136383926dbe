// The image decoder compiled from its header into each fuzz target, so that it
// is instrumented like the game code: coverage guides the fuzzer through the
// PNG and BMP readers, and the sanitizers see their reads and writes. Its
// definitions take the place of the packaged library's in these programs.
#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>
