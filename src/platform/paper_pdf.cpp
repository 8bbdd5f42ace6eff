/*
 * Builds a PDF as a run of bytes that the caller takes away piece by piece. AddPage appends a
 * page's objects to fresh_ and notes where each begins, TakeNewBytes hands the bytes over and
 * counts them in taken_, and End makes the closing objects and the cross-reference table from
 * those notes. The offsets hold only if the caller writes the taken bytes in order, without gaps,
 * and puts the end straight after them.
 */
#include "platform/paper_pdf.h"

#include <zlib.h>

#include <cstdio>
#include <string>
#include <utility>

namespace {

// Objects 1 and 2 are the catalogue and the page tree, written in each end; 3 says who made
// the file.
constexpr int CATALOGUE = 1;
constexpr int PAGE_TREE = 2;
constexpr int MAKER = 3;

void Append(std::vector<std::uint8_t>& out, const std::string& text) {
  out.insert(out.end(), text.begin(), text.end());
}

// A number of points: at most four decimals, no trailing zeros.
std::string Points(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.4f", value);
  std::string s = text;
  // The erasing stops at the point, so zeros of the whole part stay: 612.0000 becomes 612. and
  // then 612, and 595.3000 becomes 595.3. A tiny negative value prints as -0.0000 and is turned
  // into 0 below.
  s.erase(s.find_last_not_of('0') + 1);
  if (s.back() == '.') s.pop_back();
  return s == "-0" ? "0" : s;
}

std::string Reference(int object) {
  return std::to_string(object) + " 0 R";
}

// The stream object's dictionary entries, the data and its end.
void AppendStream(std::vector<std::uint8_t>& out, const std::string& entries,
                  const std::vector<std::uint8_t>& data) {
  // Length counts the data alone, not the line break put before endstream. The object must have
  // been begun already, as its closing endobj is written here.
  Append(out, "<< " + entries + " /Length " + std::to_string(data.size()) + " >>\nstream\n");
  out.insert(out.end(), data.begin(), data.end());
  Append(out, "\nendstream\nendobj\n");
}

// The grey of the inked part of the sheet, compressed; empty when zlib fails.
std::vector<std::uint8_t> CompressedInk(const InkedSheet& inked) {
  const InkBounds& b = inked.ink;
  const std::size_t width = static_cast<std::size_t>(b.right - b.left);
  const std::size_t pixels = width * static_cast<std::size_t>(b.bottom - b.top);
  z_stream z{};
  if (deflateInit(&z, Z_BEST_SPEED) != Z_OK) return {};
  // The buffer is sized by zlib's bound for all the pixels, and the loop does not grow it. A
  // stream that has not ended within it is given back as empty.
  std::vector<std::uint8_t> out(deflateBound(&z, static_cast<uLong>(pixels)));
  z.next_out = out.data();
  z.avail_out = static_cast<uInt>(out.size());
  int status = Z_OK;
  // Rows go in one at a time because the inked part may be narrower than the page, so its rows
  // need not adjoin in memory. The last row carries Z_FINISH, which ends the stream.
  for (int y = b.top; y < b.bottom && status == Z_OK; ++y) {
    z.next_in = const_cast<std::uint8_t*>(inked.image.grey.data() +
                                          static_cast<std::size_t>(y) * inked.image.width + b.left);
    z.avail_in = static_cast<uInt>(width);
    status = deflate(&z, y + 1 == b.bottom ? Z_FINISH : Z_NO_FLUSH);
  }
  out.resize(out.size() - z.avail_out);
  deflateEnd(&z);
  if (status != Z_STREAM_END) return {};
  out.shrink_to_fit();
  return out;
}

}  // namespace

PdfDocument::PdfDocument(const PaperSize& paper) : paper_(paper), offsets_(MAKER, 0) {
  Append(fresh_, "%PDF-1.4\n%\xC7\xEC\x8F\xA2\n");
  BeginObject(MAKER);
  Append(fresh_, "<< /Creator (SORVANE) /Producer (SORVANE) >>\nendobj\n");
}

void PdfDocument::BeginObject(int n) {
  // Counted from the start of the file: with 5000 bytes taken and 120 waiting, the object begins
  // at 5120. This must come before any byte of the object is appended.
  offsets_[static_cast<std::size_t>(n - 1)] = taken_ + fresh_.size();
  Append(fresh_, std::to_string(n) + " 0 obj\n");
}

int PdfDocument::NewObject() {
  // Only reserves the number; BeginObject fills in the offset. That lets a page refer to its
  // contents and picture before they are written.
  offsets_.push_back(0);
  return static_cast<int>(offsets_.size());
}

