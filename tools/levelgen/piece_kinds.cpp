/*
 * Holds the table of piece kinds and looks kinds up in it by exact name. The plan reader checks
 * pieces against an entry's flags and letters.
 */
#include "levelgen/piece_kinds.h"

#include <array>

namespace qv::levelgen {
namespace {

// A kind listed here also needs a branch in PieceBuilder::build, or its pieces pass the reader and
// build nothing.
constexpr std::array kKinds{
    PieceKind{"cityGrid", false, true, "BTALMCDPWKSQ/"},
    PieceKind{"building", false, false},
    PieceKind{"wall", false, false},
    PieceKind{"cone", false, false},
    PieceKind{"coneRow", true, false},
    PieceKind{"barrier", false, false},
    PieceKind{"parkedCar", false, false},
    PieceKind{"carRow", false, true, "c."},
    PieceKind{"tree", false, false},
    PieceKind{"lamp", false, false},
    PieceKind{"bench", false, false},
    PieceKind{"crates", false, false},
    PieceKind{"container", false, false},
    PieceKind{"stall", false, false},
    PieceKind{"island", false, false},
    PieceKind{"crane", false, false},
    PieceKind{"gantryCrane", false, false},
    PieceKind{"paint", false, false},
    PieceKind{"traffic", true, false},
    PieceKind{"bollard", false, false},
    PieceKind{"planter", false, false},
};

}  // namespace

// The result points into the static table, so it stays valid for the whole run.
const PieceKind* findPieceKind(std::string_view name) {
  for (const PieceKind& k : kKinds) {
    if (k.name == name) return &k;
  }
  return nullptr;
}

// Written out by hand: a change to kKinds must be repeated here.
std::string_view pieceKindNames() {
  return "cityGrid, building, wall, cone, coneRow, barrier, parkedCar, carRow, tree, lamp, "
         "bench, crates, container, stall, island, crane, gantryCrane, paint, traffic, bollard, "
         "planter";
}

}  // namespace qv::levelgen
