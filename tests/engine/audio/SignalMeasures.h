#pragma once
// Measures of a sound's samples for the audio tests: loudness, spectrum and where its power sits.
#include <algorithm>
#include <cmath>
#include <complex>
#include <cstddef>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace audiotest {

inline constexpr double kRate = engine::AudioClip::kSampleRate;

inline float Peak(const std::vector<float>& s) {
    float peak = 0;
    for (float v : s) peak = std::max(peak, std::abs(v));
    return peak;
}

inline double Rms(const std::vector<float>& s, std::size_t from, std::size_t to) {
    to = std::min(to, s.size());
    double sum = 0;
    for (std::size_t i = from; i < to; ++i) sum += static_cast<double>(s[i]) * s[i];
    return to > from ? std::sqrt(sum / static_cast<double>(to - from)) : 0.0;
}

inline double RmsBetween(const std::vector<float>& s, double fromSeconds, double toSeconds) {
    return Rms(s, static_cast<std::size_t>(fromSeconds * kRate), static_cast<std::size_t>(toSeconds * kRate));
}

// The magnitude spectrum of `size` (a power of two) samples from `from`, Hann-windowed.
inline std::vector<double> Spectrum(const std::vector<float>& s, std::size_t from, std::size_t size) {
    std::vector<std::complex<double>> x(size);
    for (std::size_t i = 0; i < size; ++i) {
        const double w = 0.5 - 0.5 * std::cos(2 * std::acos(-1.0) * static_cast<double>(i) / static_cast<double>(size));
        x[i] = from + i < s.size() ? s[from + i] * w : 0.0;
    }
    for (std::size_t i = 1, j = 0; i < size; ++i) {
        std::size_t bit = size >> 1;
        for (; j & bit; bit >>= 1) j ^= bit;
        j ^= bit;
        if (i < j) std::swap(x[i], x[j]);
    }
    for (std::size_t len = 2; len <= size; len <<= 1) {
        const std::complex<double> step = std::polar(1.0, -2 * std::acos(-1.0) / static_cast<double>(len));
        for (std::size_t i = 0; i < size; i += len) {
            std::complex<double> w = 1;
            for (std::size_t k = 0; k < len / 2; ++k, w *= step) {
                const auto a = x[i + k], b = x[i + k + len / 2] * w;
                x[i + k] = a + b;
                x[i + k + len / 2] = a - b;
            }
        }
    }
    std::vector<double> magnitude(size / 2);
    for (std::size_t k = 0; k < size / 2; ++k) magnitude[k] = std::abs(x[k]);
    return magnitude;
}

// Where the power of the window sits, in Hz: a bright sound has a high centroid, a dull one a low one.
inline double Centroid(const std::vector<float>& s, double fromSeconds, std::size_t size = 4096) {
    const auto m = Spectrum(s, static_cast<std::size_t>(fromSeconds * kRate), size);
    double weighted = 0, total = 0;
    for (std::size_t k = 1; k < m.size(); ++k) {
        const double power = m[k] * m[k];
        weighted += power * static_cast<double>(k) * kRate / static_cast<double>(size);
        total += power;
    }
    return total > 0 ? weighted / total : 0.0;
}

// The centroid of the whole clip, over consecutive windows weighted by their power.
inline double Centroid(const std::vector<float>& s) {
    constexpr std::size_t kSize = 2048;
    double weighted = 0, total = 0;
    for (std::size_t from = 0; from + kSize <= s.size(); from += kSize) {
        const auto m = Spectrum(s, from, kSize);
        for (std::size_t k = 1; k < m.size(); ++k) {
            weighted += m[k] * m[k] * static_cast<double>(k) * kRate / static_cast<double>(kSize);
            total += m[k] * m[k];
        }
    }
    return weighted / total;
}

// The magnitude at `hz` of a window, by correlation (exact for any frequency, unlike an FFT bin).
inline double MagnitudeAt(const std::vector<float>& s, double hz, std::size_t from, std::size_t size) {
    std::complex<double> sum = 0;
    for (std::size_t i = 0; i < size; ++i) {
        const double w = 0.5 - 0.5 * std::cos(2 * std::acos(-1.0) * static_cast<double>(i) / static_cast<double>(size));
        sum += std::polar(s[from + i] * w, -2 * std::acos(-1.0) * hz * static_cast<double>(i) / kRate);
    }
    return std::abs(sum);
}

inline double Mean(const std::vector<float>& s) {
    double sum = 0;
    for (float v : s) sum += v;
    return sum / static_cast<double>(s.size());
}

inline float Db(float amplitude) { return 20.0f * std::log10(amplitude); }

}  // namespace audiotest
