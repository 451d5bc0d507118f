// Exact HSL: integers of any size, fractions of them, and the HSL conversions over them.
#include "ExactHsl.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace huesway {
namespace {

// A signed integer of any size: a sign and the magnitude in 32-bit limbs, lowest first, without
// leading zero limbs (zero has none). The products here reach a few hundred bits.
class Integer {
 public:
  Integer(std::int64_t v = 0) : negative_(v < 0) {  // NOLINT: implicit from small integers
    // The negation is done on the unsigned value, because the lowest 64-bit integer has no
    // positive signed counterpart and negating it as signed would overflow.
    std::uint64_t m = v < 0 ? 0 - static_cast<std::uint64_t>(v) : static_cast<std::uint64_t>(v);
    while (m != 0) {
      magnitude_.push_back(static_cast<std::uint32_t>(m));
      m >>= 32;
    }
  }

  int Sign() const { return magnitude_.empty() ? 0 : (negative_ ? -1 : 1); }

  friend Integer operator-(Integer a) {
    // Zero keeps negative_ false, so it has a single representation.
    if (!a.magnitude_.empty()) a.negative_ = !a.negative_;
    return a;
  }
  friend Integer operator+(const Integer& a, const Integer& b) {
    if (a.negative_ == b.negative_) return Make(a.negative_, Add(a.magnitude_, b.magnitude_));
    // With opposite signs the smaller magnitude is taken from the larger, whose sign the result
    // keeps: 5 + -8 subtracts 5 from 8 and gives -3. Subtract relies on this order.
    if (CompareMagnitude(a.magnitude_, b.magnitude_) >= 0) {
      return Make(a.negative_, Subtract(a.magnitude_, b.magnitude_));
    }
    return Make(b.negative_, Subtract(b.magnitude_, a.magnitude_));
  }
  friend Integer operator-(const Integer& a, const Integer& b) { return a + -b; }
  friend Integer operator*(const Integer& a, const Integer& b) {
    std::vector<std::uint32_t> product(a.magnitude_.size() + b.magnitude_.size(), 0);
    for (std::size_t i = 0; i < a.magnitude_.size(); ++i) {
      std::uint64_t carry = 0;
      for (std::size_t j = 0; j < b.magnitude_.size(); ++j) {
        // This cannot overflow: the largest product plus two largest limbs, (2^32 - 1)^2 + 2(2^32
        // - 1), is exactly 2^64 - 1.
        const std::uint64_t t =
            static_cast<std::uint64_t>(a.magnitude_[i]) * b.magnitude_[j] + product[i + j] + carry;
        product[i + j] = static_cast<std::uint32_t>(t);
        carry = t >> 32;
      }
      // Earlier rows reached at most the limb below this one, so the carry is stored here and not
      // added.
      product[i + b.magnitude_.size()] = static_cast<std::uint32_t>(carry);
    }
    return Make(a.negative_ != b.negative_, std::move(product));
  }
  friend int Compare(const Integer& a, const Integer& b) { return (a - b).Sign(); }

 private:
  using Limbs = std::vector<std::uint32_t>;

  // Sums, differences and products pass through here to regain the canonical form: no leading zero
  // limbs, and no negative zero. Sign and CompareMagnitude give wrong answers without it.
  static Integer Make(bool negative, Limbs magnitude) {
    while (!magnitude.empty() && magnitude.back() == 0) magnitude.pop_back();
    Integer r;
    r.magnitude_ = std::move(magnitude);
    r.negative_ = negative && !r.magnitude_.empty();
    return r;
  }
  static int CompareMagnitude(const Limbs& a, const Limbs& b) {
    // More limbs means a larger magnitude only because the top limb is never zero.
    if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
    for (std::size_t k = a.size(); k-- > 0;) {
      if (a[k] != b[k]) return a[k] < b[k] ? -1 : 1;
    }
    return 0;
  }
  static Limbs Add(const Limbs& a, const Limbs& b) {
    // The extra limb takes the last carry; Make drops it again when it is zero.
    Limbs sum(std::max(a.size(), b.size()) + 1, 0);
    std::uint64_t carry = 0;
    for (std::size_t k = 0; k + 1 < sum.size(); ++k) {
      const std::uint64_t t = carry + (k < a.size() ? a[k] : 0) + (k < b.size() ? b[k] : 0);
      sum[k] = static_cast<std::uint32_t>(t);
      carry = t >> 32;
    }
    sum.back() = static_cast<std::uint32_t>(carry);
    return sum;
  }
  // a - b for a >= b.
  static Limbs Subtract(const Limbs& a, const Limbs& b) {
    Limbs difference(a.size(), 0);
    std::int64_t borrow = 0;
    for (std::size_t k = 0; k < a.size(); ++k) {
      std::int64_t t = static_cast<std::int64_t>(a[k]) - (k < b.size() ? b[k] : 0) - borrow;
      borrow = t < 0 ? 1 : 0;
      // A negative limb borrows 2^32 from the next one: 0 - 1 becomes 0xFFFFFFFF with a borrow of
      // 1. As a >= b, no borrow is left after the top limb.
      if (t < 0) t += std::int64_t{1} << 32;
      difference[k] = static_cast<std::uint32_t>(t);
    }
    return difference;
  }

