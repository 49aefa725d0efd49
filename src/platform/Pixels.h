#pragma once
// Pixels the program carries ready to draw, decoded from its PNG pictures when it was
// built (scripts/embed-pixels.py, through zarumina_embed_pixels in CMakeLists.txt): 32-bit
// words, row after row, with no padding. Made into a picture by carriedPicture
// (platform/Pictures.h).

namespace zarumina {

struct Pixels {
    const unsigned char* data;
    int width;
    int height;
};

}  // namespace zarumina
