/*
 * Folds values one by one into a 64-bit state, so equal inputs give equal results only when added
 * in the same order.
 */
#pragma once
#include <cstdint>
#include <cstring>

#include <string_view>

#include "engine/core/Color.h"
#include "engine/core/Rect.h"
#include "engine/core/Vector2.h"

namespace Engine {

// A running hash of the inputs of a computation, to tell cheaply whether any changed.
struct SignatureHash {
  std::uint64_t value = 1469598103934665603ull;

  void AddBits(std::uint64_t v) { value ^= v + 0x9e3779b97f4a7c15ull + (value << 6) + (value >> 2); }
  // Hashes the bit pattern, not the number: 0 and -0 count as different.
  void AddFloat(float f) {
    std::uint32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    AddBits(bits);
  }
  void AddInt(long long i) { AddBits(static_cast<std::uint64_t>(i)); }
  void AddPointer(const void* p) { AddBits(reinterpret_cast<std::uintptr_t>(p)); }
  void AddVector(Vector2 v) {
    AddFloat(v.x);
    AddFloat(v.y);
  }
  void AddColor(Color c) {
    AddFloat(c.r);
    AddFloat(c.g);
    AddFloat(c.b);
    AddFloat(c.a);
  }
  void AddRect(const Rect& r) {
    AddFloat(r.x);
    AddFloat(r.y);
    AddFloat(r.width);
    AddFloat(r.height);
  }
  // The length goes in first, then whole 8-byte words, then a zero-padded tail: 10 bytes add the
  // length, one word and a tail of 2 bytes.
  void AddString(std::string_view s) {
    AddInt(static_cast<long long>(s.size()));
    std::uint64_t word = 0;
    size_t i = 0;
    for (; i + 8 <= s.size(); i += 8) {
      std::memcpy(&word, s.data() + i, 8);
      AddBits(word);
    }
    // Cleared so that bytes of the last full word don't leak into the tail.
    word = 0;
    std::memcpy(&word, s.data() + i, s.size() - i);
    AddBits(word);
  }
};

}  // namespace Engine
