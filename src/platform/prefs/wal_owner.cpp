/*
 * Reads SQLite's on-disk formats directly, without opening the database, to compare the id in a
 * store's header with the ids in a log's copies of page 1. The log is scanned frame by frame until
 * a matching header page, a frame with other salts or the end of the data.
 */
#include "platform/prefs/wal_owner.h"

#include <array>
#include <fstream>
#include <vector>

namespace qv::prefs::detail {

namespace {

constexpr std::size_t kWalHeaderBytes = 32;
constexpr std::size_t kFrameHeaderBytes = 24;
constexpr std::size_t kStoreIdOffset = 68;  // application_id in the database header
constexpr std::uint32_t kWalMagicLittle = 0x377f0682;
constexpr std::uint32_t kWalMagicBig = 0x377f0683;

// SQLite stores these header fields big-endian; assembling them by shifts gives the same result on
// any host.
std::uint32_t bigEndian(const unsigned char* bytes) {
  return (std::uint32_t{bytes[0]} << 24) | (std::uint32_t{bytes[1]} << 16) |
         (std::uint32_t{bytes[2]} << 8) | std::uint32_t{bytes[3]};
}

}  // namespace

std::optional<std::uint32_t> storeIdOf(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::array<unsigned char, kStoreIdOffset + 4> header{};
  // A missing file, or one shorter than 72 bytes such as a newly created empty one, ends here.
  if (!in.read(reinterpret_cast<char*>(header.data()), header.size())) return std::nullopt;
  return bigEndian(header.data() + kStoreIdOffset);
}

bool walBelongsElsewhere(const std::filesystem::path& wal, std::uint32_t storeId) {
  if (storeId == 0) return false;
  std::ifstream in(wal, std::ios::binary);
  std::array<unsigned char, kWalHeaderBytes> header{};
  if (!in.read(reinterpret_cast<char*>(header.data()), header.size())) return false;
  const std::uint32_t magic = bigEndian(header.data());
  // SQLite ignores a log without its magic number or with a page size it cannot use.
  if (magic != kWalMagicLittle && magic != kWalMagicBig) return false;
  const std::uint32_t pageSize = bigEndian(header.data() + 8);
  // A power of two shares no bits with its predecessor: 4096 & 4095 is 0. The bounds also limit
  // the frame buffer allocated below.
  if (pageSize < 512 || pageSize > 65536 || (pageSize & (pageSize - 1)) != 0) return false;
  const std::uint32_t salt1 = bigEndian(header.data() + 16);
  const std::uint32_t salt2 = bigEndian(header.data() + 20);

  std::vector<unsigned char> frame(kFrameHeaderBytes + pageSize);
  bool currentFrames = false;
  while (
      in.read(reinterpret_cast<char*>(frame.data()), static_cast<std::streamsize>(frame.size()))) {
    // Frames of an earlier log carry other salts; SQLite stops at the first of them.
    if (bigEndian(frame.data() + 8) != salt1 || bigEndian(frame.data() + 12) != salt2) break;
    currentFrames = true;
    const std::uint32_t page = bigEndian(frame.data());
    // Page 1 begins with the database header, so the id lies 24 + 68 = 92 bytes into the frame.
    // One match settles ownership; another id does not end the search.
    if (page == 1 && bigEndian(frame.data() + kFrameHeaderBytes + kStoreIdOffset) == storeId) {
      return false;
    }
  }
  // With no complete current frame there is nothing to call foreign, so the answer is false.
  return currentFrames;
}

}  // namespace qv::prefs::detail
