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

constexpr const char* TRUNCATED = "the file ends before its last pixel";

// What the header of a netpbm file says.
struct NetpbmHeader {
  int format = 0;  // 1 PBM, 2 PGM, 3 PPM
  bool raw = false;
  long long width = 0, height = 0;
  long long maxval = 1;
};

// P1..P3 are plain, P4..P6 raw; PBM, PGM, PPM in turn. False for any other start.
bool ReadMagicNumber(std::span<const std::uint8_t> bytes, NetpbmHeader& header) {
  if (bytes.size() < 2 || bytes[0] != 'P' || bytes[1] < '1' || bytes[1] > '6') return false;
  const int kind = bytes[1] - '0';
  header.raw = kind >= 4;
  header.format = header.raw ? kind - 3 : kind;
  return true;
}

// The width, the height, the maxval (a PBM has none) and, in a raw file, the one white-space
// character that ends the header. False with the reason in problem.
bool ReadDimensions(Reader& in, NetpbmHeader& header, std::string& problem) {
  header.width = in.Number();
  header.height = in.Number();
  if (header.width < 1 || header.height < 1) {
    problem = "the header has no width and height";
    return false;
  }
  if (header.width * header.height > MAX_IMAGE_PIXELS) {
    problem = "the picture is too large (" + std::to_string(header.width) + " x " +
              std::to_string(header.height) + ")";
    return false;
  }
  if (header.format != 1) header.maxval = in.Number();
  if (header.maxval < 1 || header.maxval > 65535) {
    problem = "the header has no maxval from 1 to 65535";
    return false;
  }
  if (header.raw && !in.EndHeader()) {
    problem = "the header does not end in white space";
    return false;
  }
  return true;
}

// The pixels of a PBM: a set bit black (0), a clear one white (255). nullptr, or the reason
// they are not all there.
const char* ReadBits(Reader& in, bool raw, GreyImage& image) {
  const std::size_t rowBytes = (static_cast<std::size_t>(image.width) + 7) / 8;
  for (int y = 0; y < image.height; ++y) {
    const std::uint8_t* row = raw ? in.Raw(rowBytes) : nullptr;
    if (raw && !row) return TRUNCATED;
    for (int x = 0; x < image.width; ++x) {
      const int bit = raw ? (row[x / 8] >> (7 - x % 8)) & 1 : in.Bit();
      if (bit < 0) return TRUNCATED;
      image.grey[static_cast<std::size_t>(y) * image.width + x] = bit ? 0 : 255;
    }
  }
  return nullptr;
}

// One PGM or PPM sample scaled from the maxval to 0..255; nullptr, or the reason it is not read.
const char* ReadSample(Reader& in, const NetpbmHeader& header, int& value) {
  long long v = -1;
  if (header.raw) {
    const bool wide = header.maxval > 255;
    if (const std::uint8_t* p = in.Raw(wide ? 2 : 1)) v = wide ? p[0] << 8 | p[1] : p[0];
  } else {
    v = in.Number();
  }
  if (v < 0) return TRUNCATED;
  if (v > header.maxval) return "a sample is larger than the maxval";
  value = static_cast<int>((v * 255 + header.maxval / 2) / header.maxval);
  return nullptr;
}

// The pixels of a PGM, or of a PPM by luma; nullptr, or the reason they are not all there.
const char* ReadSamples(Reader& in, const NetpbmHeader& header, GreyImage& image) {
  const int channels = header.format == 3 ? 3 : 1;
  for (std::uint8_t& pixel : image.grey) {
    int c[3] = {0, 0, 0};
    for (int k = 0; k < channels; ++k) {
      if (const char* reason = ReadSample(in, header, c[k])) return reason;
    }
    pixel = channels == 3 ? Luma(c[0], c[1], c[2]) : static_cast<std::uint8_t>(c[0]);
  }
  return nullptr;
}

}  // namespace

bool DecodeNetpbm(std::span<const std::uint8_t> bytes, GreyImage& image, std::string& problem) {
  image = GreyImage{};
  NetpbmHeader header;
  if (!ReadMagicNumber(bytes, header)) {
    problem = "not a PBM, PGM or PPM file";
    return false;
  }
  Reader in(bytes.subspan(2));
  if (!ReadDimensions(in, header, problem)) return false;
  image.width = static_cast<int>(header.width);
  image.height = static_cast<int>(header.height);
  image.grey.resize(static_cast<std::size_t>(header.width * header.height));
  const char* reason =
      header.format == 1 ? ReadBits(in, header.raw, image) : ReadSamples(in, header, image);
  if (reason) {
    problem = reason;
    image = GreyImage{};
    return false;
  }
  return true;
}
