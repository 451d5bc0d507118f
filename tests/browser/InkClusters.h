// Pictures of a row of coloured text read as a reader sees it: the separate blots of ink from
// left to right and the colour each is mostly drawn in. Faces differ between renderers, so
// this is what two pictures of the same markup are compared by, not their pixels.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace huesway::test {

struct Rgb {
  int r = 0;
  int g = 0;
  int b = 0;
};

class Image {
 public:
  Image(int width, int height)
      : width_(width), height_(height), pixels_(static_cast<std::size_t>(width * height)) {}

  int Width() const { return width_; }
  int Height() const { return height_; }
  Rgb At(int x, int y) const { return pixels_[static_cast<std::size_t>(y * width_ + x)]; }
  void Set(int x, int y, Rgb c) { pixels_[static_cast<std::size_t>(y * width_ + x)] = c; }

  // The piece at (left, top), as far as the picture reaches.
  Image Crop(int left, int top, int width, int height) const {
    Image part(width, height);
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        if (left + x < width_ && top + y < height_) part.Set(x, y, At(left + x, top + y));
      }
    }
    return part;
  }

  // Binary PPM (P6, 8 bits a channel), as ImageMagick's convert reads and writes it.
  bool WritePpm(const std::string& path) const {
    std::ofstream out(path, std::ios::binary);
    out << "P6\n" << width_ << " " << height_ << "\n255\n";
    for (const Rgb& c : pixels_) {
      const char bytes[3] = {static_cast<char>(c.r), static_cast<char>(c.g), static_cast<char>(c.b)};
      out.write(bytes, 3);
    }
    return static_cast<bool>(out);
  }

  static std::optional<Image> ReadPpm(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::string magic;
    int width = 0;
    int height = 0;
    int depth = 0;
    if (!(in >> magic >> width >> height >> depth) || magic != "P6" || depth != 255 || width <= 0 ||
        height <= 0)
      return std::nullopt;
    in.get();
    Image image(width, height);
    std::vector<unsigned char> bytes(static_cast<std::size_t>(width * height * 3));
    if (!in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size())))
      return std::nullopt;
    for (std::size_t i = 0; i < image.pixels_.size(); ++i)
      image.pixels_[i] = {bytes[3 * i], bytes[3 * i + 1], bytes[3 * i + 2]};
    return image;
  }

 private:
  int width_;
  int height_;
  std::vector<Rgb> pixels_;
};

inline int Distance(Rgb a, Rgb b) { return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b); }

// The colour of palette that a pixel is a blend of with the background, or -1 for a pixel too
// pale to tell.
inline int ColorOf(Rgb pixel, Rgb back, const std::vector<Rgb>& palette) {
  constexpr int kSolid = 150;
  if (Distance(pixel, back) < kSolid) return -1;
  int best = -1;
  double bestResidue = 0;
  for (std::size_t j = 0; j < palette.size(); ++j) {
    const double dr = palette[j].r - back.r, dg = palette[j].g - back.g, db = palette[j].b - back.b;
    const double pr = pixel.r - back.r, pg = pixel.g - back.g, pb = pixel.b - back.b;
    const double length = dr * dr + dg * dg + db * db;
    if (length == 0) continue;
    double alpha = (pr * dr + pg * dg + pb * db) / length;
    alpha = alpha < 0 ? 0 : (alpha > 1 ? 1 : alpha);
    const double er = pr - alpha * dr, eg = pg - alpha * dg, eb = pb - alpha * db;
    const double residue = er * er + eg * eg + eb * eb;
    if (best < 0 || residue < bestResidue) {
      best = static_cast<int>(j);
      bestResidue = residue;
    }
  }
  return best;
}

