#include "tests/reference/reference_data.h"

#include <algorithm>
#include <cmath>
#include <random>

#include "tests/reference/reference_eval.h"
#include "tests/support/temp_dir.h"

namespace vorn::reference {
namespace {

double uniform(std::mt19937_64& rng, double lo, double hi) {
  return std::uniform_real_distribution<double>(lo, hi)(rng);
}

std::vector<double> unevenKnots(std::mt19937_64& rng, int n) {
  std::vector<double> knots(static_cast<std::size_t>(n));
  double x = uniform(rng, -2.0, 2.0);
  for (double& knot : knots) {
    knot = x;
    x += uniform(rng, 0.3, 1.7);
  }
  return knots;
}

// Partial sums of increments drawn from [0.1, 1): strictly increasing.
std::vector<double> increasing(std::mt19937_64& rng, int n) {
  std::vector<double> values(static_cast<std::size_t>(n));
  double v = uniform(rng, -1.0, 1.0);
  for (double& value : values) {
    value = v;
    v += uniform(rng, 0.1, 1.0);
  }
  return values;
}

std::vector<double> randomValues(std::mt19937_64& rng, std::size_t count) {
  std::vector<double> values(count);
  for (double& value : values) value = uniform(rng, -1.0, 1.0);
  return values;
}

const TvalueList& list(const std::unique_ptr<TvalueList>& p) { return *p; }

// One coordinate: uniform over [lo, hi], or beyond lo by up to reachLo or beyond hi by up
// to reachHi.
double coordinate(std::mt19937_64& rng, double lo, double hi, double reachLo, double reachHi,
                  bool outside) {
  if (!outside) return uniform(rng, lo, hi);
  if (uniform(rng, 0.0, 1.0) < 0.5) return lo - uniform(rng, 0.0, reachLo);
  return hi + uniform(rng, 0.0, reachHi);
}

}  // namespace

FunctionData randomCurve(int number, int n, std::uint64_t seed) {
  std::mt19937_64 rng(seed);
  FunctionData f{number, unevenKnots(rng, n), {}, {}};
  f.f = randomValues(rng, f.x.size());
  return f;
}

FunctionData monotoneCurve(int number, int n, std::uint64_t seed) {
  std::mt19937_64 rng(seed);
  FunctionData f{number, unevenKnots(rng, n), {}, {}};
  f.f = increasing(rng, n);
  return f;
}

FunctionData randomGrid(int number, int nx, int ny, std::uint64_t seed) {
  std::mt19937_64 rng(seed);
  FunctionData f{number, unevenKnots(rng, nx), unevenKnots(rng, ny), {}};
  f.f = randomValues(rng, f.x.size() * f.y.size());
  return f;
}

FunctionData monotoneGrid(int number, int nx, int ny, std::uint64_t seed) {
  std::mt19937_64 rng(seed);
  FunctionData f{number, unevenKnots(rng, nx), unevenKnots(rng, ny), {}};
  const std::vector<double> a = increasing(rng, nx);
  const std::vector<double> b = increasing(rng, ny);
  // A sum of increasing terms and a small product of positive increasing terms.
  for (int i = 0; i < nx; ++i)
    for (int j = 0; j < ny; ++j)
      f.f.push_back(a[i] + b[j] + 0.05 * (a[i] - a[0] + 1) * (b[j] - b[0] + 1));
  return f;
}

FunctionData monotoneAlongXGrid(int number, int nx, int ny, std::uint64_t seed) {
  std::mt19937_64 rng(seed);
  FunctionData f{number, unevenKnots(rng, nx), unevenKnots(rng, ny), {}};
  const std::vector<double> a = increasing(rng, nx);
  const std::vector<double> scale = randomValues(rng, static_cast<std::size_t>(ny));
  const std::vector<double> shift = randomValues(rng, static_cast<std::size_t>(ny));
  // Along X: a times a positive factor; along Y the factor and the shift wander.
  for (int i = 0; i < nx; ++i)
    for (int j = 0; j < ny; ++j) f.f.push_back(a[i] * (1 + 0.3 * scale[j]) + 2 * shift[j]);
  return f;
}

FunctionData scatteredNodes(int number, int n, std::uint64_t seed) {
  std::mt19937_64 rng(seed);
  FunctionData f{number, {}, {}, {}};
  for (int k = 0; k < n; ++k) {
    const double x = uniform(rng, 0.0, 32.0);
    const double y = uniform(rng, 0.0, 32.0);
    f.x.push_back(x);
    f.y.push_back(y);
    f.f.push_back(std::sin(0.3 * x) * std::cos(0.2 * y) + 0.1 * uniform(rng, -1.0, 1.0));
  }
  return f;
}

void DataSet::add(FunctionData function, int kindLine) {
  functions_.push_back(std::move(function));
  kindLines_.push_back(kindLine);
}

Method DataSet::method(std::size_t i) const {
  const bool twoDim = !functions_[i].y.empty();
  switch (kindLines_[i]) {
    case 1: return twoDim ? Method::PCSXYS : Method::PCSX;
    case 2: return twoDim ? Method::PCSXYG : Method::none;
    case 3: return twoDim ? Method::none : Method::PCHX;
    case 4:
    case 5: return twoDim ? Method::PCHXYG : Method::none;
    default: return Method::none;
  }
}

void DataSet::writeTo(const test::TempDir& dir) const {
  std::vector<std::vector<int>> lines(5);
  for (std::size_t i = 0; i < functions_.size(); ++i)
    lines[static_cast<std::size_t>(kindLines_[i] - 1)].push_back(functions_[i].number);
  test::writeInputFiles(dir, functions_, lines);
}

const std::vector<StandardFunction>& standardFunctions() {
  static const std::vector<StandardFunction> functions{
      {1, Method::PCSX, 1, 16, 0, "16"},        {2, Method::PCSX, 1, 128, 0, "128"},
      {3, Method::PCSX, 1, 1024, 0, "1024"},    {4, Method::PCHX, 3, 16, 0, "16"},
      {5, Method::PCHX, 3, 128, 0, "128"},      {6, Method::PCHX, 3, 1024, 0, "1024"},
      {7, Method::PCSXYG, 2, 8, 8, "8x8"},      {8, Method::PCSXYG, 2, 32, 32, "32x32"},
      {9, Method::PCSXYG, 2, 5, 17, "5x17"},    {10, Method::PCHXYG, 4, 8, 8, "8x8"},
      {11, Method::PCHXYG, 4, 32, 32, "32x32"}, {12, Method::PCHXYG, 5, 12, 9, "12x9"},
      {13, Method::PCSXYS, 1, 100, 0, "100"},   {14, Method::PCSXYS, 1, 1024, 0, "1024"},
  };
  return functions;
}

DataSet standardDataSet() {
  DataSet set;
  for (const StandardFunction& s : standardFunctions()) {
    const auto seed = static_cast<std::uint64_t>(1000 + s.number);
    switch (s.method) {
      case Method::PCSX: set.add(randomCurve(s.number, s.nx, seed), s.kindLine); break;
      case Method::PCHX: set.add(monotoneCurve(s.number, s.nx, seed), s.kindLine); break;
      case Method::PCSXYG: set.add(randomGrid(s.number, s.nx, s.ny, seed), s.kindLine); break;
      case Method::PCHXYG:
        set.add(s.kindLine == 4 ? monotoneGrid(s.number, s.nx, s.ny, seed)
                                : monotoneAlongXGrid(s.number, s.nx, s.ny, seed),
                s.kindLine);
        break;
      case Method::PCSXYS: set.add(scatteredNodes(s.number, s.nx, seed), s.kindLine); break;
      case Method::none: break;
    }
  }
  return set;
}

DataSet maximalDataSet() {
  DataSet set;
  for (int n = 1; n <= maxFunctions; ++n) {
    const auto seed = static_cast<std::uint64_t>(5000 + n);
    switch ((n - 1) % 5) {
      case 0: set.add(randomCurve(n, listCapacity, seed), 1); break;
      case 1: set.add(scatteredNodes(n, listCapacity, seed), 1); break;
      case 2: set.add(randomGrid(n, gridCapacity, gridCapacity, seed), 2); break;
      case 3: set.add(monotoneCurve(n, listCapacity, seed), 3); break;
      default:
        if (n % 2 == 0)
          set.add(monotoneGrid(n, gridCapacity, gridCapacity, seed), 4);
        else
          set.add(monotoneAlongXGrid(n, gridCapacity, gridCapacity, seed), 5);
        break;
    }
  }
  return set;
}

std::vector<Point> randomPoints(const PreparedStore& store, int n, Method method, int count,
                                double outsideShare, std::uint64_t seed) {
  std::mt19937_64 rng(seed);
  const TvalueList& X = list(store.xKnots[n]);
  std::vector<Point> points;
  points.reserve(static_cast<std::size_t>(count));

  if (method == Method::PCSXYS) {
    const TvalueList& Y = list(store.yKnots[n]);
    const auto [xlo, xhi] = std::minmax_element(X.values + 1, X.values + 1 + X.count);
    const auto [ylo, yhi] = std::minmax_element(Y.values + 1, Y.values + 1 + X.count);
    const double spacing = std::sqrt((*xhi - *xlo) * (*yhi - *ylo) / X.count);
    while (static_cast<int>(points.size()) < count) {
      const bool outside = uniform(rng, 0.0, 1.0) < outsideShare;
      const int which = outside ? std::uniform_int_distribution<int>(0, 2)(rng) : -1;
      const Point p{coordinate(rng, *xlo, *xhi, spacing, spacing, which == 0 || which == 2),
                    coordinate(rng, *ylo, *yhi, spacing, spacing, which == 1 || which == 2)};
      EvalResult ignored;
      if (stepByStepPCSXYS(store, n, p.x, p.y, ignored) == 0) points.push_back(p);
    }
    return points;
  }

  const int nx = X.count;
  const double xReachLo = X.values[2] - X.values[1];
  const double xReachHi = X.values[nx] - X.values[nx - 1];
  const bool twoDim = method == Method::PCSXYG || method == Method::PCHXYG;
  for (int k = 0; k < count; ++k) {
    const bool outside = uniform(rng, 0.0, 1.0) < outsideShare;
    if (!twoDim) {
      points.push_back(
          {coordinate(rng, X.values[1], X.values[nx], xReachLo, xReachHi, outside), 0.0});
      continue;
    }
    const TvalueList& Y = list(store.yKnots[n]);
    const int ny = Y.count;
    const int which = outside ? std::uniform_int_distribution<int>(0, 2)(rng) : -1;
    points.push_back(
        {coordinate(rng, X.values[1], X.values[nx], xReachLo, xReachHi, which == 0 || which == 2),
         coordinate(rng, Y.values[1], Y.values[ny], Y.values[2] - Y.values[1],
                    Y.values[ny] - Y.values[ny - 1], which == 1 || which == 2)});
  }
  return points;
}

std::vector<Point> nodesAndCellMiddles(const FunctionData& f) {
  std::vector<Point> points;
  for (std::size_t i = 0; i < f.x.size(); ++i) {
    for (std::size_t j = 0; j < f.y.size(); ++j) {
      points.push_back({f.x[i], f.y[j]});
      if (i + 1 < f.x.size() && j + 1 < f.y.size())
        points.push_back({(f.x[i] + f.x[i + 1]) / 2, (f.y[j] + f.y[j + 1]) / 2});
    }
  }
  return points;
}

std::vector<Point> pchxygPointsOver(const PreparedStore& store, int n, const FunctionData& f,
                                    double outside) {
  std::vector<Point> points =
      randomPoints(store, n, Method::PCHXYG, 300, outside, static_cast<std::uint64_t>(n));
  if (outside > 0) return points;
  for (const Point& p : nodesAndCellMiddles(f)) points.push_back(p);
  return points;
}

double smallestSpacing(const std::vector<double>& knots) {
  double h = knots[1] - knots[0];
  for (std::size_t k = 2; k < knots.size(); ++k) h = std::min(h, knots[k] - knots[k - 1]);
  return h;
}

std::array<double, 7> outputsOf(const EvalResult& r) {
  return {r.value, r.grad[0], r.grad[1], r.hess[0], r.hess[1], r.hess[2], r.hess[3]};
}

FunctionData irregularGrid() {
  std::mt19937 random(11);
  std::uniform_real_distribution<double> value(-5.0, 5.0);
  FunctionData f{0, {-3, -1, 0, 0.5, 2, 6}, {0, 0.1, 1, 1.5, 4.2, 4.5, 8, 9}, {}};
  f.f = test::gridValues(f.x, f.y, [&](double, double) { return value(random); });
  return f;
}

double cubic(double x, double y) { return 1 + x - 2 * y + x * x * y - 0.5 * x * y * y + y * y * y; }

FunctionData scatteredCubic(int n, unsigned seed) {
  std::mt19937 gen(seed);
  std::uniform_real_distribution<double> u(0.0, 1.0);
  FunctionData f;
  for (int k = 0; k < n; ++k) {
    f.x.push_back(u(gen));
    f.y.push_back(u(gen));
    f.f.push_back(cubic(f.x.back(), f.y.back()));
  }
  return f;
}

double valueMagnitude(const FunctionStore& store, int n) {
  const TvalueList& F = list(store.fValues[n]);
  double magnitude = 0;
  for (int k = 1; k <= F.count; ++k) magnitude = std::max(magnitude, std::fabs(F.values[k]));
  return magnitude;
}

}  // namespace vorn::reference
