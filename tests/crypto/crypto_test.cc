/*
 * Checks the shape of generated UUIDs and SHA-256 digests of text, raw bytes and files. File
 * digests are taken both directly and through a worker, where runUntilComplete hands the result or
 * the exception back to the test.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>

#include "engine/async/main_loop.h"
#include "engine/async/worker.h"
#include "platform/crypto/sha256.h"
#include "platform/crypto/uuid.h"

namespace platform {
namespace {

// Creates the directory but not the file, so "absent.bin" stays missing as long as no test writes
// that name.
std::filesystem::path scratch(const char* name) {
  const char* tmp = std::getenv("QH_TEST_TMP");
  std::filesystem::path dir = tmp ? tmp : std::filesystem::temp_directory_path() / "crypto_tests";
  std::filesystem::create_directories(dir);
  return dir / name;
}

TEST(Uuid, VersionFourTextAndUnique) {
  const std::regex shape("^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$");
  std::set<std::string> seen;
  for (int i = 0; i < 100; ++i) {
    auto id = uuidV4();
    EXPECT_TRUE(std::regex_match(id, shape)) << id;
    seen.insert(id);
  }
  EXPECT_EQ(seen.size(), 100u);
}

TEST(Sha256, KnownDigests) {
  EXPECT_EQ(sha256Hex(""), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
  EXPECT_EQ(sha256Hex("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
  // The explicit length 3 keeps the embedded zero byte; a string built from the bare literal would
  // end after "a".
  EXPECT_EQ(sha256Hex(std::string("a\0b", 3)), sha256Hex(reinterpret_cast<const std::uint8_t*>("a\0b"), 3));
}

TEST(Sha256, FileStreamedAcrossChunksMatchesTheBytes) {
  // Larger than one read chunk and not a multiple of it.
  std::string bytes(200'003, '\0');
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 31 + 7);
  const auto path = scratch("pack.bin");
  // The temporary stream closes at the end of this statement, so the bytes are on file before they
  // are hashed.
  std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));

  EXPECT_EQ(sha256File(path.string()), sha256Hex(bytes));
  engine::Worker worker("sha256");
  EXPECT_EQ(engine::runUntilComplete(sha256FileAsync(worker, path.string())), sha256Hex(bytes));
}

TEST(Sha256, MissingFileFailsOnTheWorkerToo) {
  const auto path = scratch("absent.bin").string();
  EXPECT_THROW(sha256File(path), FileReadError);
  engine::Worker worker("sha256");
  // The call itself must not throw; the failure surfaces when the task is run.
  auto task = sha256FileAsync(worker, path);
  EXPECT_THROW(engine::runUntilComplete(task), FileReadError);
}

}  // namespace
}  // namespace platform
