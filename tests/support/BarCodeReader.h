#pragma once
// Bar codes in a picture, read back by a real decoder (zbar) as a scanner or a phone's
// camera would: each symbol found, as "<zbar's name of its type>:<its data>" when the
// type is asked for, else its data alone. A test using it links PkgConfig::ZBAR.

#include <QImage>

#include <zbar.h>

#include <string>
#include <vector>

namespace zarumina {

enum class BarCodeText { DataOnly, TypeAndData };

inline std::vector<std::string> readBarCodes(const QImage& image,
                                             BarCodeText text = BarCodeText::DataOnly) {
    using namespace zbar;  // the decoder's C functions live in its namespace in C++
    const QImage grey = image.convertToFormat(QImage::Format_Grayscale8);
    std::vector<unsigned char> bytes;
    for (int y = 0; y < grey.height(); ++y) {
        const uchar* line = grey.constScanLine(y);
        bytes.insert(bytes.end(), line, line + grey.width());
    }
    zbar_image_scanner_t* scanner = zbar_image_scanner_create();
    zbar_image_scanner_set_config(scanner, ZBAR_NONE, ZBAR_CFG_ENABLE, 1);
    zbar_image_t* zi = zbar_image_create();
    zbar_image_set_format(zi, zbar_fourcc('Y', '8', '0', '0'));
    zbar_image_set_size(zi, static_cast<unsigned>(grey.width()),
                        static_cast<unsigned>(grey.height()));
    zbar_image_set_data(zi, bytes.data(), bytes.size(), nullptr);
    zbar_scan_image(scanner, zi);
    std::vector<std::string> found;
    for (const zbar_symbol_t* s = zbar_image_first_symbol(zi); s; s = zbar_symbol_next(s)) {
        std::string data = zbar_symbol_get_data(s);
        if (text == BarCodeText::TypeAndData)
            data = std::string(zbar_get_symbol_name(zbar_symbol_get_type(s))) + ":" + data;
        found.push_back(std::move(data));
    }
    zbar_image_destroy(zi);
    zbar_image_scanner_destroy(scanner);
    return found;
}

}  // namespace zarumina
