/*
 * Turns a JSON recipe into mono float samples. Measure and Render both go through Plan, which
 * picks the effect, loop or music renderer; without a buffer these check the recipe and return its
 * length, so a new check belongs before their early returns or the two methods would disagree. One
 * Noise generator, seeded from the recipe, is passed through the whole run, so the order of
 * rendering is part of the result. Render then centres the sound, fades one-shots and scales to
 * the wanted peak. Mistakes travel as RecipeError up to the two public methods, which turn them
 * into false and a message.
 */
#include "engine/audio/AudioSynth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <numbers>
#include <sstream>
#include <stdexcept>

namespace Engine {

namespace {

using nlohmann::json;
constexpr double kTwoPi = 2.0 * std::numbers::pi;

// A recipe mistake: the message names the key so that a designer finds it.
struct RecipeError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// The fallback serves a missing key only. A key that is present with another type or a non-finite
// value throws, so a mistyped value is reported instead of quietly becoming the default.
double Num(const json& j, const char* key, double fallback) {
  auto it = j.find(key);
  if (it == j.end()) return fallback;
  if (!it->is_number() || !std::isfinite(it->get<double>()))
    throw RecipeError(std::string("\"") + key + "\" is not a number");
  return it->get<double>();
}

double Positive(const json& j, const char* key, double fallback) {
  const double v = Num(j, key, fallback);
  if (v < 0) throw RecipeError(std::string("\"") + key + "\" is negative");
  return v;
}

// Deterministic noise: the same recipe always renders the same samples.
struct Noise {
  std::uint32_t state;
  // Shifts and xors turn 0 into 0, so a zero state would give -1 for every sample; a seed of 0 is
  // swapped for a fixed nonzero one.
  explicit Noise(std::uint32_t seed) : state(seed ? seed : 0x9E3779B9u) {}
  float Next() {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    // Scales the 32-bit state to the range -1 to 1: 2147483648, the middle, gives 0.
    return static_cast<float>(state) * (2.0f / 4294967296.0f) - 1.0f;
  }
};

enum class Wave { Sine, Triangle, Square, Saw, Noise };

Wave ParseWave(const json& j) {
  const std::string w = j.value("wave", std::string("sine"));
  if (w == "sine") return Wave::Sine;
  if (w == "triangle") return Wave::Triangle;
  if (w == "square" || w == "pulse") return Wave::Square;
  if (w == "saw") return Wave::Saw;
  if (w == "noise") return Wave::Noise;
  throw RecipeError("unknown \"wave\" \"" + w + "\"");
}

// One oscillator: the phase advances by frequency / rate each sample.
struct Oscillator {
  Wave wave = Wave::Sine;
  double phase = 0;
  float duty = 0.5f;
  float held = 0;  // pitched noise holds one value per period, as old sound chips did
  Noise* noise = nullptr;

