#include "platform/netpbm.h"

#include <cctype>

std::vector<std::uint8_t> EncodePbm(int width, int height, const std::uint8_t* rows,
                                    std::size_t stride) {
  const std::string header = "P4\n" + std::to_string(width) + " " + std::to_string(height) + "\n";
  const std::size_t rowBytes = (static_cast<std::size_t>(width) + 7) / 8;
  std::vector<std::uint8_t> out(header.begin(), header.end());
  out.reserve(header.size() + rowBytes * height);
  for (int y = 0; y < height; ++y) {
    const std::uint8_t* row = rows + static_cast<std::size_t>(y) * stride;
    out.insert(out.end(), row, row + rowBytes);
  }
  return out;
}

namespace {

// Reads the header and samples of a netpbm file in order.
class Reader {
 public:
  explicit Reader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

  // A decimal number after white space and comments; -1 when there is none.
  long long Number() {
    SkipSpace();
    if (at_ >= bytes_.size() || !std::isdigit(bytes_[at_])) return -1;
    long long value = 0;
    while (at_ < bytes_.size() && std::isdigit(bytes_[at_])) {
      value = value * 10 + (bytes_[at_++] - '0');
      if (value > 1 << 30) return -1;
    }
    return value;
  }
  // A plain PBM digit, which need not be followed by white space; -1 when there is none.
  int Bit() {
    SkipSpace();
    if (at_ >= bytes_.size() || (bytes_[at_] != '0' && bytes_[at_] != '1')) return -1;
    return bytes_[at_++] - '0';
  }
  // The one white-space character between the header and the raw samples.
  bool EndHeader() {
    if (at_ >= bytes_.size() || !std::isspace(bytes_[at_])) return false;
    ++at_;
    return true;
  }
  // The next count raw bytes, or nullptr when the file ends before them.
  const std::uint8_t* Raw(std::size_t count) {
    if (bytes_.size() - at_ < count) return nullptr;
    const std::uint8_t* p = bytes_.data() + at_;
    at_ += count;
    return p;
  }

 private:
  void SkipSpace() {
    while (at_ < bytes_.size()) {
      if (bytes_[at_] == '#') {
        while (at_ < bytes_.size() && bytes_[at_] != '\n' && bytes_[at_] != '\r') ++at_;
      } else if (std::isspace(bytes_[at_])) {
        ++at_;
      } else {
        break;
      }
    }
  }
  std::span<const std::uint8_t> bytes_;
  std::size_t at_ = 0;
};

}  // namespace

bool DecodeNetpbm(std::span<const std::uint8_t> bytes, GreyImage& image, std::string& problem) {
  image = GreyImage{};
  // No picture, and the reason.
  auto fail = [&](const std::string& reason) {
    problem = reason;
    image = GreyImage{};
    return false;
  };
  if (bytes.size() < 2 || bytes[0] != 'P' || bytes[1] < '1' || bytes[1] > '6')
    return fail("not a PBM, PGM or PPM file");
  const int kind = bytes[1] - '0';  // 1..3 plain, 4..6 raw; PBM, PGM, PPM in turn
  const bool raw = kind >= 4;
  const int format = raw ? kind - 3 : kind;
  Reader in(bytes.subspan(2));
  const long long width = in.Number(), height = in.Number();
  if (width < 1 || height < 1) return fail("the header has no width and height");
  if (width * height > MAX_IMAGE_PIXELS)
    return fail("the picture is too large (" + std::to_string(width) + " x " +
                std::to_string(height) + ")");
  const long long maxval = format == 1 ? 1 : in.Number();
  if (maxval < 1 || maxval > 65535) return fail("the header has no maxval from 1 to 65535");
  if (raw && !in.EndHeader()) return fail("the header does not end in white space");
  image.width = static_cast<int>(width);
  image.height = static_cast<int>(height);
  const std::size_t pixels = static_cast<std::size_t>(width * height);
  image.grey.resize(pixels);
  const char* truncated = "the file ends before its last pixel";

  if (format == 1) {
    const std::size_t rowBytes = (static_cast<std::size_t>(width) + 7) / 8;
    for (int y = 0; y < image.height; ++y) {
      const std::uint8_t* row = raw ? in.Raw(rowBytes) : nullptr;
      if (raw && !row) return fail(truncated);
      for (int x = 0; x < image.width; ++x) {
        const int bit = raw ? (row[x / 8] >> (7 - x % 8)) & 1 : in.Bit();
        if (bit < 0) return fail(truncated);
        image.grey[static_cast<std::size_t>(y) * image.width + x] = bit ? 0 : 255;
      }
    }
    return true;
  }

  const int channels = format == 3 ? 3 : 1;
  const int sampleBytes = maxval > 255 ? 2 : 1;
  // 0 for a sample read, else the reason it is not.
  auto sample = [&](int& value) -> const char* {
    long long v = -1;
    if (raw) {
      if (const std::uint8_t* p = in.Raw(sampleBytes))
        v = sampleBytes == 2 ? p[0] << 8 | p[1] : p[0];
    } else {
      v = in.Number();
    }
    if (v < 0) return truncated;
    if (v > maxval) return "a sample is larger than the maxval";
    value = static_cast<int>((v * 255 + maxval / 2) / maxval);
    return nullptr;
  };
  for (std::size_t i = 0; i < pixels; ++i) {
    int c[3] = {0, 0, 0};
    for (int k = 0; k < channels; ++k) {
      if (const char* reason = sample(c[k])) return fail(reason);
    }
    image.grey[i] = channels == 3 ? Luma(c[0], c[1], c[2]) : static_cast<std::uint8_t>(c[0]);
  }
  return true;
}
