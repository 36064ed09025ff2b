#pragma once
// The kinds of layout piece a plan may use, and what each needs.

#include <string_view>

namespace qv::levelgen {

struct PieceKind {
  std::string_view name;
  bool needsTo;       // a far end (streets, rows)
  bool needsPattern;  // a pattern string (city grids, car rows)
  // The letters its pattern may hold (empty: no pattern). A city grid's rows are separated
  // by '/': B buildings, T tower, A alley, L lot, M market yard, C container yard, D deck,
  // P park, W water, K warehouses. A car row: c a car, . an empty bay.
  std::string_view patternLetters = {};
};

// Null for a name that is not a kind.
const PieceKind* findPieceKind(std::string_view name);
// "a, b, c" for error messages.
std::string_view pieceKindNames();

}  // namespace qv::levelgen
