/*
 * Records an automatically chosen audio input to a WAV file through a GStreamer pipeline, driven
 * by method calls from a messenger channel. A start call builds the pipeline, checks that a real
 * device was picked and sets it playing; a stop call sends end-of-stream, waits for the bus to
 * report the outcome and returns the path. The pipeline pointer doubles as the "recording" flag. A
 * wait object made along with each pipeline carries the outcome from the bus callback or a timer
 * to the stop call, and both are released together in teardown.
 */
#include "plugins/audio_recorder/audio_recorder_plugin.h"

#include <glib/gstdio.h>
#include <gst/gst.h>

#include <string>

#include "engine/async/clock.h"
#include "engine/async/promise.h"
#include "engine/base/lazy_library.h"
#include "engine/embed/channel_error.h"
#include "engine/embed/messenger.h"

namespace {

using nlohmann::json;

constexpr engine::Millis kSettleLimit{3000};

// GStreamer is opened on the first recording rather than linked: it and what
// it pulls in (libdw, libelf, libunwind …) would otherwise be mapped before
// every start, and most sessions never record.
// clang-format off
#define GSTREAMER_FUNCTIONS(X) \
  X(gst_init_check) \
  X(gst_bin_get_type) \
  X(gst_bin_iterate_elements) \
  X(gst_bin_add_many) \
  X(gst_iterator_next) \
  X(gst_iterator_free) \
  X(gst_element_get_factory) \
  X(gst_message_parse_error) \
  X(gst_pipeline_new) \
  X(gst_element_factory_make) \
  X(gst_object_unref) \
  X(gst_element_link_many) \
  X(gst_pipeline_get_bus) \
  X(gst_bus_add_watch) \
  X(gst_element_set_state) \
  X(gst_element_send_event) \
  X(gst_event_new_eos)
// clang-format on

struct GstFunctions {
  // The same list fills this struct and the table below, so a GStreamer function must be added to
  // the list before it can be called through gst().
  GSTREAMER_FUNCTIONS(QH_LAZY_FUNCTION)
};

QH_LAZY_TABLE(GstFunctions, gst, "libgstreamer-1.0.so.0", GSTREAMER_FUNCTIONS)

// Waits on the pipeline's bus for end-of-stream or an error, bounded by a
// time limit so a stuck source cannot hang the caller.
struct BusWait {
  engine::Promise<std::string> promise;  // "" on end-of-stream, else the error text
  // Source id of the bus watch, 0 while none is installed; teardown() removes the source by this
  // id.
  guint watch = 0;
  engine::Timer limit;
};

// Runs on the main loop for each bus message; `data` is the BusWait owned by the recorder, so the
// watch has to be removed before that object is freed.
gboolean on_bus_message(GstBus*, GstMessage* message, gpointer data) {
  auto* wait = static_cast<BusWait*>(data);
  switch (GST_MESSAGE_TYPE(message)) {
    case GST_MESSAGE_EOS: wait->promise.resolve(std::string()); break;
    case GST_MESSAGE_ERROR: {
      GError* error = nullptr;
      gst().gst_message_parse_error(message, &error, nullptr);
      // The text is copied into the string here, because the next line frees the GError that holds
      // it.
      wait->promise.resolve(std::string(error ? error->message : "recording failed"));
      g_clear_error(&error);
      break;
    }
    default: break;
  }
  // The watch stays installed even after an outcome, so the id in BusWait remains valid for
  // g_source_remove() in teardown().
  return G_SOURCE_CONTINUE;
}

// Whether autoaudiosrc picked a device; without one it silently falls back
// to a test tone ("fake-auto-audio-src"), which must not pass for a
// recording.
bool has_real_source(GstElement* autosrc) {
  // The type is checked through the loaded gst_bin_get_type, since GST_IS_BIN would call that
  // function directly and need the library linked. A source that is not a bin has no children to
  // inspect and counts as real.
  if (!G_TYPE_CHECK_INSTANCE_TYPE(autosrc, gst().gst_bin_get_type())) return true;
  GstIterator* it = gst().gst_bin_iterate_elements(GST_BIN_CAST(autosrc));
  GValue item = G_VALUE_INIT;
  bool real = false;
  while (gst().gst_iterator_next(it, &item) == GST_ITERATOR_OK) {
    auto* child = GST_ELEMENT_CAST(g_value_get_object(&item));
    GstElementFactory* factory = gst().gst_element_get_factory(child);
    const gchar* name = factory ? gst_plugin_feature_get_name(GST_PLUGIN_FEATURE_CAST(factory)) : "";
    bool fake = g_strcmp0(name, "fakesrc") == 0 || g_strcmp0(name, "audiotestsrc") == 0 ||
                g_str_has_prefix(GST_OBJECT_NAME(child), "fake-");
    // One child that is not fake is enough: a lone "pulsesrc" gives true, while a lone
    // "audiotestsrc", or no child at all, gives false.
    if (!fake) real = true;
    // Drops the reference the iterator put in the value; `child` is only borrowed from it and must
    // not be used past this point.
    g_value_reset(&item);
  }
  g_value_unset(&item);
  gst().gst_iterator_free(it);
  return real;
}

class AudioRecorder {
 public:
  ~AudioRecorder() { teardown(); }

  engine::Task<json> handle(engine::MethodCall call) {
    if (call.method == "hasPermission") co_return true;
    if (call.method == "isRecording") co_return pipeline_ != nullptr;
    if (call.method == "start") {
      if (!call.args.is_object() || !call.args.contains("path") || !call.args["path"].is_string()) {
        throw engine::ChannelError("invalid_argument", "start needs a path");
      }
      co_await start(call.args["path"].get<std::string>());
      co_return json(nullptr);
    }
    if (call.method == "stop") co_return co_await stop();
    throw engine::ChannelError("not_implemented", "Unknown method " + call.method);
  }

