// Throws arbitrary and damaged text at the parser. Under the sanitizers this is where a read
// past the end of the view would show up; without them it checks that whatever the parser does
// accept is a real moment that survives being written and read again.

#include "platform/clock/date_format.h"
#include "platform/clock/date_parse.h"

#include <gtest/gtest.h>

#include <array>
#include <random>
#include <span>
#include <string>

namespace qv::clock {
namespace {

constexpr std::string_view kAlphabet =
    "0123456789/.-: TtAaPpMm\t\n\xC2\xA0\xE2\x80\xAF\xE5\x8D\x88";

void expectConsistent(const std::string& text, const Culture& culture) {
  const auto parsed = parseLenient(text, culture);
  if (!parsed) {
    EXPECT_EQ(parseOrMin(text, culture), DateTime::min());
    return;
  }
  EXPECT_EQ(parseLenient(formatGeneral(*parsed, culture), culture), parsed)
      << culture.name << ": \"" << text << "\"";
}

// Date text built along the shape "n/n/n n:n:n tt": every slot usually gets a piece of its own
// kind and sometimes a piece of another kind or a stray byte, so that a fair share of the
// strings get deep into the parser instead of failing at the first character.
using Pieces = std::span<const std::string_view>;
constexpr std::string_view kNumbers[] = {"1", "7", "12", "23", "29", "31", "00", "123", "2026"};
constexpr std::string_view kYears[] = {"2024", "2026", "0001", "9999", "26", "12"};
constexpr std::string_view kDateSeparators[] = {"/", ".", "-"};
constexpr std::string_view kColon[] = {":"};
constexpr std::string_view kGaps[] = {" ", "   ", "\t", "T", "\xE2\x80\xAF"};
constexpr std::string_view kDesignators[] = {"AM", "pm",   "\xE5\x8D\x88\xE5\xBE\x8C",
                                             "P",  "\xC2", ""};
constexpr std::array<Pieces, 13> kShape{
    kNumbers, kDateSeparators, kNumbers, kDateSeparators, kYears, kGaps,       kNumbers,
    kColon,   kNumbers,        kColon,   kNumbers,        kGaps,  kDesignators};

class PieceSource {
 public:
  explicit PieceSource(std::uint32_t seed) : random_(seed) {}

  std::uint32_t pick(std::size_t count) { return random_() % static_cast<std::uint32_t>(count); }

  std::string next() {
    std::string text;
    // Whole shapes half of the time; cut ones stop anywhere.
    const std::size_t slots = pick(2) == 0 ? kShape.size() : pick(kShape.size() + 1);
    for (std::size_t slot = 0; slot < slots; ++slot) text += piece(kShape[slot]);
    return text;
  }

 private:
  std::string piece(Pieces kind) {
    if (pick(20) == 0) return std::string(1, static_cast<char>(pick(256)));
    if (pick(20) == 0) kind = kShape[pick(kShape.size())];
    return std::string{kind[pick(kind.size())]};
  }

  std::mt19937 random_;
};

TEST(DateParseRobustness, RandomTextNeverBreaksTheParser) {
  PieceSource source{20261223};
  for (int i = 0; i < 20000; ++i) {
    const Culture& culture = knownCultures()[source.pick(knownCultures().size())];
    expectConsistent(source.next(), culture);
  }
}

TEST(DateParseRobustness, DamagedGeneralTextNeverBreaksTheParser) {
  std::mt19937 random{7};
  for (int i = 0; i < 20000; ++i) {
    const Culture& culture = knownCultures()[random() % knownCultures().size()];
    const DateTime at = DateTime::min().addSeconds(
        static_cast<std::int64_t>(random() % 3652059) * 86400 + random() % 86400);
    std::string text = formatGeneral(at, culture);
    const std::size_t where = random() % (text.size() + 1);
    switch (random() % 4) {
      case 0:
        text.insert(where, 1, kAlphabet[random() % kAlphabet.size()]);
        break;
      case 1:
        text = text.substr(0, where);
        break;
      case 2:
        text.erase(where, 1);
        break;
      default:
        if (where < text.size()) text[where] = static_cast<char>(random() % 256);
        break;
    }
    expectConsistent(text, culture);
  }
}

}  // namespace
}  // namespace qv::clock
