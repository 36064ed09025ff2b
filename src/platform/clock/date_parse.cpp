/*
 * Reads a date with an optional time by moving one cursor over the text from left to right. The
 * culture's short date pattern decides the field order, the date is read into a set of fields, and
 * the time reader then fills in the rest of the same set. Each step gives up at the first mismatch
 * without going back. The readers check mostly shape, and the final DateTime::make decides whether
 * the fields name a real moment.
 */
#include "platform/clock/date_parse.h"

#include <algorithm>
#include <array>

namespace qv::clock {
namespace {

constexpr std::string_view kPatternLetters = "dMyhHmst";
constexpr std::array<std::string_view, 2> kWideSpaces{"\xC2\xA0", "\xE2\x80\xAF"};

char lowerAscii(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

struct Number {
  int value = 0;
  std::size_t digits = 0;
};

// A cursor over the text; every read checks the end first.
class Scanner {
 public:
  explicit Scanner(std::string_view text) : text_(text) {}

  [[nodiscard]] bool atEnd() const { return pos_ >= text_.size(); }

  std::size_t skipSpaces() {
    const std::size_t start = pos_;
    while (!atEnd()) {
      const char c = text_[pos_];
      // The range covers tab, line feed, vertical tab, form feed and carriage return.
      if (c == ' ' || (c >= '\t' && c <= '\r')) {
        ++pos_;
      } else if (!acceptWideSpace()) {
        break;
      }
    }
    return pos_ - start;
  }

  bool accept(char c) {
    if (atEnd() || text_[pos_] != c) return false;
    ++pos_;
    return true;
  }

  // Takes one of `choices` and returns it, or '\0' when the next character is none of them.
  char acceptOneOf(std::string_view choices) {
    if (atEnd() || choices.find(text_[pos_]) == std::string_view::npos) return '\0';
    return text_[pos_++];
  }

  bool acceptIgnoringCase(std::string_view word) {
    // An empty designator must not match, or every time would count as having one. The subtraction
    // cannot wrap, since pos_ never passes the end of the text.
    if (word.empty() || text_.size() - pos_ < word.size()) return false;
    for (std::size_t i = 0; i < word.size(); ++i) {
      if (lowerAscii(text_[pos_ + i]) != lowerAscii(word[i])) return false;
    }
    pos_ += word.size();
    return true;
  }

  // A whole run of digits, refused when it is longer than `maxDigits`.
  std::optional<Number> number(std::size_t maxDigits) {
    Number n;
    while (!atEnd() && text_[pos_] >= '0' && text_[pos_] <= '9') {
      // Stopping at the limit keeps the value small, so it cannot overflow. A refused run leaves
      // the cursor partway through, so a caller cannot retry from the same place.
      if (++n.digits > maxDigits) return std::nullopt;
      n.value = n.value * 10 + (text_[pos_] - '0');
      ++pos_;
    }
    if (n.digits == 0) return std::nullopt;
    return n;
  }

 private:
  bool acceptWideSpace() {
    for (std::string_view space : kWideSpaces) {
      if (text_.substr(pos_).starts_with(space)) {
        pos_ += space.size();
        return true;
      }
    }
    return false;
  }

  std::string_view text_;
  std::size_t pos_ = 0;
};

struct CultureDateShape {
  std::array<char, 3> order{'M', 'd', 'y'};
  char separator = '/';
};

// Field order from where d, M and y first appear; patterns missing one keep month-day-year.
CultureDateShape shapeOf(std::string_view datePattern) {
  CultureDateShape shape;
  std::array<std::size_t, 3> at{};
  for (std::size_t i = 0; i < 3; ++i) at[i] = datePattern.find(shape.order[i]);
  if (std::find(at.begin(), at.end(), std::string_view::npos) != at.end()) at = {0, 1, 2};
  // Sorts the letters by position. For "dd.MM.yyyy" the positions of M, d and y are 3, 0 and 6, so
  // M and d swap and the order becomes d, M, y.
  for (std::size_t i = 0; i < 3; ++i) {
    for (std::size_t j = i + 1; j < 3; ++j) {
      if (at[j] < at[i]) {
        std::swap(at[i], at[j]);
        std::swap(shape.order[i], shape.order[j]);
      }
    }
  }
  for (char c : datePattern) {
    if (kPatternLetters.find(c) == std::string_view::npos && c != ' ') {
      shape.separator = c;
      break;
    }
  }
  return shape;
}

struct DatePart {
  DateTime::Fields fields;
  bool isoStyle = false;  // year first with '-', where 'T' may join the time
};

std::optional<DatePart> readDate(Scanner& in, const Culture& culture) {
  CultureDateShape shape = shapeOf(culture.shortDatePattern);
  const std::array<char, 4> separators{'/', '.', '-', shape.separator};
  const auto first = in.number(4);
  if (!first) return std::nullopt;
  // Four leading digits can only be a year, so they override the culture's order. A culture that
  // puts the year first accepts nothing shorter, so "26/12/23" is refused in ja-JP.
  if (first->digits == 4) {
    shape.order = {'y', 'M', 'd'};
  } else if (shape.order[0] == 'y') {
    return std::nullopt;
  }
  const char separator = in.acceptOneOf({separators.data(), separators.size()});
  if (separator == '\0') return std::nullopt;
  const auto second = in.number(2);
  if (!second || !in.accept(separator)) return std::nullopt;
  const auto third = in.number(shape.order[2] == 'y' ? 4 : 2);
  if (!third) return std::nullopt;

  DatePart date;
  const std::array<Number, 3> numbers{*first, *second, *third};
  for (std::size_t i = 0; i < 3; ++i) {
    switch (shape.order[i]) {
      case 'y':
        // number() only caps the length, so this check turns away short years such as the one in
        // "12/23/26".
        if (numbers[i].digits != 4) return std::nullopt;
        date.fields.year = numbers[i].value;
        break;
      case 'M':
        date.fields.month = numbers[i].value;
        break;
      default:
        date.fields.day = numbers[i].value;
        break;
    }
  }
  date.isoStyle = shape.order[0] == 'y' && separator == '-';
  return date;
}

// Reads "H:mm[:ss][ AM|PM]" into the hour, minute and second of `fields`.
bool readTime(Scanner& in, const Culture& culture, DateTime::Fields& fields) {
  const auto hour = in.number(2);
  if (!hour || !in.accept(':')) return false;
  const auto minute = in.number(2);
  if (!minute) return false;
  int second = 0;
  if (in.accept(':')) {
    const auto s = in.number(2);
    if (!s) return false;
    second = s->value;
  }
  in.skipSpaces();
  const bool am = in.acceptIgnoringCase(culture.amDesignator) || in.acceptIgnoringCase("AM");
  const bool pm =
      !am && (in.acceptIgnoringCase(culture.pmDesignator) || in.acceptIgnoringCase("PM"));
  int h = hour->value;
  if (am || pm) {
    if (h < 1 || h > 12) return false;
    // 12 AM becomes 0, 12 PM stays 12 and 7 PM becomes 19.
    h = h % 12 + (pm ? 12 : 0);
  }
  // Without a designator the ranges are not checked here: 25:70 passes and is refused later by
  // DateTime::make.
  fields.hour = h;
  fields.minute = minute->value;
  fields.second = second;
  return true;
}

}  // namespace

std::optional<DateTime> parseLenient(std::string_view text, const Culture& culture) noexcept {
  Scanner in{text};
  in.skipSpaces();
  auto date = readDate(in, culture);
  if (!date) return std::nullopt;
  const bool spaced = in.skipSpaces() > 0;
  if (!in.atEnd()) {
    // The letter counts only directly after a year-first date written with '-': "2026-12-23T19:05"
    // reads, "2026/12/23T19:05" does not.
    const bool joined = !spaced && date->isoStyle && (in.accept('T') || in.accept('t'));
    if (!spaced && !joined) return std::nullopt;
    if (!readTime(in, culture, date->fields)) return std::nullopt;
    in.skipSpaces();
    if (!in.atEnd()) return std::nullopt;
  }
  // A date alone keeps the zero time that Fields starts with. Numbers that form no real date, such
  // as 2026-02-30, are refused here.
  return DateTime::make(date->fields);
}

DateTime parseOrMin(std::string_view text, const Culture& culture) noexcept {
  // The text "0001-01-01" gives this same value, so a caller that must tell it from unreadable
  // text needs parseLenient.
  return parseLenient(text, culture).value_or(DateTime::min());
}

}  // namespace qv::clock
