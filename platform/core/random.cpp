/*
 * Draws pseudo-random numbers from a 64-bit state that Next advances by a multiply and an add. The
 * static Random calls share one generator, seeded with 1 until InitState reseeds it, so their
 * results depend on the seed and the order of calls.
 */
#include "platform/core/random.h"

namespace tov {
namespace {
Pcg32& Global() {
  static Pcg32 gen(1);
  return gen;
}
}  // namespace

void Pcg32::Seed(uint64_t seed) {
  state_ = 0;
  // The increment must be odd for the state to run through its full period. The shift drops the
  // seed's top bit, which still reaches the state through the xor below.
  inc_ = (seed << 1u) | 1u;
  Next();
  state_ += 0x853c49e6748fea9bULL ^ seed;
  Next();
}

uint32_t Pcg32::Next() {
  uint64_t old = state_;
  state_ = old * 6364136223846793005ULL + inc_;
  uint32_t xorshifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
  uint32_t rot = static_cast<uint32_t>(old >> 59u);
  return (xorshifted >> rot) | (xorshifted << ((-rot) & 31));
}

int Pcg32::Range(int minInclusive, int maxExclusive) {
  if (maxExclusive <= minInclusive) return minInclusive;
  // Subtracted in 64 bits because the difference can overflow int: INT_MIN to INT_MAX gives
  // 4294967295, which still fits uint32_t.
  uint32_t span = static_cast<uint32_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
  // Rejection keeps every value equally likely.
  uint32_t limit = UINT32_MAX - UINT32_MAX % span;
  uint32_t r;
  // For a span of 6 the limit is 4294967292, so only the top four draws are thrown back.
  do r = Next(); while (r >= limit);
  return static_cast<int>(static_cast<int64_t>(minInclusive) + r % span);
}

float Pcg32::Unit() { return static_cast<float>(Next() >> 8) / static_cast<float>((1u << 24) - 1); }

void Random::InitState(uint64_t seed) { Global().Seed(seed); }
int Random::Range(int minInclusive, int maxExclusive) { return Global().Range(minInclusive, maxExclusive); }
float Random::Range(float lo, float hi) { return lo + (hi - lo) * Global().Unit(); }
float Random::value() { return Global().Unit(); }
uint32_t Random::NextU32() { return Global().Next(); }

}  // namespace tov
