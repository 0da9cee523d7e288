// The OpenAL Soft backend, created through AudioDevice::Create. The library's headers
// stay inside openal_audio_device.cpp. Main thread only.
#pragma once

#include <memory>
#include <string>

#include "engine/audio/audio_device.h"

namespace sky {

// Opens `deviceName` (empty = the default device); nullptr when no device or context
// could be made.
std::unique_ptr<AudioDevice> CreateOpenALAudioDevice(const std::string& deviceName);

}  // namespace sky
