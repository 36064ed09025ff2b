#pragma once
// Whether a -wal file beside the store was written by this store. SQLite replays any -wal it
// finds beside a database, so a log left by another file of the same name (a store restored
// from a copy after a crash, a folder put together from two machines) would be written into
// this one: at best other values, at worst a damaged file.
//
// Every store carries a random id in its header (application_id), and every commit rewrites
// the header page (it bumps user_version), so each -wal of ours holds a copy of that page
// with our id. A -wal whose frames never show our id is not ours.

#include <cstdint>
#include <filesystem>
#include <optional>

namespace qv::prefs::detail {

// The id in a database file's header; nullopt when the header cannot be read.
std::optional<std::uint32_t> storeIdOf(const std::filesystem::path& file);

// True when `wal` has frames of the current log but none of them is a header page carrying
// `storeId`. Stores made before ids existed (id 0) trust every -wal, as SQLite does.
bool walBelongsElsewhere(const std::filesystem::path& wal, std::uint32_t storeId);

}  // namespace qv::prefs::detail
