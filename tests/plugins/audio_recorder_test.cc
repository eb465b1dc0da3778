#include <gtest/gtest.h>

#include <glib/gstdio.h>

#include "tests/plugins/plugin_fixture.h"

namespace plugin_tests {
namespace {

TEST(AudioRecorder, WithoutAnAudioSourceStartFailsClearlyAndNothingRecords) {
  PluginView view;
  EXPECT_EQ(call(AUDIO_RECORDER_CHANNEL, "hasPermission"), true);
  EXPECT_EQ(call(AUDIO_RECORDER_CHANNEL, "stop"), nullptr);  // nothing to stop
  // Each run of this program (there are three, run side by side) has its
  // own scratch folder, so one run's recording never meets another's check.
  const char* scratch = g_getenv("QH_TEST_TMP");
  const std::string dir = scratch ? scratch : g_get_tmp_dir();
  g_mkdir_with_parents(dir.c_str(), 0700);
  std::string path = dir + "/qh-recording-test.wav";
  g_remove(path.c_str());  // left by an earlier run in this build folder
  std::string code = errorCode(AUDIO_RECORDER_CHANNEL, "start", {{"path", path}});
  if (code.empty()) {
    // A machine with a microphone: the recording runs and stops with a file.
    EXPECT_EQ(call(AUDIO_RECORDER_CHANNEL, "isRecording"), true);
    EXPECT_EQ(call(AUDIO_RECORDER_CHANNEL, "stop"), path);
    g_remove(path.c_str());
    GTEST_SKIP() << "an audio source exists here";
  }
  EXPECT_EQ(code, "no_audio_source");
  EXPECT_EQ(call(AUDIO_RECORDER_CHANNEL, "isRecording"), false);
  EXPECT_FALSE(g_file_test(path.c_str(), G_FILE_TEST_EXISTS));
  EXPECT_EQ(errorCode(AUDIO_RECORDER_CHANNEL, "start", nlohmann::json::object()), "invalid_argument");
}

}  // namespace
}  // namespace plugin_tests
