// SPDX-License-Identifier: MIT
#include "capture.h"

#include <algorithm>
#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <jpeglib.h>
#include <png.h>

namespace host_common {

// Names still images and encodes packed 8-bit RGB pictures as BMP, PNG or JPEG. write_image checks
// the pixel buffer against the dimensions, opens the file and passes its handle to one of three
// encoders, which report failure by returning false. The encoders index rows without bounds tests,
// so they depend on that check. write_image keeps ownership of the handle, closes it and removes
// the output if encoding or closing failed.
std::string capture_name(const std::string& game, std::time_t when, ImageType type) {
    std::tm local{};
    localtime_r(&when, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "_%Y%m%d_%H%M%S", &local);
    // Indexed by the enumerator's value, so the order must follow ImageType: bmp 0, png 1, jpeg 2.
    static const char* const extensions[] = {".bmp", ".png", ".jpg"};
    return game + stamp + extensions[int(type)];
}

namespace {
struct File {
    std::FILE* handle;
    // Covers exits by exception; write_image nulls the handle after its own fclose so that it is
    // not closed twice.
    ~File() {
        if (handle)
            std::fclose(handle);
    }
};

void put16(std::vector<uint8_t>& out, uint16_t v) {
    out.insert(out.end(), {uint8_t(v), uint8_t(v >> 8)});
}
void put32(std::vector<uint8_t>& out, uint32_t v) {
    out.insert(out.end(), {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)});
}

bool write_bmp(std::FILE* file, const Image& image) {
    // Rows are padded to a multiple of four bytes: width 3 gives 9 pixel bytes, and (9 + 3) & ~3
    // makes 12.
    const uint32_t row = (image.width * 3 + 3) & ~3u, data = row * image.height;
    std::vector<uint8_t> out;
    out.insert(out.end(), {'B', 'M'});
    // Pixels begin at byte 54, after the 14-byte file header and the 40-byte info header.
    put32(out, 54 + data), put32(out, 0), put32(out, 54);
    put32(out, 40), put32(out, image.width), put32(out, image.height);
    put16(out, 1), put16(out, 24), put32(out, 0), put32(out, data);
    put32(out, 2835), put32(out, 2835), put32(out, 0), put32(out, 0);
    for (unsigned y = image.height; y-- > 0;) { // bottom-up, BGR
        const uint8_t* src = image.rgb.data() + size_t(y) * image.width * 3;
        for (unsigned x = 0; x < image.width; ++x)
            out.insert(out.end(), {src[x * 3 + 2], src[x * 3 + 1], src[x * 3]});
        // resize fills the row padding with zeros.
        out.resize(out.size() + (row - image.width * 3));
    }
    return std::fwrite(out.data(), 1, out.size(), file) == out.size();
}

bool write_png(std::FILE* file, const Image& image, int level) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // libpng errors raised below jump back here. The null test comes first because png_jmpbuf
    // needs a valid png.
    if (info == nullptr || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, info ? &info : nullptr);
        return false;
    }
    png_init_io(png, file);
    png_set_compression_level(png, std::clamp(level, 0, 9));
    png_set_IHDR(png, info, image.width, image.height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (unsigned y = 0; y < image.height; ++y)
        png_write_row(png, image.rgb.data() + size_t(y) * image.width * 3);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

// manager must stay the first member: error_exit casts a pointer to it back to the whole struct.
struct JpegErrors {
    jpeg_error_mgr manager;
    std::jmp_buf escape;
};

bool write_jpeg(std::FILE* file, const Image& image, int quality) {
    jpeg_compress_struct jpeg{};
    JpegErrors errors{};
    jpeg.err = jpeg_std_error(&errors.manager);
    // libjpeg's default error_exit ends the process, so this one jumps back into write_jpeg
    // instead.
    errors.manager.error_exit = [](j_common_ptr info) {
        std::longjmp(reinterpret_cast<JpegErrors*>(info->err)->escape, 1);
    };
    // Set before jpeg_create_compress, which can itself fail; the zeroed struct makes destroying
    // it harmless even then.
    if (setjmp(errors.escape)) {
        jpeg_destroy_compress(&jpeg);
        return false;
    }
    jpeg_create_compress(&jpeg);
    jpeg_stdio_dest(&jpeg, file);
    jpeg.image_width = image.width, jpeg.image_height = image.height;
    jpeg.input_components = 3, jpeg.in_color_space = JCS_RGB;
    // Reads in_color_space, so that is set beforehand, and resets the quality, so that is set
    // afterwards.
    jpeg_set_defaults(&jpeg);
    jpeg_set_quality(&jpeg, std::clamp(quality, 0, 100), TRUE);
    jpeg_start_compress(&jpeg, TRUE);
    while (jpeg.next_scanline < jpeg.image_height) {
        JSAMPROW row =
            const_cast<uint8_t*>(image.rgb.data()) + size_t(jpeg.next_scanline) * image.width * 3;
        jpeg_write_scanlines(&jpeg, &row, 1);
    }
    jpeg_finish_compress(&jpeg);
    jpeg_destroy_compress(&jpeg);
    return true;
}
} // namespace

bool write_image(const std::string& path, const Image& image, ImageType type, int png_level,
                 int jpeg_quality, std::string& error) {
    // Checked before fopen, so a rejected image leaves an existing file untouched. A 2x2 image
    // needs exactly 12 bytes.
    if (image.width == 0 || image.height == 0 ||
        image.rgb.size() != size_t(image.width) * image.height * 3) {
        error = "no picture to capture yet";
        return false;
    }
    File file{std::fopen(path.c_str(), "wb")};
    if (file.handle == nullptr) {
        error = "cannot write " + path + ": " + std::strerror(errno);
        return false;
    }
    bool done = type == ImageType::png    ? write_png(file.handle, image, png_level)
                : type == ImageType::jpeg ? write_jpeg(file.handle, image, jpeg_quality)
                                          : write_bmp(file.handle, image);
    // fclose flushes buffered data and may fail, so its result counts; it stands first so the file
    // is closed even after a failed encode.
    done = std::fclose(file.handle) == 0 && done;
    file.handle = nullptr;
    if (!done) {
        error = "cannot write " + path;
        std::remove(path.c_str());
    }
    return done;
}

} // namespace host_common