  float Step(double freq, double rate) {
    // Phase counts cycles, not radians: 441 Hz at a rate of 44100 adds 0.01 per sample, so one
    // cycle takes 100 samples. The wave below is read at the old phase, so the first sample is
    // taken at phase 0.
    double next = phase + freq / rate;
    const bool wrapped = next >= 1.0;
    // Dropping all whole cycles, not just one, keeps the phase in 0 to 1 even when the frequency
    // exceeds the rate.
    next -= std::floor(next);
    float v = 0;
    switch (wave) {
      case Wave::Sine: v = static_cast<float>(std::sin(kTwoPi * phase)); break;
      // Starts at -1, crosses 0 at phase 0.25, peaks at 1 at phase 0.5 and falls back through 0 at
      // 0.75.
      case Wave::Triangle: v = static_cast<float>(phase < 0.5 ? 4 * phase - 1 : 3 - 4 * phase); break;
      case Wave::Square: v = phase < duty ? 1.0f : -1.0f; break;
      case Wave::Saw: v = static_cast<float>(2 * phase - 1); break;
      case Wave::Noise:
        // With a frequency of 0 every sample is a fresh value, plain white noise. Otherwise a new
        // value is drawn when the phase wraps, and a held value of 0 stands for none drawn yet.
        if (freq <= 0 || wrapped || held == 0) held = noise->Next();
        v = freq <= 0 ? noise->Next() : held;
        break;
    }
    phase = next;
    return v;
  }
};

// One-pole filters; a cutoff of 0 (or above Nyquist) switches a filter off.
struct OnePole {
  double y = 0;
  // Gives the share of the gap to the input that Low closes each sample. A cutoff of 1000 Hz at a
  // rate of 44100 gives 1 - exp(-0.1425), about 0.133; a result of 1 makes Low follow its input.
  static double Coefficient(double cutoff, double rate) {
    if (cutoff <= 0 || cutoff >= rate * 0.5) return 1.0;
    return 1.0 - std::exp(-kTwoPi * cutoff / rate);
  }
  double Low(double x, double a) { return y += a * (x - y); }
};

struct FilterSpec {
  double lowStart = 0, lowEnd = 0, high = 0;
  int poles = 1;
  void Read(const json& j) {
    lowStart = Positive(j, "lowpass", 0);
    // Without its own key the end equals the start, which Apply takes as no sweep.
    lowEnd = Positive(j, "lowpass_end", lowStart);
    high = Positive(j, "highpass", 0);
    poles = static_cast<int>(Num(j, "poles", 1));
    if (poles < 1 || poles > 4) throw RecipeError("\"poles\" must be 1 to 4");
  }
};

struct FilterState {
  OnePole low[4];
  OnePole highLow;
  // t01 is the progress of the sound from 0 to 1 and steers the sweep. lowA belongs to the caller
  // because the coefficient must outlive the call: it is reused until a sample index divisible by
  // 32 comes round.
  double Apply(const FilterSpec& f, double x, double t01, double rate, double& lowA, int sample) {
    // The cutoff sweeps; its coefficient is refreshed every 32 samples, which is plenty.
    if (f.lowStart > 0 && (sample & 31) == 0) {
      // The sweep moves by equal ratios, as the ear hears pitch: from 8000 to 500 Hz the halfway
      // cutoff is 2000, not 4250.
      const double cutoff = f.lowEnd > 0 && f.lowEnd != f.lowStart
                                ? f.lowStart * std::pow(f.lowEnd / f.lowStart, t01)
                                : f.lowStart;
      lowA = OnePole::Coefficient(cutoff, rate);
    }
    if (f.lowStart > 0)
      for (int p = 0; p < f.poles; ++p) x = low[p].Low(x, lowA);
    // The high-pass is the signal minus its own low-passed part.
    if (f.high > 0) x -= highLow.Low(x, OnePole::Coefficient(f.high, rate));
    return x;
  }
};

// Moves a frequency to the nearest one that fits whole cycles into the loop, and at least one. In
// a loop of 0.5 s, 440.3 Hz makes 220.15 cycles, rounded to 220, so 440 Hz comes back. Zero stays
// zero, which keeps white noise and an unused vibrato or tremolo as they are.
double SnapToLoop(double freq, double loopSeconds) {
  if (freq <= 0 || loopSeconds <= 0) return freq;
  return std::max(1.0, std::round(freq * loopSeconds)) / loopSeconds;
}

// ---- one-shot layers and loops ----

struct Layer {
  Wave wave = Wave::Sine;
  double freq = 440, freqEnd = 440, duty = 0.5, dutyEnd = 0.5;
  double vibratoDepth = 0, vibratoRate = 0, tremoloDepth = 0, tremoloRate = 0;
  double attack = 0, sustain = 0.1, punch = 0, decay = 0.2, volume = 1, start = 0;
  // A negative jumpAt means no jump, since Read accepts only times from 0 up.
  double jumpAt = -1, jumpRatio = 1;
  FilterSpec filter;

