// The Givens rotations of the cubic Shepard set-up (CSHEP2), GIVENS and ROTATE, and the
// rotation of a fit's equations into its triangular factor, written once for a choice of
// registers: `Lanes` doubles at a time. Included by the set-up and by its AVX2 variant,
// which is compiled for another instruction set: everything here is a type, a template or
// local to each file that includes it, so that no AVX2 code can stand in for the set-up's
// own. Internal to the toms790 unit.
#pragma once

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include <algorithm>
#include <cmath>
#include <type_traits>
#include <utility>

namespace vorn {

inline constexpr int shepardMaxNeighbours = 40;  // neighbours considered for one node

// The work matrix: equations 1..9 hold the triangle, equations 10 onward are scratch
// slots for the equations on their way in, one slot for each equation rotated in at the
// same time: every equation of a fit (or of a widening) goes in at once. B[e][i] is entry
// i of equation e: entries 1..9 multiply the scaled coefficients, entry 10 is the
// right-hand side, and the entries after it are room for the rotations that work on up to
// widestLanes entries at a time.
inline constexpr int rotatedTogether = shepardMaxNeighbours;
inline constexpr int firstScratch = 10;
inline constexpr int widestLanes = 4;
using WorkMatrix = double[firstScratch + rotatedTogether][10 + widestLanes];

// Rotates the equations in the slots E[0..count-1], in this order, into the triangle (see
// rotateIn below), four entries at a time; only where the processor runs AVX2.
void rotateInAvx2(WorkMatrix& B, int count, const int* E, const int* first, const int* last);

namespace {

// The plane rotation (C, S) that zeroes B against A: A becomes the rotated pivot, B a
// value from which the rotation could be rebuilt. Inline, with C and S as its value, so
// that they stay in registers on their way to ROTATE.
struct Rotation {
  double C;
  double S;
};
inline Rotation GIVENS(double& A, double& B) {
  if (std::abs(A) > std::abs(B)) {
    const double U = A + A;
    const double V = B / U;
    const double R = std::sqrt(0.25 + V * V) * U;
    const double C = A / R;
    const double S = V * (C + C);
    B = S;
    A = R;
    return {C, S};
  }
  if (B != 0.0) {
    const double U = B + B;
    const double V = A / U;
    A = std::sqrt(0.25 + V * V) * U;
    const double S = B / A;
    const double C = V * (S + S);
    B = 1.0;
    if (C != 0.0) B = 1.0 / C;
    return {C, S};
  }
  return {1.0, 0.0};
}

// Registers of `width` doubles: broadcast(a), load(p) and store(p, v) of width doubles
// from p, and the lane-wise add(a, b) and mul(a, b), each lane rounding as double
// arithmetic does. Two at a time in SSE2 registers, or one at a time without them.
#ifdef __SSE2__
struct BaselineLanes {
  static constexpr int width = 2;
  using V = __m128d;
  static V broadcast(double a) { return _mm_set1_pd(a); }
  static V load(const double* p) { return _mm_loadu_pd(p); }
  static void store(double* p, V v) { _mm_storeu_pd(p, v); }
  static V add(V a, V b) { return _mm_add_pd(a, b); }
  static V mul(V a, V b) { return _mm_mul_pd(a, b); }
};
#else
struct BaselineLanes {
  static constexpr int width = 1;
  using V = double;
  static V broadcast(double a) { return a; }
  static V load(const double* p) { return *p; }
  static void store(double* p, V v) { *p = v; }
  static V add(V a, V b) { return a + b; }
  static V mul(V a, V b) { return a * b; }
};
#endif

// Applies the rotation (C, S) to the pairs (X(i), Y(i)), i = 1..N, Lanes::width pairs at
// a time: X and Y have room for whole registers of entries (from 1), and an entry past N,
// whatever it holds, is rotated along without being read by anyone. Each entry gets
// exactly the operations of one pair at a time: x = C*xi + S*yi, y = -S*xi + C*yi.
template <class Lanes>
inline void ROTATE(int N, double C, double S, double* X, double* Y) {
  static_assert(Lanes::width <= widestLanes, "the work matrix has room for the last register");
  const auto c = Lanes::broadcast(C);
  const auto s = Lanes::broadcast(S);
  const auto minusS = Lanes::broadcast(-S);
  for (int I = 1; I <= N; I += Lanes::width) {
    const auto XI = Lanes::load(X + I);
    const auto YI = Lanes::load(Y + I);
    Lanes::store(X + I, Lanes::add(Lanes::mul(c, XI), Lanes::mul(s, YI)));
    Lanes::store(Y + I, Lanes::add(Lanes::mul(minusS, XI), Lanes::mul(c, YI)));
  }
}

// One step: the rotation of equation J of the triangle and equation E that zeroes entry J
// of E, applied to entries J+1..10 of both. J is a constant, so that ROTATE unrolls.
template <class Lanes, int J>
void rotateStep(WorkMatrix& B, int E) {
  const auto [C, S] = GIVENS(B[J][J], B[E][J]);
  ROTATE<Lanes>(10 - J, C, S, &B[J][J], &B[E][J]);
}

// The steps of round t: every equation g whose step J = t - g lies in first[g]..last[g].
template <class Lanes, int... J>
void rotateRound(WorkMatrix& B, int t, int count, const int* E, const int* first,
                 const int* last, std::integer_sequence<int, J...>) {
  const auto step = [&](auto row) {
    constexpr int Jc = decltype(row)::value;
    const int g = t - Jc;
    if (g >= 0 && g < count && Jc >= first[g] && Jc <= last[g]) rotateStep<Lanes, Jc>(B, E[g]);
  };
  (step(std::integral_constant<int, J + 1>{}), ...);
}

// Rotates the equations in the slots E[0..count-1], in this order, into the triangle:
// equation g through the rows first[g]..last[g], where first[g] does not decrease with g,
// and an equation that goes into the triangle itself (its slot is a row of the triangle)
// ends before the rows it becomes. Each equation takes the steps of one at a time, and
// equation g takes step J in round g + J, just after equation g - 1 has taken it, so that
// every step sees exactly the rows it sees when the equations go in one after another; the
// steps of one round are independent, so the processor overlaps them.
template <class Lanes>
void rotateIn(WorkMatrix& B, int count, const int* E, const int* first, const int* last) {
  int end = 0;
  for (int g = 0; g < count; ++g) end = std::max(end, last[g] + g);
  for (int t = 1; t <= end; ++t)
    rotateRound<Lanes>(B, t, count, E, first, last, std::make_integer_sequence<int, 9>{});
}

}  // namespace
}  // namespace vorn