  bool negative_ = false;
  Limbs magnitude_;
};

// numerator / denominator, denominator > 0; never reduced, as a fixed number of steps keeps the
// sizes bounded.
struct Fraction {
  Integer num;
  // The default of 1 makes Fraction{360} a whole number and a default Fraction a valid zero.
  Integer den = 1;
};

Fraction operator+(const Fraction& a, const Fraction& b) {
  return {a.num * b.den + b.num * a.den, a.den * b.den};
}
Fraction operator-(const Fraction& a, const Fraction& b) {
  return {a.num * b.den - b.num * a.den, a.den * b.den};
}
Fraction operator*(const Fraction& a, const Fraction& b) { return {a.num * b.num, a.den * b.den}; }
// Cross-multiplying keeps the order only because both denominators are positive. Unreduced values
// compare correctly too: 1/2 against 2/4 gives 4 against 4.
int Compare(const Fraction& a, const Fraction& b) { return Compare(a.num * b.den, b.num * a.den); }
// Min and Max return a reference to one of their arguments, so a result built from temporaries
// must be copied within the same full expression, as ExactHslByte does.
const Fraction& Min(const Fraction& a, const Fraction& b) { return Compare(a, b) <= 0 ? a : b; }
const Fraction& Max(const Fraction& a, const Fraction& b) { return Compare(a, b) >= 0 ? a : b; }

struct Hsl {
  Fraction h, s, l;  // degrees, 0..1, 0..1
};

// SrgbToHsl on bytes: the same cases in the same order, each a ratio of the bytes.
Hsl ToHsl(const Rgb& c) {
  const int r = c.red, g = c.green, b = c.blue;
  const int max = std::max({r, g, b}), min = std::min({r, g, b}), d = max - min;
  Hsl hsl;
  hsl.l = {max + min, 510};
  // A grey keeps hue 0 and saturation 0, and a zero numerator in s is how the callers recognise
  // it. Returning here also avoids a zero denominator in s and h.
  if (d == 0) return hsl;
  // With d > 0 both candidates are positive for bytes, which keeps the denominator rule: max + min
  // is at least d, and 510 - max - min is above 0 since min < 255.
  hsl.s = {d, std::min(max + min, 510 - max - min)};
  int sixths = 0;
  if (max == r) {
    // The hue in sixths of a turn, times d. A green below blue would make it negative, so a whole
    // turn of 6d is added: (255, 0, 128) gives -128 + 1530 = 1402, which is about 329.9 degrees.
    sixths = g - b + (g < b ? 6 * d : 0);
  } else if (max == g) {
    sixths = b - r + 2 * d;
  } else {
    sixths = r - g + 4 * d;
  }
  hsl.h = {60 * sixths, d};
  return hsl;
}

void FixHues(Fraction& h1, Fraction& h2, bool achromatic1, bool achromatic2, HueMethod method) {
  if (achromatic1 && !achromatic2) h1 = h2;
  if (achromatic2 && !achromatic1) h2 = h1;
  // Taken after an achromatic stop has received the other's hue, so d is 0 for such a pair.
  const Fraction d = h2 - h1;
  const Fraction turn{360}, half{180}, zero{0}, minusHalf{-180};
  switch (method) {
    case HueMethod::Shorter:
      if (Compare(d, half) > 0) {
        h1 = h1 + turn;
      } else if (Compare(d, minusHalf) < 0) {
        h2 = h2 + turn;
      }
      return;
    case HueMethod::Longer:
      // Hues exactly half a turn apart match neither branch and stay as they are. Equal hues take
      // the second one and go round a full turn.
      if (Compare(d, zero) > 0 && Compare(d, half) < 0) {
        h1 = h1 + turn;
      } else if (Compare(d, minusHalf) > 0 && Compare(d, zero) <= 0) {
        h2 = h2 + turn;
      }
      return;
    case HueMethod::Increasing:
      if (Compare(d, zero) < 0) h2 = h2 + turn;
      return;
    case HueMethod::Decreasing:
      if (Compare(d, zero) > 0) h1 = h1 + turn;
      return;
  }
}

}  // namespace

