#include "platform/png_reader.h"

#include <png.h>

bool DecodePng(std::span<const std::uint8_t> bytes, GreyImage& image, std::string& problem) {
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&png, bytes.data(), bytes.size())) {
    problem = png.message;
    png_image_free(&png);
    return false;
  }
  if (static_cast<long long>(png.width) * png.height > MAX_IMAGE_PIXELS) {
    problem = "the picture is too large (" + std::to_string(png.width) + " x " +
              std::to_string(png.height) + ")";
    png_image_free(&png);
    return false;
  }
  png.format = PNG_FORMAT_GRAY;
  image.width = static_cast<int>(png.width);
  image.height = static_cast<int>(png.height);
  image.grey.assign(static_cast<std::size_t>(image.width) * image.height, 255);
  const png_color white{255, 255, 255};
  if (!png_image_finish_read(&png, &white, image.grey.data(), image.width, nullptr)) {
    problem = png.message;
    png_image_free(&png);
    image = GreyImage{};
    return false;
  }
  return true;
}
