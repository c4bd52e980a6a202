// Level lines of a sampled surface by marching squares. Header-only, so that the tests
// use exactly this code.
#pragma once

#include <cmath>
#include <vector>

namespace vorn::tool {

struct ContourSegment {
  double x1, y1, x2, y2;  // lattice coordinates: (i, j) is sample i of row j
};

// The segments of the line z = level through a lattice of `columns` x `rows` samples,
// z[j * columns + i] at lattice point (i, j). A sample counts as above the level when
// z >= level. A cell with a NaN corner is skipped. A saddle cell (opposite corners above)
// is resolved by the mean of its four corners.
inline std::vector<ContourSegment> contourSegments(const std::vector<double>& z, int columns,
                                                   int rows, double level) {
  std::vector<ContourSegment> segments;
  struct Corner {
    double x, y, z;
  };
  for (int j = 0; j + 1 < rows; ++j) {
    for (int i = 0; i + 1 < columns; ++i) {
      // Corners counter-clockwise from the lower left: a, b, c, d.
      const Corner corner[4] = {{double(i), double(j), z[j * columns + i]},
                                {double(i + 1), double(j), z[j * columns + i + 1]},
                                {double(i + 1), double(j + 1), z[(j + 1) * columns + i + 1]},
                                {double(i), double(j + 1), z[(j + 1) * columns + i]}};
      bool above[4];
      bool defined = true;
      for (int k = 0; k < 4; ++k) {
        defined = defined && !std::isnan(corner[k].z);
        above[k] = corner[k].z >= level;
      }
      if (!defined) continue;
      // Edge e joins corner e and corner e + 1: bottom, right, top, left.
      double crossX[4], crossY[4];
      int crossed[4];
      int count = 0;
      for (int e = 0; e < 4; ++e) {
        const Corner& p = corner[e];
        const Corner& q = corner[(e + 1) % 4];
        if (above[e] == above[(e + 1) % 4]) continue;
        const double t = (level - p.z) / (q.z - p.z);
        crossX[e] = p.x + t * (q.x - p.x);
        crossY[e] = p.y + t * (q.y - p.y);
        crossed[count++] = e;
      }
      auto join = [&](int e, int f) {
        segments.push_back({crossX[e], crossY[e], crossX[f], crossY[f]});
      };
      if (count == 2) {
        join(crossed[0], crossed[1]);
      } else if (count == 4) {
        const double centre = (corner[0].z + corner[1].z + corner[2].z + corner[3].z) / 4;
        if (above[0] == (centre >= level)) {
          join(0, 1);  // the line cuts off corners b and d
          join(2, 3);
        } else {
          join(3, 0);  // the line cuts off corners a and c
          join(1, 2);
        }
      }
    }
  }
  return segments;
}

}  // namespace vorn::tool
