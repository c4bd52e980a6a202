// The floor: what one evaluation costs when nothing but the arithmetic is left. A
// branch-free binary search over the same uneven knots as the benchmarked functions, then
// one precomputed cubic piece (four coefficients in powers of x - X(k)) with its first and
// second derivative, or one precomputed bicubic cell (sixteen coefficients in powers of
// x - X(i) and y - Y(j)) with its gradient and Hessian. The coefficients are random: the
// cost does not depend on them.
#include <benchmark/benchmark.h>

#include <array>
#include <random>
#include <string>

#include "bench/workload.h"

namespace vorn::bench {
namespace {

// The last k in 0..n-2 with knots[k] <= x (0 below and for NaN): the piece of x, found
// with a loop whose trip count depends on n only and a conditional move per step.
inline std::size_t pieceOf(const double* knots, std::size_t n, double x) {
  const double* base = knots;
  std::size_t length = n - 1;
  while (length > 1) {
    const std::size_t half = length / 2;
    base = base[half] <= x ? base + half : base;
    length -= half;
  }
  return static_cast<std::size_t>(base - knots);
}

struct Curve {
  std::vector<double> knots;
  std::vector<std::array<double, 4>> pieces;
};

struct Surface {
  std::vector<double> xKnots, yKnots;
  std::vector<std::array<double, 16>> cells;  // cell (i, j) at i * (ny - 1) + j
};

struct Result1 {
  double value, first, second;
};

struct Result2 {
  double value, gx, gy, hxx, hxy, hyy;
};

[[gnu::noinline]] Result1 evalCurve(const Curve& c, double x) {
  const std::size_t k = pieceOf(c.knots.data(), c.knots.size(), x);
  const std::array<double, 4>& a = c.pieces[k];
  const double t = x - c.knots[k];
  return {((a[3] * t + a[2]) * t + a[1]) * t + a[0], (3 * a[3] * t + 2 * a[2]) * t + a[1],
          6 * a[3] * t + 2 * a[2]};
}

[[gnu::noinline]] Result2 evalSurface(const Surface& s, double x, double y) {
  const std::size_t ny = s.yKnots.size();
  const std::size_t i = pieceOf(s.xKnots.data(), s.xKnots.size(), x);
  const std::size_t j = pieceOf(s.yKnots.data(), ny, y);
  const std::array<double, 16>& c = s.cells[i * (ny - 1) + j];
  const double u = x - s.xKnots[i];
  const double v = y - s.yKnots[j];
  // Per power b of u (row b of c holds the powers of v): the cubic in v and its two
  // derivatives, then Horner along u.
  double p[4], pv[4], pvv[4];
  for (int b = 0; b < 4; ++b) {
    const double* r = &c[4 * b];
    p[b] = ((r[3] * v + r[2]) * v + r[1]) * v + r[0];
    pv[b] = (3 * r[3] * v + 2 * r[2]) * v + r[1];
    pvv[b] = 6 * r[3] * v + 2 * r[2];
  }
  return {((p[3] * u + p[2]) * u + p[1]) * u + p[0],
          (3 * p[3] * u + 2 * p[2]) * u + p[1],
          ((pv[3] * u + pv[2]) * u + pv[1]) * u + pv[0],
          6 * p[3] * u + 2 * p[2],
          (3 * pv[3] * u + 2 * pv[2]) * u + pv[1],
          ((pvv[3] * u + pvv[2]) * u + pvv[1]) * u + pvv[0]};
}

std::vector<double> knotsOf(const TvalueList& list) {
  return {list.values + 1, list.values + 1 + list.count};
}

template <std::size_t N>
std::vector<std::array<double, N>> randomTables(std::size_t count) {
  std::mt19937_64 rng(42);
  std::uniform_real_distribution<double> coefficient(-1.0, 1.0);
  std::vector<std::array<double, N>> tables(count);
  for (auto& table : tables)
    for (double& c : table) c = coefficient(rng);
  return tables;
}

void curveBenchmark(benchmark::State& state, const Curve& curve, const std::vector<Point>& points) {
  const std::size_t mask = Workload::pointCount - 1;
  std::size_t i = 0;
  for (auto _ : state) {
    const Result1 r = evalCurve(curve, points[i & mask].x);
    benchmark::DoNotOptimize(r);
    ++i;
  }
}

void surfaceBenchmark(benchmark::State& state, const Surface& surface,
                      const std::vector<Point>& points) {
  const std::size_t mask = Workload::pointCount - 1;
  std::size_t i = 0;
  for (auto _ : state) {
    const Point& p = points[i & mask];
    const Result2 r = evalSurface(surface, p.x, p.y);
    benchmark::DoNotOptimize(r);
    ++i;
  }
}

}  // namespace

void registerFloorBenchmarks(const Workload& workload) {
  // Kept for the life of the program: the registered benchmarks refer to them.
  static std::vector<Curve> curves;
  static std::vector<Surface> surfaces;
  curves.reserve(3);
  surfaces.reserve(2);
  for (const char* size : {"16", "128", "1024"}) {
    const StandardFunction& f = Workload::function(Method::PCSX, size);
    const std::vector<double> knots = knotsOf(*workload.store().xKnots[f.number]);
    curves.push_back({knots, randomTables<4>(knots.size() - 1)});
    addBenchmark(std::string("floor1d/") + size, curveBenchmark, std::cref(curves.back()),
                 std::cref(workload.points(f.number, false)))
        ->Unit(benchmark::kNanosecond);
  }
  for (const char* size : {"8x8", "32x32"}) {
    const StandardFunction& f = Workload::function(Method::PCSXYG, size);
    Surface s{knotsOf(*workload.store().xKnots[f.number]),
              knotsOf(*workload.store().yKnots[f.number]),
              {}};
    s.cells = randomTables<16>((s.xKnots.size() - 1) * (s.yKnots.size() - 1));
    surfaces.push_back(std::move(s));
    addBenchmark(std::string("floor2d/") + size, surfaceBenchmark, std::cref(surfaces.back()),
                 std::cref(workload.points(f.number, false)))
        ->Unit(benchmark::kNanosecond);
  }
}

}  // namespace vorn::bench
