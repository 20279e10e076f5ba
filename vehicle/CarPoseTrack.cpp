/*
 * Stores a car's poses as rows of whole numbers, with x, y and angle for each body in the order of
 * bodies. Append keeps one step in every_ for good in the grid and holds the newest step in the
 * tail when it falls between grid steps. At interpolates between neighbouring rows, ToJson writes
 * the rows as differences, and FromJson checks them and adds them up again. The list of bodies
 * sets the row width, so it must be filled before the first Append and stay unchanged afterwards.
 */
#include "vehicle/CarPoseTrack.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

namespace GameCode {

namespace {

// Far beyond any level (a billion units) yet well inside what a double sums exactly.
constexpr std::int64_t kLimit = 1'000'000'000'000;

// std::llround clamped to the limit, without the library call made for every body at
// every fixed step. Halves round away from zero as llround does; below the limit a
// double's fraction is exact, so the result is llround's to the last bit.
std::int64_t RoundClamped(double d) {
  // The limits are tested before the cast, because converting a double outside the integer's range
  // is undefined.
  if (d >= static_cast<double>(kLimit)) return kLimit;
  if (d <= -static_cast<double>(kLimit)) return -kLimit;
  // The cast cuts towards zero, so the fraction has the sign of d: -2.5 gives -2 and -0.5, then
  // -3.
  std::int64_t whole = static_cast<std::int64_t>(d);
  const double fraction = d - static_cast<double>(whole);
  if (fraction >= 0.5) {
    ++whole;
  } else if (fraction <= -0.5) {
    --whole;
  }
  return whole;
}

std::int64_t Quantise(float v, double unitsPer, std::int64_t fallback) {
  // Infinity is refused here as well as NaN, so neither reaches the cast in RoundClamped.
  if (!std::isfinite(v)) return fallback;
  return RoundClamped(static_cast<double>(v) * unitsPer);
}

}  // namespace

void CarPoseTrack::Append(std::span<const CarPose> poses) {
  const size_t width = bodies.size() * 3;
  // A pose list of the wrong length is dropped whole and the step is not counted.
  if (width == 0 || poses.size() != bodies.size()) return;
  // A pose that is not a number keeps the last one seen, so one bad step cannot make
  // the file unreadable.
  const std::int64_t* last = sampleCount() > 0 ? Sample(sampleCount() - 1) : nullptr;
  // Worked out in storage kept from step to step: the recorder appends every fixed step.
  std::vector<std::int64_t>& q = scratch_;
  q.resize(width);
  // last points into grid_ or tail_, so the new row must be complete before either of them
  // changes.
  for (size_t b = 0; b < bodies.size(); ++b) {
    q[b * 3 + 0] = Quantise(poses[b].x, kUnitsPerMetre, last ? last[b * 3 + 0] : 0);
    q[b * 3 + 1] = Quantise(poses[b].y, kUnitsPerMetre, last ? last[b * 3 + 1] : 0);
    q[b * 3 + 2] = Quantise(poses[b].angle, kUnitsPerDegree, last ? last[b * 3 + 2] : 0);
  }
  // steps_ is still the index of the step being added. With every_ at 5, steps 0 and 5 go into the
  // grid, while 6 and 7 each overwrite the tail; step 10 goes into the grid and empties it.
  if (steps_ % every_ == 0) {
    grid_.insert(grid_.end(), q.begin(), q.end());
    tail_.clear();
  } else {
    tail_.assign(q.begin(), q.end());
  }
  ++steps_;
}

int CarPoseTrack::gridSamples() const {
  // The test for no bodies also avoids dividing by a zero width.
  return bodies.empty() ? 0 : static_cast<int>(grid_.size() / (bodies.size() * 3));
}

const std::int64_t* CarPoseTrack::Sample(int index) const {
  // The pointer is good only until the next Append, which may move the grid or rewrite the tail.
  // An index past the grid means the tail, so callers must stay below the sample count.
  if (index < gridSamples()) return grid_.data() + static_cast<size_t>(index) * bodies.size() * 3;
  return tail_.data();
}

// The tail is the newest step, wherever it falls: with every_ at 5 and 8 steps, the samples are
// steps 0, 5 and 7.
int CarPoseTrack::SampleStep(int index) const { return index < gridSamples() ? index * every_ : steps_ - 1; }

bool CarPoseTrack::IsSampled(int step) const {
  return step >= 0 && step < steps_ && (step % every_ == 0 || step == steps_ - 1);
}

CarPose CarPoseTrack::At(size_t body, double step) const {
  const int n = sampleCount();
  if (n == 0 || body >= bodies.size()) return {};
  auto pose = [&](const std::int64_t* a, const std::int64_t* b, double t) {
    auto mix = [&](int i, double unitsPer) {
      const double v0 = static_cast<double>(a[body * 3 + static_cast<size_t>(i)]);
      const double v1 = static_cast<double>(b[body * 3 + static_cast<size_t>(i)]);
      // Angles are mixed as plainly as positions, with no wrap at 360: halfway from 350 to 370 is
      // 360, but halfway from 350 to 10 is 180.
      return static_cast<float>((v0 + (v1 - v0) * t) / unitsPer);
    };
    return CarPose{mix(0, kUnitsPerMetre), mix(1, kUnitsPerMetre), mix(2, kUnitsPerDegree)};
  };
  // Steps outside the recording hold the first or last pose. These two returns also cover a track
  // of one sample, which has no neighbour to mix with.
  if (step <= 0) return pose(Sample(0), Sample(0), 0);
  if (step >= SampleStep(n - 1)) return pose(Sample(n - 1), Sample(n - 1), 0);
  // The cap keeps k + 1 a valid sample.
  const int k = std::min(static_cast<int>(step / every_), n - 2);
  const int s0 = SampleStep(k), s1 = SampleStep(k + 1);
  // The last gap may be shorter than every_, so the real step numbers are used. With samples at 0,
  // 5 and 7, step 6 gives k = 1 and (6 - 5) / (7 - 5) = 0.5.
  return pose(Sample(k), Sample(k + 1), (step - s0) / static_cast<double>(s1 - s0));
}

nlohmann::json CarPoseTrack::ToJson() const {
  nlohmann::json data = nlohmann::json::array();
  const size_t width = bodies.size() * 3;
  const int n = sampleCount();
  for (int i = 0; i < n; ++i) {
    const std::int64_t* s = Sample(i);
    const std::int64_t* before = i > 0 ? Sample(i - 1) : nullptr;
    // Each number is the change from the same column one row earlier: 100, 103, 101 is written as
    // 100, 3, -2. The first row is written in full.
    for (size_t v = 0; v < width; ++v) data.push_back(before ? s[v] - before[v] : s[v]);
  }
  return {{"every", every_},
          {"steps", steps_},
          {"bodies", bodies},
          {"finishStep", finishStep ? nlohmann::json(*finishStep) : nlohmann::json()},
          {"data", std::move(data)}};
}

std::optional<CarPoseTrack> CarPoseTrack::FromJson(const nlohmann::json& in, std::string* error) {
  // error is written on failure without a null test, so the caller must pass a string.
  auto fail = [&](const char* why) {
    *error = why;
    return std::nullopt;
  };
  if (!in.is_object()) return fail("\"poses\" must be an object");
  CarPoseTrack track;
  auto every = in.find("every"), steps = in.find("steps"), bodies = in.find("bodies"), data = in.find("data");
  // The type is tested before the value, so the comparisons work on a whole number.
  if (every == in.end() || !every->is_number_integer() || *every < 1 || *every > 600)
    return fail("\"every\" must be a whole number of steps from 1 to 600");
  if (steps == in.end() || !steps->is_number_integer() || *steps < 0 || *steps > 100'000'000)
    return fail("\"steps\" must be a whole number from 0");
  if (bodies == in.end() || !bodies->is_array() || bodies->empty() || bodies->size() > 16 ||
      !std::all_of(bodies->begin(), bodies->end(), [](const nlohmann::json& b) { return b.is_string(); }))
    return fail("\"bodies\" must list the car's bodies by name");
  if (data == in.end() || !data->is_array()) return fail("\"data\" must be a list of whole numbers");
  track.every_ = every->get<int>();
  for (const nlohmann::json& b : *bodies) track.bodies.push_back(b.get<std::string>());
  if (auto f = in.find("finishStep"); f != in.end() && !f->is_null()) {
    if (!f->is_number_integer() || *f < 0 || *f > *steps) return fail("\"finishStep\" must be a step of the run");
    track.finishStep = f->get<int>();
  }
  const int stepCount = steps->get<int>();
  // Works out the row count Append would have left: with every at 5, 8 steps give 7 / 5 + 1 = 2
  // grid rows and a tail, since 7 % 5 is 2; 6 steps give 2 grid rows and no tail.
  const int grid = stepCount == 0 ? 0 : (stepCount - 1) / track.every_ + 1;
  const bool tail = stepCount > 0 && (stepCount - 1) % track.every_ != 0;
  const size_t width = track.bodies.size() * 3;
  // An exact count means the loop below fills whole rows.
  if (data->size() != static_cast<size_t>(grid + (tail ? 1 : 0)) * width)
    return fail("\"data\" does not hold one pose per body for every sampled step");
  // One running sum per column undoes the differences: 100, 3, -2 becomes 100, 103, 101.
  std::vector<std::int64_t> sum(width, 0);
  size_t i = 0;
  for (const nlohmann::json& v : *data) {
    if (!v.is_number_integer()) return fail("\"data\" must be a list of whole numbers");
    const std::int64_t d = v.get<std::int64_t>();
    std::int64_t& s = sum[i % width];
    // Two values within the limit differ by at most twice the limit. Testing d alone first keeps s
    // + d from overflowing on a huge number in the file.
    if (d < -2 * kLimit || d > 2 * kLimit || s + d < -kLimit || s + d > kLimit) return fail("\"data\" runs out of range");
    s += d;
    (i / width < static_cast<size_t>(grid) ? track.grid_ : track.tail_).push_back(s);
    ++i;
  }
  track.steps_ = stepCount;
  return track;
}

}  // namespace GameCode