  void Read(const json& j) {
    if (!j.is_object()) throw RecipeError("a layer is not an object");
    wave = ParseWave(j);
    // Noise defaults to 0, which the oscillator renders as a fresh value per sample instead of a
    // held, pitched one.
    freq = Positive(j, "freq", wave == Wave::Noise ? 0 : 440);
    freqEnd = Positive(j, "freq_end", freq);
    duty = Num(j, "duty", 0.5);
    dutyEnd = Num(j, "duty_end", duty);
    vibratoDepth = Positive(j, "vibrato_depth", 0);
    vibratoRate = Positive(j, "vibrato_rate", 0);
    tremoloDepth = std::clamp(Num(j, "tremolo_depth", 0), 0.0, 1.0);
    tremoloRate = Positive(j, "tremolo_rate", 0);
    attack = Positive(j, "attack", 0);
    sustain = Positive(j, "sustain", 0.1);
    punch = Positive(j, "punch", 0);
    decay = Positive(j, "decay", 0.2);
    volume = Num(j, "volume", 1);
    start = Positive(j, "start", 0);
    if (auto it = j.find("jump"); it != j.end()) {
      jumpAt = Positive(*it, "at", 0);
      jumpRatio = Positive(*it, "ratio", 1);
    }
    filter.Read(j);
    if (duty <= 0 || duty >= 1 || dutyEnd <= 0 || dutyEnd >= 1) throw RecipeError("\"duty\" must lie in (0, 1)");
    // Render raises freqEnd / freq to a power for the slide, and a ratio of 0 would drop the pitch
    // to 0 right after the first sample.
    if (freq > 0 && freqEnd <= 0) throw RecipeError("\"freq_end\" must be above 0");
  }
  double Length() const { return attack + sustain + decay; }