bool PdfDocument::AddPage(const InkedSheet& inked) {
  const InkBounds& b = inked.ink;
  const bool inkedPart = b.right > b.left && b.bottom > b.top;
  std::vector<std::uint8_t> image;
  if (inkedPart) {
    // Compressed before any number is reserved or byte appended, so a failure leaves the document
    // as it was.
    image = CompressedInk(inked);
    if (image.empty()) return false;
  }
  const double perPixel = 72.0 / inked.dpi;
  const double height = paper_.length * 72.0 / UNITS_DOWN;
  // The first inked page gets 4, 5 and 6, after the three fixed objects. A blank sheet takes two
  // numbers and has an empty contents stream.
  const int page = NewObject(), contents = NewObject(), picture = inkedPart ? NewObject() : 0;
  BeginObject(page);
  Append(fresh_, "<< /Type /Page /Parent " + Reference(PAGE_TREE) + " /MediaBox [0 0 " +
                     Points(paper_.width * 72.0 / UNITS_ACROSS) + " " + Points(height) +
                     "] /Resources << " +
                     (inkedPart ? "/XObject << /Ink " + Reference(picture) + " >> " : "") +
                     ">> /Contents " + Reference(contents) + " >>\nendobj\n");
  // The image is laid from its top-left pixel down; PDF's y runs up from the bottom.
  std::string draw;
  // The picture is a unit square that cm scales and moves. On letter paper, 792 points high, at
  // 360 dpi a pixel is 0.2 points, so a bottom at pixel 1800 lies at 792 - 360 = 432.
  if (inkedPart)
    draw = "q " + Points((b.right - b.left) * perPixel) + " 0 0 " +
           Points((b.bottom - b.top) * perPixel) + " " + Points(b.left * perPixel) + " " +
           Points(height - b.bottom * perPixel) + " cm /Ink Do Q\n";
  BeginObject(contents);
  AppendStream(fresh_, "", std::vector<std::uint8_t>(draw.begin(), draw.end()));
  if (inkedPart) {
    BeginObject(picture);
    AppendStream(fresh_,
                 "/Type /XObject /Subtype /Image /Width " + std::to_string(b.right - b.left) +
                     " /Height " + std::to_string(b.bottom - b.top) +
                     " /ColorSpace /DeviceGray /BitsPerComponent 8 /Interpolate true"
                     " /Filter /FlateDecode",
                 image);
  }
  pageObjects_.push_back(page);
  return true;
}

std::vector<std::uint8_t> PdfDocument::TakeNewBytes() {
  taken_ += fresh_.size();
  return std::exchange(fresh_, {});
}

std::vector<std::uint8_t> PdfDocument::End() const {
  std::vector<std::uint8_t> end;
  const std::uint64_t at = taken_ + fresh_.size();
  // A copy, so that the places of the catalogue and page tree in this end do not touch the
  // document, and more pages and another end can follow.
  std::vector<std::uint64_t> offsets = offsets_;
  offsets[CATALOGUE - 1] = at + end.size();
  Append(end, std::to_string(CATALOGUE) + " 0 obj\n<< /Type /Catalog /Pages " +
                  Reference(PAGE_TREE) + " >>\nendobj\n");
  offsets[PAGE_TREE - 1] = at + end.size();
  std::string kids;
  for (const int page : pageObjects_) {
    if (!kids.empty()) kids += ' ';
    kids += Reference(page);
  }
  Append(end, std::to_string(PAGE_TREE) + " 0 obj\n<< /Type /Pages /Kids [" + kids + "] /Count " +
                  std::to_string(pageObjects_.size()) + " >>\nendobj\n");
  const std::uint64_t table = at + end.size();
  // The count is one more than the objects because of the free entry 0: six objects give 7.
  Append(end, "xref\n0 " + std::to_string(offsets.size() + 1) + "\n0000000000 65535 f \n");
  char entry[32];
  for (const std::uint64_t offset : offsets) {
    // Each entry must be exactly 20 bytes, which is why a space stands before the line break.
    std::snprintf(entry, sizeof entry, "%010llu 00000 n \n",
                  static_cast<unsigned long long>(offset));
    Append(end, entry);
  }
  Append(end, "trailer\n<< /Size " + std::to_string(offsets.size() + 1) + " /Root " +
                  Reference(CATALOGUE) + " /Info " + Reference(MAKER) + " >>\nstartxref\n" +
                  std::to_string(table) + "\n%%EOF\n");
  return end;
}