 private:
  engine::Task<void> start(std::string path) {
    if (pipeline_) throw engine::ChannelError("already_recording", "A recording is already running");
    // The first gst() call opens the library, so a machine without it fails here, with the same
    // error code as one without an input device.
    try {
      gst();
    } catch (const engine::LibraryUnavailable& missing) {
      throw engine::ChannelError("no_audio_source", std::string("Audio capture is unavailable: ") + missing.what());
    }
    GError* init_error = nullptr;
    if (!gst().gst_init_check(nullptr, nullptr, &init_error)) {
      std::string message = init_error ? init_error->message : "GStreamer failed to start";
      g_clear_error(&init_error);
      throw engine::ChannelError("no_audio_source", "Audio capture is unavailable: " + message);
    }
    GstElement* pipeline = gst().gst_pipeline_new("recorder");
    GstElement* src = gst().gst_element_factory_make("autoaudiosrc", "source");
    GstElement* convert = gst().gst_element_factory_make("audioconvert", "convert");
    GstElement* encode = gst().gst_element_factory_make("wavenc", "encode");
    GstElement* sink = gst().gst_element_factory_make("filesink", "sink");
    // The elements are not in the pipeline yet, so each one that was created has to be released
    // separately. After gst_bin_add_many() the pipeline owns them and releasing it is enough.
    if (!src || !convert || !encode || !sink) {
      for (GstElement* e : {src, convert, encode, sink}) {
        if (e) gst().gst_object_unref(e);
      }
      gst().gst_object_unref(pipeline);
      throw engine::ChannelError("no_audio_source",
                                 "Audio capture is unavailable: the GStreamer elements for recording are missing");
    }
    // The path goes in as a property, never through a pipeline description.
    g_object_set(sink, "location", path.c_str(), nullptr);
    gst().gst_bin_add_many(GST_BIN_CAST(pipeline), src, convert, encode, sink, nullptr);
    gst().gst_element_link_many(src, convert, encode, sink, nullptr);
    // Set before any state change, so that the failure paths below can leave the whole cleanup to
    // teardown().
    pipeline_ = pipeline;
    path_ = path;

    wait_ = std::make_unique<BusWait>();
    GstBus* bus = gst().gst_pipeline_get_bus(GST_PIPELINE_CAST(pipeline_));
    wait_->watch = gst().gst_bus_add_watch(bus, on_bus_message, wait_.get());
    // The watch holds its own reference to the bus, so this one can go at once.
    gst().gst_object_unref(bus);

    // autoaudiosrc picks its child element on the way to READY, so the device can be checked
    // before PLAYING lets any audio flow.
    GstStateChangeReturn ret = gst().gst_element_set_state(pipeline_, GST_STATE_READY);
    if (ret == GST_STATE_CHANGE_FAILURE || !has_real_source(src)) {
      // teardown() comes before the removal so that filesink has let go of the file by then.
      teardown();
      g_remove(path.c_str());
      throw engine::ChannelError("no_audio_source", "No audio input device was found");
    }
    ret = gst().gst_element_set_state(pipeline_, GST_STATE_PLAYING);
    if (ret == GST_STATE_CHANGE_FAILURE) {
      teardown();
      g_remove(path.c_str());
      throw engine::ChannelError("no_audio_source", "The audio input device could not be opened");
    }
    // With no co_await in the body, this is what makes the function a coroutine, so its throws
    // reach the caller through the task.
    co_return;
  }

  engine::Task<json> stop() {
    if (!pipeline_) co_return json(nullptr);
    BusWait* wait = wait_.get();
    // If the bus reports nothing within 3000 ms, the timer supplies an error text instead, which
    // ends in "recording_failed" below.
    wait->limit = engine::Clock::current().timer(
        kSettleLimit, [wait] { wait->promise.resolve(std::string("the recording did not finish in time")); });
    // End-of-stream rather than a plain stop lets wavenc complete the WAV header with the final
    // sizes before the file is closed.
    gst().gst_element_send_event(pipeline_, gst().gst_event_new_eos());
    std::string failure = co_await wait->promise.task();
    std::string path = path_;
    // Only after the await: teardown() frees the BusWait that holds the promise and the timer. The
    // outcome and the path are already in locals.
    teardown();
    if (!failure.empty()) throw engine::ChannelError("recording_failed", failure);
    co_return path;
  }

  // Safe to repeat, as each part is checked first. The watch goes before the BusWait it points to,
  // and the pipeline must reach NULL before its last reference is dropped.
  void teardown() {
    if (wait_ && wait_->watch) g_source_remove(wait_->watch);
    wait_.reset();
    if (pipeline_) {
      gst().gst_element_set_state(pipeline_, GST_STATE_NULL);
      gst().gst_object_unref(pipeline_);
      pipeline_ = nullptr;
    }
  }

  GstElement* pipeline_ = nullptr;
  std::string path_;
  std::unique_ptr<BusWait> wait_;
};

}  // namespace

void audio_recorder_plugin_register_with_registrar(QhPluginRegistrar*) {
  // The handler's copy of this pointer keeps the recorder, and with it a running pipeline, alive
  // between calls.
  auto recorder = std::make_shared<AudioRecorder>();
  engine::Messenger::instance().setHandler(
      AUDIO_RECORDER_CHANNEL, [recorder](engine::MethodCall call) { return recorder->handle(std::move(call)); });
}