  // Adds the layer to out from `begin`, for `count` samples. For loops the envelope is
  // flat and every rate is a whole number of cycles per loop.
  void Render(std::vector<float>& out, size_t begin, size_t count, double rate, bool flat, Noise& noise) const {
    Oscillator osc;
    osc.wave = wave;
    osc.noise = &noise;
    FilterState fs;
    double lowA = 1;
    // The floor keeps t / len defined for a layer whose attack, sustain and decay are all 0.
    const double len = flat ? count / rate : std::max(Length(), 1e-6);
    const double ratio = freq > 0 ? freqEnd / freq : 1;
    double vibPhase = 0, tremPhase = 0;
    for (size_t i = 0; i < count && begin + i < out.size(); ++i) {
      const double t = i / rate;
      const double t01 = std::min(1.0, t / len);
      // The slide is geometric: from 440 to 880 Hz it passes 622 Hz at half time. A flat layer
      // holds its start frequency, because a slide would not meet itself at the loop point.
      double f = flat ? freq : freq * std::pow(ratio, t01);
      if (jumpAt >= 0 && t >= jumpAt) f *= jumpRatio;
      if (vibratoDepth > 0) {
        // Depth is a fraction of the frequency: 0.02 at 440 Hz swings between 431.2 and 448.8 Hz.
        f *= 1 + vibratoDepth * std::sin(kTwoPi * vibPhase);
        vibPhase += vibratoRate / rate;
      }
      osc.duty = static_cast<float>(duty + (dutyEnd - duty) * t01);
      double v = osc.Step(f, rate);
      v = fs.Apply(filter, v, t01, rate, lowA, static_cast<int>(i));
      double env = 1;
      // The envelope climbs from 0 to 1 in the attack, then punch lifts the start of the sustain
      // and fades out over it: with 0.5 it goes from 1.5 down to 1. The decay is squared, so
      // halfway through it the level is 0.25.
      if (!flat) {
        if (t < attack) {
          env = t / attack;
        } else if (t < attack + sustain) {
          env = 1 + punch * (1 - (t - attack) / std::max(sustain, 1e-6));
        } else {
          const double d = (t - attack - sustain) / std::max(decay, 1e-6);
          env = d >= 1 ? 0 : (1 - d) * (1 - d);
        }
      }
      if (tremoloDepth > 0) {
        // Tremolo only lowers the level: a depth of 0.4 swings the gain between 0.6 and 1.
        env *= 1 - tremoloDepth * 0.5 * (1 + std::sin(kTwoPi * tremPhase));
        tremPhase += tremoloRate / rate;
      }
      out[begin + i] += static_cast<float>(v * env * volume);
    }
  }
};

std::vector<Layer> ReadLayers(const json& recipe) {
  auto it = recipe.find("layers");
  if (it == recipe.end() || !it->is_array() || it->empty()) throw RecipeError("\"layers\" is missing or empty");
  std::vector<Layer> layers(it->size());
  for (size_t i = 0; i < it->size(); ++i) {
    try {
      layers[i].Read((*it)[i]);
    } catch (const RecipeError& e) {
      // Rethrown with the layer's index, as many layers may use the same key and its name alone
      // would not tell which one is wrong.
      throw RecipeError("layer " + std::to_string(i) + ": " + e.what());
    }
  }
  return layers;
}

// The render functions below check the whole recipe and return its length in samples;
// they fill `out` only when given one, so a clip's length is known without its sound.
size_t RenderSfx(const json& recipe, double rate, Noise& noise, std::vector<float>* out) {
  std::vector<Layer> layers = ReadLayers(recipe);
  double length = 0;
  for (const Layer& l : layers) length = std::max(length, l.start + l.Length());
  // The latest layer end is the default; a "length" in the recipe replaces it. A shorter one cuts
  // layers off through the bounds check in Layer::Render, and a longer one leaves a silent tail.
  length = Positive(recipe, "length", length);
  // One sample beyond the rounded-up length: 0.5 s at 44100 makes 22051.
  const size_t count = static_cast<size_t>(std::ceil(length * rate)) + 1;
  if (!out) return count;
  out->assign(count, 0.0f);
  for (const Layer& l : layers) {
    const size_t begin = static_cast<size_t>(l.start * rate);
    l.Render(*out, begin, static_cast<size_t>(std::ceil(l.Length() * rate)), rate, false, noise);
  }
  return count;
}

// Blends the tail past the loop point over the head, so the last sample leads into the
// first as the signal itself would have gone on.
void CrossfadeLoop(std::vector<float>& x, size_t loop) {
  // The caller must keep the tail no longer than the loop, since it is blended over the loop's own
  // head; RenderLoop allows a quarter at most.
  const size_t fade = x.size() - loop;
  for (size_t i = 0; i < fade; ++i) {
    const float w = static_cast<float>(i) / static_cast<float>(fade);
    // At i = 0 the weight is 0, so the first sample becomes x[loop], the one that followed x[loop
    // - 1] in the unbroken signal. The head's own samples then take over step by step.
    x[i] = x[i] * w + x[loop + i] * (1 - w);
  }
  x.resize(loop);
}

size_t RenderLoop(const json& recipe, double rate, Noise& noise, std::vector<float>* out) {
  std::vector<Layer> layers = ReadLayers(recipe);
  const double seconds = Positive(recipe, "length", 1.0);
  if (seconds < 0.05) throw RecipeError("\"length\" of a loop must be at least 0.05 s");
  const size_t loop = static_cast<size_t>(std::round(seconds * rate));
  if (!out) return loop;
  // Taken from the rounded sample count, not from the recipe, so that the snapped frequencies fit
  // the loop as it is really played.
  const double loopSeconds = loop / rate;
  // The tail lasts 80 ms, or a quarter of a short loop: one second at 44100 gets 3528 extra
  // samples.
  const size_t fade = std::min(loop / 4, static_cast<size_t>(0.08 * rate));
  out->assign(loop + fade, 0.0f);
  for (Layer l : layers) {
    l.freq = SnapToLoop(l.freq, loopSeconds);
    l.vibratoRate = SnapToLoop(l.vibratoRate, loopSeconds);
    l.tremoloRate = SnapToLoop(l.tremoloRate, loopSeconds);
    l.Render(*out, 0, out->size(), rate, true, noise);
  }
  CrossfadeLoop(*out, loop);
  return loop;
}

// ---- music ----

double NoteFrequency(const std::string& name) {
  static const int kSemitone[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
  if (name.size() < 2 || name[0] < 'A' || name[0] > 'G') throw RecipeError("bad note \"" + name + "\"");
  // Semitones count from C within an octave, and an accidental may step outside it: Cb4 becomes
  // -1, which the sum below resolves to the same pitch as B3.
  int semi = kSemitone[name[0] - 'A'];
  size_t i = 1;
  if (name[i] == '#') {
    ++semi;
    ++i;
  } else if (name[i] == 'b') {
    --semi;
    ++i;
  }
  if (i >= name.size()) throw RecipeError("bad note \"" + name + "\"");
  int octave = 0;
  try {
    octave = std::stoi(name.substr(i));
  } catch (...) {
    throw RecipeError("bad note \"" + name + "\"");
  }
  // A4 gives 12 * 5 + 9 = 69 and so exactly 440 Hz; C4 gives 60, about 261.6 Hz.
  const int midi = 12 * (octave + 1) + semi;
  return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

struct Instrument {
  bool drum = false;
  std::vector<float> hit;  // a drum is a one-shot recipe rendered once
  Wave wave = Wave::Triangle;
  double duty = 0.5, attack = 0.01, decay = 0.1, sustainLevel = 0.7, release = 0.1, volume = 0.5;
  double detune = 0, vibratoDepth = 0, vibratoRate = 5, octave = 0;
  FilterSpec filter;
};

Instrument ReadInstrument(const json& j, double rate, Noise& noise, bool sound) {
  Instrument ins;
  if (!j.is_object()) throw RecipeError("not an object");
  ins.volume = Num(j, "volume", 0.5);
  // A "hit" makes the instrument a drum, for which only "volume" is read besides. When just
  // measuring, the hit recipe is still checked but its samples are not kept.
  if (auto it = j.find("hit"); it != j.end()) {
    ins.drum = true;
    RenderSfx(*it, rate, noise, sound ? &ins.hit : nullptr);
    return ins;
  }
  ins.wave = ParseWave(j);
  ins.duty = Num(j, "duty", 0.5);
  ins.attack = Positive(j, "attack", 0.01);
  ins.decay = Positive(j, "decay", 0.1);
  ins.sustainLevel = std::clamp(Num(j, "sustain_level", 0.7), 0.0, 1.0);
  ins.release = Positive(j, "release", 0.1);
  ins.detune = Num(j, "detune", 0);
  ins.vibratoDepth = Positive(j, "vibrato_depth", 0);
  ins.vibratoRate = Positive(j, "vibrato_rate", 5);
  ins.octave = Num(j, "octave", 0);
  ins.filter.Read(j);
  return ins;
}

std::vector<std::string> Tokens(const std::string& line) {
  std::vector<std::string> out;
  std::istringstream in(line);
  for (std::string t; in >> t;)
    if (t != "|") out.push_back(t);  // bars may be marked for reading
  return out;
}

// Adds a note into the circular buffer, so tails past the end ring on at the start.
void AddNote(std::vector<float>& out, const Instrument& ins, double freq, size_t start, size_t held, double rate) {
  const size_t release = static_cast<size_t>(ins.release * rate);
  const size_t total = held + release;
  const size_t loop = out.size();
  Oscillator a, b;
  a.wave = b.wave = ins.wave;
  a.duty = b.duty = static_cast<float>(ins.duty);
  FilterState fs;
  double lowA = OnePole::Coefficient(ins.filter.lowStart, rate);
  // Detune is in hundredths of a semitone: 12 puts the second oscillator at about 1.007 times the
  // frequency, and the two beat slowly against each other.
  const double detune = std::pow(2.0, ins.detune / 1200.0);
  const double attackS = std::max(1.0, ins.attack * rate), decayS = std::max(1.0, ins.decay * rate);
  double level = 0;
  for (size_t i = 0; i < total; ++i) {
    double env;
    if (i < held) {
      if (i < attackS)
        env = i / attackS;
      else if (i < attackS + decayS)
        env = 1 - (1 - ins.sustainLevel) * (i - attackS) / decayS;
      else
        env = ins.sustainLevel;
      // Remembers the last level while the note is held, so the release starts from there even if
      // the note ends during its attack, without a jump.
      level = env;
    } else {
      const double r = static_cast<double>(i - held) / std::max<size_t>(release, 1);
      env = level * (1 - r) * (1 - r);
    }
    double f = freq;
    if (ins.vibratoDepth > 0) f *= 1 + ins.vibratoDepth * std::sin(kTwoPi * ins.vibratoRate * i / rate);
    double v = a.Step(f, rate);
    if (ins.detune != 0) v = 0.5 * (v + b.Step(f * detune, rate));
    // The fixed sample index 1 never meets the refresh test in Apply, so the coefficient worked
    // out above holds for the whole note.
    v = fs.Apply(ins.filter, v, 0, rate, lowA, 1);
    out[(start + i) % loop] += static_cast<float>(v * env * ins.volume);
  }
}

size_t RenderMusic(const json& recipe, double rate, Noise& noise, std::vector<float>* sound) {
  const double tempo = Positive(recipe, "tempo", 110);
  const double perBeat = Positive(recipe, "steps_per_beat", 4);
  if (tempo <= 0 || perBeat <= 0) throw RecipeError("\"tempo\" and \"steps_per_beat\" must be above 0");
  // A tempo of 120 with 4 steps per beat gives 0.125 s per step.
  const double stepSeconds = 60.0 / tempo / perBeat;

  std::map<std::string, Instrument> instruments;
  auto ins = recipe.find("instruments");
  if (ins == recipe.end() || !ins->is_object()) throw RecipeError("\"instruments\" is missing");
  for (auto& [name, spec] : ins->items()) {
    try {
      instruments[name] = ReadInstrument(spec, rate, noise, sound != nullptr);
    } catch (const RecipeError& e) {
      throw RecipeError("instrument \"" + name + "\": " + e.what());
    }
  }
  auto patterns = recipe.find("patterns");
  auto song = recipe.find("song");
  if (patterns == recipe.end() || !patterns->is_object()) throw RecipeError("\"patterns\" is missing");
  if (song == recipe.end() || !song->is_array() || song->empty()) throw RecipeError("\"song\" is missing or empty");

  // Steps of each pattern, in song order.
  struct Placed {
    const json* pattern;
    size_t firstStep, steps;
  };
  std::vector<Placed> placed;
  size_t totalSteps = 0;
  for (const json& name : *song) {
    if (!name.is_string()) throw RecipeError("\"song\" holds a non-name");
    auto p = patterns->find(name.get<std::string>());
    if (p == patterns->end()) throw RecipeError("\"song\" names no pattern \"" + name.get<std::string>() + "\"");
    size_t steps = 0;
    for (auto& [track, line] : p->items()) {
      if (!line.is_string()) throw RecipeError("pattern \"" + name.get<std::string>() + "\": track not a string");
      // The longest track sets the pattern's length; shorter tracks are silent for the rest of it.
      steps = std::max(steps, Tokens(line.get<std::string>()).size());
    }
    placed.push_back({&*p, totalSteps, steps});
    totalSteps += steps;
  }
  if (totalSteps == 0) throw RecipeError("the song has no steps");
  // Each step is rounded from the song's start instead of adding up a rounded step length, so
  // errors do not pile up. At tempo 110, 4 steps per beat and rate 44100, a step is 6013.64
  // samples: step 1 falls on 6014 and step 2 on 12027.
  auto stepSample = [&](size_t step) { return static_cast<size_t>(std::llround(step * stepSeconds * rate)); };
  const size_t count = stepSample(totalSteps);
  std::vector<float> out(sound ? count : 0, 0.0f);

  for (const Placed& p : placed) {
    for (auto& [track, line] : p.pattern->items()) {
      auto found = instruments.find(track);
      if (found == instruments.end()) throw RecipeError("track \"" + track + "\" has no instrument");
      const Instrument& instrument = found->second;
      std::vector<std::string> tokens = Tokens(line.get<std::string>());
      for (size_t s = 0; s < tokens.size(); ++s) {
        const std::string& tok = tokens[s];
        // A dot is a rest. A dash was already counted into the length of the note before it, so it
        // starts nothing here.
        if (tok == "." || tok == "-") continue;
        const size_t start = stepSample(p.firstStep + s);
        if (instrument.drum) {
          const double vel = tok == "X" ? 1.0 : tok == "x" ? 0.7 : tok == "o" ? 0.4 : -1;
          if (vel < 0) throw RecipeError("track \"" + track + "\": a drum step is X, x, o or .");
          if (!sound) continue;
          for (size_t i = 0; i < instrument.hit.size(); ++i)
            out[(start + i) % out.size()] += static_cast<float>(instrument.hit[i] * vel * instrument.volume);
          continue;
        }
        // Each dash after a note holds it one step longer: "C4 - - ." gives a length of 3. The
        // count stops at the pattern's end, so a note is not held into the next pattern.
        size_t len = 1;
        while (s + len < tokens.size() && tokens[s + len] == "-") ++len;
        const size_t held = stepSample(p.firstStep + s + len) - start;
        size_t from = 0;
        // Splits a chord such as "C4+E4+G4" into notes that start together. The comparison
        // includes the end of the token, so a trailing plus yields an empty name, which
        // NoteFrequency rejects.
        while (from <= tok.size()) {
          size_t plus = tok.find('+', from);
          if (plus == std::string::npos) plus = tok.size();
          const double f = NoteFrequency(tok.substr(from, plus - from)) * std::pow(2.0, instrument.octave);
          if (sound) AddNote(out, instrument, f, start, held, rate);
          from = plus + 1;
        }
      }
    }
  }

  // An echo in time with the music, run twice round the loop so it is steady at the join.
  if (auto echo = recipe.find("echo"); echo != recipe.end()) {
    // At least one sample, because the delay line is indexed modulo its length.
    const size_t delay = std::max<size_t>(1, stepSample(static_cast<size_t>(Positive(*echo, "delay_steps", 3))));
    const double feedback = std::clamp(Num(*echo, "feedback", 0.3), 0.0, 0.9);
    const double mix = std::clamp(Num(*echo, "mix", 0.25), 0.0, 1.0);
    if (!sound) return count;
    std::vector<float> line(delay, 0.0f), wet(out.size(), 0.0f);
    size_t at = 0;
    // The first pass fills the delay line with the song's end; the second starts from that and
    // overwrites wet. The dry sound in out must stay unchanged until both are done, or the echo
    // would feed on itself twice.
    for (int pass = 0; pass < 2; ++pass)
      for (size_t i = 0; i < out.size(); ++i) {
        const float d = line[at];
        line[at] = static_cast<float>(out[i] + d * feedback);
        at = (at + 1) % delay;
        wet[i] = d;
      }
    for (size_t i = 0; i < out.size(); ++i) out[i] += static_cast<float>(wet[i] * mix);
  }
  if (sound) *sound = std::move(out);
  return count;
}

// The recipe's length and kind; with `pcm`, its sound as well (before the finish below).
SynthShape Plan(const json& recipe, std::vector<float>* pcm) {
  if (!recipe.is_object()) throw RecipeError("the recipe is not a JSON object");
  const std::string type = recipe.value("type", std::string("sfx"));
  const double rate = Num(recipe, "rate", 44100);
  if (rate < 8000 || rate > 96000) throw RecipeError("\"rate\" must lie in 8000..96000");
  Noise noise(static_cast<std::uint32_t>(Num(recipe, "seed", 1)));
  SynthShape shape;
  if (type == "sfx")
    shape.samples = RenderSfx(recipe, rate, noise, pcm);
  else if (type == "loop")
    shape.samples = RenderLoop(recipe, rate, noise, pcm);
  else if (type == "music")
    shape.samples = RenderMusic(recipe, rate, noise, pcm);
  else
    throw RecipeError("unknown \"type\" \"" + type + "\"");
  shape.frequency = static_cast<int>(rate);
  // Music counts as a loop too: its note tails and echo already wrap round to the start.
  shape.loops = type != "sfx";
  return shape;
}

double PeakDb(const json& recipe) {
  const double peakDb = Num(recipe, "peak_db", -3);
  if (peakDb > -0.1) throw RecipeError("\"peak_db\" must stay below 0");
  return peakDb;
}

}  // namespace

bool AudioSynth::Measure(const json& recipe, SynthShape& shape, std::string* error) {
  try {
    shape = Plan(recipe, nullptr);
    // Called only for its exception, so that a bad "peak_db" fails here as it does in Render. The
    // shape is already written by then, so it counts only when the result is true.
    PeakDb(recipe);
    return true;
  } catch (const RecipeError& e) {
    if (error) *error = e.what();
  } catch (const json::exception& e) {
    if (error) *error = e.what();
  }
  return false;
}

bool AudioSynth::Render(const json& recipe, SynthOutput& out, std::string* error) {
  try {
    std::vector<float> pcm;
    const SynthShape shape = Plan(recipe, &pcm);
    const bool loops = shape.loops;
    const double rate = Num(recipe, "rate", 44100);

    // No offset: a clip that does not centre on zero thumps when it starts and stops.
    double mean = 0;
    for (float s : pcm) mean += s;
    mean /= std::max<size_t>(pcm.size(), 1);
    for (float& s : pcm) s -= static_cast<float>(mean);
    if (!loops) {
      // Short fades so a one-shot starts and ends on zero.
      const size_t in = std::min(pcm.size() / 4, static_cast<size_t>(rate * 0.002));
      // At 44100 the fades take 88 samples in and 220 out, and never more than a quarter of the
      // clip each, so they cannot overlap.
      const size_t outFade = std::min(pcm.size() / 4, static_cast<size_t>(rate * 0.005));
      auto window = [&](size_t i) {
        if (i < in) return static_cast<double>(i) / in;
        if (pcm.size() - 1 - i < outFade) return static_cast<double>(pcm.size() - 1 - i) / outFade;
        return 1.0;
      };
      double rest = 0, weight = 0;
      for (size_t i = 0; i < pcm.size(); ++i) {
        pcm[i] = static_cast<float>(pcm[i] * window(i));
        rest += pcm[i];
        weight += window(i);
      }
      // The fades moved the centre a little: take it out where the window is open.
      if (weight > 0)
        for (size_t i = 0; i < pcm.size(); ++i) pcm[i] -= static_cast<float>(rest / weight * window(i));
    }
    float peak = 0;
    for (float s : pcm) peak = std::max(peak, std::fabs(s));
    if (peak <= 1e-6f) throw RecipeError("the recipe renders silence");
    const double peakDb = PeakDb(recipe);
    // Turns the wanted peak from decibels into a factor: -3 dB is about 0.708, so a sound peaking
    // at 0.5 is multiplied by about 1.416.
    const float gain = static_cast<float>(std::pow(10.0, peakDb / 20.0) / peak);
    for (float& s : pcm) s *= gain;

    // The output is filled only after the last check, so a failed render leaves the caller's data
    // as it was.
    out.samples = std::move(pcm);
    out.frequency = shape.frequency;
    out.loops = loops;
    return true;
  } catch (const RecipeError& e) {
    if (error) *error = e.what();
  } catch (const json::exception& e) {
    if (error) *error = e.what();
  }
  return false;
}

}  // namespace Engine