// The blots of ink (pixels at least `ink` from the background, touching, diagonals too), each
// as the colours of palette that three or more of its solid pixels are drawn in. Specks of a
// pixel are left out.
inline std::vector<std::vector<int>> Blots(const Image& image, Rgb back, const std::vector<Rgb>& palette,
                                           int ink) {
  constexpr int kSeen = 3;
  const int width = image.Width();
  const int height = image.Height();
  const auto inked = [&](int x, int y) { return Distance(image.At(x, y), back) >= ink; };
  std::vector<bool> taken(static_cast<std::size_t>(width * height), false);
  std::vector<std::vector<int>> blots;
  std::vector<int> stack;
  for (int start = 0; start < width * height; ++start) {
    if (taken[static_cast<std::size_t>(start)] || !inked(start % width, start / width)) continue;
    std::vector<int> votes(palette.size(), 0);
    int pixels = 0;
    taken[static_cast<std::size_t>(start)] = true;
    stack.assign(1, start);
    while (!stack.empty()) {
      const int x = stack.back() % width;
      const int y = stack.back() / width;
      stack.pop_back();
      ++pixels;
      const int color = ColorOf(image.At(x, y), back, palette);
      if (color >= 0) ++votes[static_cast<std::size_t>(color)];
      for (int ny = std::max(y - 1, 0); ny <= std::min(y + 1, height - 1); ++ny) {
        for (int nx = std::max(x - 1, 0); nx <= std::min(x + 1, width - 1); ++nx) {
          const auto next = static_cast<std::size_t>(ny * width + nx);
          if (taken[next] || !inked(nx, ny)) continue;
          taken[next] = true;
          stack.push_back(ny * width + nx);
        }
      }
    }
    if (pixels < 2) continue;
    std::vector<int> colors;
    for (std::size_t j = 0; j < votes.size(); ++j) {
      if (votes[j] >= kSeen) colors.push_back(static_cast<int>(j));
    }
    blots.push_back(std::move(colors));
  }
  return blots;
}

// Joined where the browser joins: every blot the browser draws in several colours (at a firm
// threshold, so that glyphs that only touch through their smoothing do not count) has the
// colours of it that actual shows in one blot of actual's (at a faint threshold).
inline bool JoinedAlike(const std::vector<std::vector<int>>& browserBlots,
                        const std::vector<std::vector<int>>& actualBlots,
                        const std::vector<int>& actualColors) {
  for (const std::vector<int>& blot : browserBlots) {
    std::vector<int> shown;
    for (int color : blot) {
      if (std::find(actualColors.begin(), actualColors.end(), color) != actualColors.end())
        shown.push_back(color);
    }
    if (shown.size() < 2) continue;
    const bool together =
        std::any_of(actualBlots.begin(), actualBlots.end(), [&](const std::vector<int>& other) {
          return std::all_of(shown.begin(), shown.end(), [&](int color) {
            return std::find(other.begin(), other.end(), color) != other.end();
          });
        });
    if (!together) return false;
  }
  return true;
}

// The colours of palette that the picture shows (in two solid pixels or more), ordered by
// the mean column of their solid pixels, from left to right.
inline std::vector<int> ColorOrder(const Image& image, Rgb back, const std::vector<Rgb>& palette) {
  constexpr int kSeen = 2;
  std::vector<int> count(palette.size(), 0);
  std::vector<double> sum(palette.size(), 0.0);
  for (int y = 0; y < image.Height(); ++y) {
    for (int x = 0; x < image.Width(); ++x) {
      const int color = ColorOf(image.At(x, y), back, palette);
      if (color < 0) continue;
      ++count[static_cast<std::size_t>(color)];
      sum[static_cast<std::size_t>(color)] += x;
    }
  }
  std::vector<int> order;
  for (std::size_t j = 0; j < palette.size(); ++j) {
    if (count[j] >= kSeen) order.push_back(static_cast<int>(j));
  }
  std::sort(order.begin(), order.end(), [&](int a, int b) {
    return sum[static_cast<std::size_t>(a)] / count[static_cast<std::size_t>(a)] <
           sum[static_cast<std::size_t>(b)] / count[static_cast<std::size_t>(b)];
  });
  return order;
}

// Whether actual shows the browser's colours in its order: no colour the browser does not show
// (a character drawn apart that the browser draws in its cluster's colour), at least half of
// those it shows (a cluster may take the colour of its first character where the browser gives
// a part the colour of its own), and the ones both show in the same order.
inline bool SameOrder(const std::vector<int>& expected, const std::vector<int>& actual) {
  std::vector<int> common;
  for (int color : expected) {
    if (std::find(actual.begin(), actual.end(), color) != actual.end()) common.push_back(color);
  }
  return common.size() == actual.size() && 2 * actual.size() >= expected.size() && common == actual;
}

inline std::string Describe(const std::vector<int>& colors) {
  std::string s;
  for (int c : colors) s += (s.empty() ? "" : " ") + std::to_string(c);
  return "[" + s + "]";
}

inline std::string Describe(const std::vector<std::vector<int>>& blots) {
  std::string s;
  for (const std::vector<int>& blot : blots) {
    if (blot.size() > 1) s += Describe(blot);
  }
  return s.empty() ? "-" : s;
}

}  // namespace huesway::test
