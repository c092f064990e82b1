#pragma once
// The audio device as the mixer tests hear it: SDL's disk driver, whose output file holds what was played.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/SdlMixerBackend.h"

namespace audiotest {

using engine::Audio;
using engine::AudioClip;
using engine::SdlMixerBackend;

// A steady tone, loud enough to find in the mix and long enough to still play while the test looks.
inline AudioClip Tone(std::string name, float seconds, float hz = 440, float gain = 0.5f) {
    std::vector<float> s(static_cast<std::size_t>(seconds * AudioClip::kSampleRate));
    for (std::size_t i = 0; i < s.size(); ++i)
        s[i] = gain *
               static_cast<float>(std::sin(2 * std::acos(-1.0) * hz * static_cast<double>(i) / AudioClip::kSampleRate));
    return AudioClip(std::move(name), std::move(s));
}

// SDL's disk driver mixes like a real device, in real time, and writes the device's raw output to a file.
class MixerTest : public ::testing::Test {
protected:
    void SetUp() override {
        Audio::ResetForTests();
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        output_ = std::filesystem::temp_directory_path() /
                  ("bowbounce-mix-" + std::to_string(getpid()) + "-" + test->name() + ".raw");
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", output_.c_str(), 1);
        std::string error;
        backend_ = SdlMixerBackend::Open(error);
        if (!backend_) GTEST_SKIP() << "SDL audio cannot open on the disk driver: " << error;
        ASSERT_EQ(backend_->driverName(), "disk");
    }
    void TearDown() override {
        backend_.reset();
        Audio::ResetForTests();
        std::filesystem::remove(output_);
        unsetenv("SDL_AUDIODRIVER");
        unsetenv("SDL_DISKAUDIOFILE");
    }

    // Lets the device mix for `seconds` of wall time, updating the backend as a frame loop would.
    void Pump(double seconds) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < end) {
            Audio::Backend().Update(0.01f);
            if (backend_) backend_->Update(0.01f);
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }

    // Closes the device (which flushes the file) and returns what it played, as samples in [-1, 1].
    std::vector<float> CloseAndReadOutput() {
        backend_.reset();
        Audio::SetBackend(nullptr);
        std::ifstream in(output_, std::ios::binary);
        std::vector<float> out;
        std::int16_t sample = 0;
        while (in.read(reinterpret_cast<char*>(&sample), sizeof sample)) out.push_back(sample / 32768.0f);
        return out;
    }

    static double Rms(const std::vector<float>& s, std::size_t from = 0, std::size_t to = SIZE_MAX) {
        to = std::min(to, s.size());
        double sum = 0;
        for (std::size_t i = from; i < to; ++i) sum += static_cast<double>(s[i]) * s[i];
        return to > from ? std::sqrt(sum / static_cast<double>(to - from)) : 0.0;
    }

    std::unique_ptr<SdlMixerBackend> backend_;
    std::filesystem::path output_;
};

}  // namespace audiotest