int HslHueToRaise(const Rgb& from, const Rgb& to, HueMethod hue) {
  Hsl a = ToHsl(from), b = ToHsl(to);
  // Copies, since FixHues changes a.h and b.h in place and the comparisons below need the hues as
  // they were.
  const Fraction h1 = a.h, h2 = b.h;
  FixHues(a.h, b.h, a.s.num.Sign() == 0, b.s.num.Sign() == 0, hue);
  const bool achromatic1 = a.s.num.Sign() == 0, achromatic2 = b.s.num.Sign() == 0;
  // Compared with the hues after the achromatic one took the other's, before any turn.
  const Fraction& before1 = achromatic1 && !achromatic2 ? h2 : h1;
  const Fraction& before2 = achromatic2 && !achromatic1 ? h1 : h2;
  // FixHues raises at most one of the two hues, so the order of these two checks does not matter.
  if (Compare(a.h, before1) != 0) return 1;
  if (Compare(b.h, before2) != 0) return 2;
  return 0;
}

int ExactHslByte(const Rgb& from, const Rgb& to, std::size_t i, std::size_t length, HueMethod hue,
                 int channel, int below) {
  Hsl a = ToHsl(from), b = ToHsl(to);
  FixHues(a.h, b.h, a.s.num.Sign() == 0, b.s.num.Sign() == 0, hue);
  const auto ii = static_cast<std::int64_t>(i), ll = static_cast<std::int64_t>(length);
  // The weights are (length - i) / length and i / length, so length must be above 0 for the
  // fractions to be valid.
  const Fraction u{ll - ii, ll}, t{ii, ll};
  Fraction h = u * a.h + t * b.h;
  const Fraction s = u * a.s + t * b.s, l = u * a.l + t * b.l;
  // HslToSrgb: f(n) = l - s min(l, 1 - l) max(-1, min(k - 3, 9 - k, 1)), k = (n + h / 30) mod 12.
  const Fraction turn{360}, twelve{12}, one{1};
  while (Compare(h, turn) >= 0) h = h - turn;
  while (Compare(h, Fraction{0}) < 0) h = h + turn;
  // The offset n picks the channel. For pure red (h = 0, s = 1, l = 1/2), red has k = 0, a clamp
  // of -1 and f = 1; green has k = 8, a clamp of 1 and f = 0.
  const int n = channel == 0 ? 0 : (channel == 1 ? 8 : 4);
  Fraction k = Fraction{n} + h * Fraction{1, 30};
  // One subtraction is enough: h is below 360 by now, so h / 30 is below 12 and k below 20.
  if (Compare(k, twelve) >= 0) k = k - twelve;
  const Fraction clamp = Max(Fraction{-1}, Min(Min(k - Fraction{3}, Fraction{9} - k), one));
  Fraction f = l - s * Min(l, one - l) * clamp;
  f = Max(Fraction{0}, Min(f, one));
  // 255 f against below + 1/2.
  const int side = Compare(Fraction{255} * f, Fraction{2 * below + 1, 2});
  if (side < 0) return below;
  if (side > 0) return below + 1;
  // An exact tie goes to the even neighbour: 127.5 gives 128, and so does 128.5.
  return below % 2 == 0 ? below : below + 1;
}

}  // namespace huesway
