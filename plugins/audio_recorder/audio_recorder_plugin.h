#pragma once
// Audio recorder: WAV recordings through GStreamer (autoaudiosrc → wavenc →
// filesink) on the channel "quorvel_hub/audio_recorder":
//   hasPermission → true (the desktop asks no permission for capture)
//   start {path} → null, or the error "no_audio_source"
//   stop → the path written, or null when nothing was recording
//   isRecording → bool

#include "engine/embed/plugin_registrar.h"

#define AUDIO_RECORDER_PLUGIN_NAME "AudioRecorderPlugin"
#define AUDIO_RECORDER_CHANNEL "quorvel_hub/audio_recorder"

G_BEGIN_DECLS
void audio_recorder_plugin_register_with_registrar(QhPluginRegistrar* registrar);
G_END_DECLS
