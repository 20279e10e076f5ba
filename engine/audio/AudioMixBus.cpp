/*
 * Mixes the playing voices into one stereo block. Apply changes the voice list from the game's
 * commands; Render then reads each voice at its own speed, adds it to the output, drops the
 * finished ones and runs the limiter over the sum. Positions, smoothed gains and the limiter's
 * gain carry over between blocks, so block borders are not heard. The class takes no lock, so its
 * caller must keep Apply and Render apart.
 */
#include "engine/audio/AudioMixBus.h"

#include <algorithm>
#include <cmath>

namespace Engine {

AudioMixBus::AudioMixBus(int outputRate) : rate_(outputRate > 0 ? outputRate : 44100) {}

AudioMixBus::Voice* AudioMixBus::Find(std::uint32_t id) {
  for (Voice& v : voices_)
    if (v.id == id) return &v;
  return nullptr;
}

void AudioMixBus::Apply(std::span<const VoiceCommand> commands) {
  for (const VoiceCommand& c : commands) {
    switch (c.kind) {
      case VoiceCommand::Kind::Play: {
        // Playing an id that is already in use replaces the old voice, which keeps ids unique for
        // Find.
        std::erase_if(voices_, [&](const Voice& v) { return v.id == c.voice; });
        if (!c.samples || c.samples->empty()) break;
        const double start = std::clamp(static_cast<double>(c.startSeconds) * c.frequency, 0.0,
                                        static_cast<double>(c.samples->size() - 1));
        // The smoothed gains begin at their targets, so a new sound starts at full level without a
        // fade-in.
        voices_.push_back({c.voice, c.samples, start, static_cast<double>(c.frequency) / rate_, c.loop, c.gainLeft,
                           c.gainRight, c.pitch, c.gainLeft, c.gainRight, c.paused});
        break;
      }
      case VoiceCommand::Kind::Update:
        if (Voice* v = Find(c.voice)) {
          v->gainLeft = c.gainLeft;
          v->gainRight = c.gainRight;
          v->pitch = c.pitch;
          v->paused = c.paused;
        }
        break;
      case VoiceCommand::Kind::Stop: std::erase_if(voices_, [&](const Voice& v) { return v.id == c.voice; }); break;
    }
  }
}

void AudioMixBus::Render(float* stereo, int frames) {
  std::fill(stereo, stereo + 2 * frames, 0.0f);
  if (paused_ || frames <= 0) return;
  // Gains glide to their targets over about 5 ms.
  const float glide = 1.0f - std::exp(-1.0f / (0.005f * rate_));
  for (Voice& v : voices_) {
    if (v.paused) continue;
    const std::vector<float>& s = *v.samples;
    const double size = static_cast<double>(s.size());
    // A 22050 Hz clip on a 44100 Hz output has step 0.5, and pitch 2 makes it 1. The floor keeps a
    // zero or negative pitch from stopping or reversing the voice.
    const double step = v.step * std::max(v.pitch, 0.01f);
    double pos = v.position;
    float l = v.curLeft, r = v.curRight;
    for (int i = 0; i < frames; ++i) {
      if (pos >= size) {
        if (!v.loop) break;
        pos = std::fmod(pos, size);
      }
      const size_t i0 = static_cast<size_t>(pos);
      // The last sample blends into the first when looping, and into itself otherwise.
      const size_t i1 = i0 + 1 < s.size() ? i0 + 1 : (v.loop ? 0 : i0);
      const float frac = static_cast<float>(pos - static_cast<double>(i0));
      const float x = s[i0] + (s[i1] - s[i0]) * frac;
      l += (v.gainLeft - l) * glide;
      r += (v.gainRight - r) * glide;
      stereo[2 * i] += x * l;
      stereo[2 * i + 1] += x * r;
      pos += step;
    }
    v.position = pos;
    v.curLeft = l;
    v.curRight = r;
  }
  std::erase_if(voices_, [](const Voice& v) { return !v.loop && v.position >= static_cast<double>(v.samples->size()); });

  // The limiter: drops at once to whatever keeps the peak under the ceiling, and
  // recovers over a quarter of a second.
  const float release = 1.0f - std::exp(-1.0f / (0.25f * rate_));
  float g = limiterGain_;
  for (int i = 0; i < frames; ++i) {
    float& a = stereo[2 * i];
    float& b = stereo[2 * i + 1];
    const float peak = std::max(std::fabs(a), std::fabs(b));
    g += (1.0f - g) * release;
    // Checked after the recovery step, so the ceiling wins: a peak of 1.78 brings the gain down to
    // 0.5.
    if (peak * g > kCeiling) g = kCeiling / peak;
    a = std::clamp(a * g, -kCeiling, kCeiling);
    b = std::clamp(b * g, -kCeiling, kCeiling);
  }
  limiterGain_ = g;
}

}  // namespace Engine
