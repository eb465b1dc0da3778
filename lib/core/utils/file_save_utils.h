#pragma once
// Saving exported bytes into the user's documents directory.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/async/task.h"

namespace hub {

// Every character but letters and digits (of any script), "_", "." and "-"
// becomes "_"; so does every byte that is not valid UTF-8.
std::string safeFileName(const std::string& name);

// `name` cut to at most `maxBytes` bytes, its extension kept ("a…a.pdf"),
// never inside a character (the name is valid UTF-8 after safeFileName).
std::string fitFileName(const std::string& name, std::size_t maxBytes);

// Writes the bytes to documents dir + "/" + the safe name and returns the
// path. An existing file is never replaced: the name gets a numeric suffix
// before its extension ("report_2025-01-05_1.csv"), so two exports of one day
// both survive. A name too long for the file system is shortened, keeping
// its extension. Raises the file system's error.
engine::Task<std::string> saveBytesToFile(std::vector<std::uint8_t> bytes, std::string fileName);
// The same into `directory` (a folder the user chose) instead.
engine::Task<std::string> saveBytesToFile(std::vector<std::uint8_t> bytes, std::string fileName, std::string directory);

namespace detail {
// Creates a new file for `name` in `dir`, writes `bytes`, flushes it with
// `flush` (fsync) and closes it; returns its path. On any failure the file is
// closed and removed before the error is raised.
std::string writeNewFile(const std::string& dir, const std::string& name, const std::vector<std::uint8_t>& bytes,
                         int (*flush)(int));
}  // namespace detail

}  // namespace hub
