// The check after every preparation covers every prepared number that an evaluation reads:
// an infinity or NaN put into any one of them is refused with the function's fatal line,
// while the infinities that the prepared records hold by design are not.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <memory>
#include <string>

#include "core/messages.h"
#include "store/coldstart.h"
#include "store/prepared_checks.h"
#include "tests/reference/reference_data.h"
#include "tests/support/temp_dir.h"

namespace vorn::test {
namespace {

// Every method on small uneven data, prepared in this process by the coldstart.
std::unique_ptr<FunctionStore> preparedStore() {
  reference::DataSet set;
  set.add(reference::randomCurve(1, 20, 1), 1);
  set.add(reference::monotoneCurve(2, 20, 2), 3);
  set.add(reference::randomGrid(3, 6, 5, 3), 2);
  set.add(reference::monotoneGrid(4, 5, 6, 4), 4);
  set.add(reference::scatteredNodes(5, 40, 5), 1);
  TempDir dir;
  set.writeTo(dir);
  auto store = std::make_unique<FunctionStore>();
  const std::filesystem::path previous = std::filesystem::current_path();
  std::filesystem::current_path(dir.path());
  {
    const LineCapture quiet;  // the banner
    coldstart(*store);
  }
  std::filesystem::current_path(previous);
  return store;
}

// The fatal line of the check for function n, or "" when it passes.
std::string checkLine(const FunctionStore& store, int n) {
  try {
    checkPreparedFinite(store, n);
  } catch (const FatalError& error) {
    return error.line();
  }
  return "";
}

TEST(PreparedChecks, EveryPreparedNumberIsCovered) {
  const std::unique_ptr<FunctionStore> owned = preparedStore();
  FunctionStore& s = *owned;
  for (int n = 1; n <= 5; ++n) ASSERT_EQ(checkLine(s, n), "") << n;

  const struct {
    const char* name;
    int n;
    double* number;
  } cases[] = {
      {"PCSX second derivative", 1, &s.coefA[1]->values[7]},
      {"PCSX piece coefficient", 1, &s.pieces[1]->piece[3].c[3]},
      {"PCSX last piece origin", 1, &s.pieces[1]->piece[20].x0},
      {"PCHX derivative", 2, &s.coefA[2]->values[20]},
      {"PCHX piece width", 2, &s.pieces[2]->piece[5].rh},
      {"PCSXYG row second derivative", 3, &s.coefA[3]->values[30]},
      {"PCSXYG cell datum", 3, &s.splineCells[3]->cell[BicubicCells::index(2, 3)].Q[3][3]},
      {"PCSXYG axis piece", 3, &s.splineCells[3]->y[5].q},
      {"PCHXYG FX", 4, &s.coefA[4]->values[1]},
      {"PCHXYG FY", 4, &s.coefB[4]->values[12]},
      {"PCHXYG FXY", 4, &s.coefC[4]->values[30]},
      {"PCHXYG cell coefficient", 4, &s.cells[4]->C[BicubicCells::index(4, 5)][3][3]},
      {"PCHXYG reciprocal width", 4, &s.cells[4]->rhy[2]},
      {"PCSXYS cubic coefficient", 5, &s.shepard[5]->A[9][40]},
      {"PCSXYS radius", 5, &s.shepard[5]->RW[3]},
      {"PCSXYS cell width", 5, &s.shepard[5]->DX},
      {"PCSXYS largest radius", 5, &s.shepard[5]->RMAX},
      {"PCSXYS gathered node", 5, &s.shepardNodes[5]->node[39].a[2]},
      {"PCSXYS gathered radius", 5, &s.shepardNodes[5]->node[0].r},
  };
  const std::string refusal = " cannot be prepared: its data overflow double precision (values "
                              "too large or knots too close).";
  for (const auto& c : cases) {
    const double kept = *c.number;
    for (const double bad : {std::numeric_limits<double>::quiet_NaN(), -HUGE_VAL}) {
      *c.number = bad;
      EXPECT_EQ(checkLine(s, c.n), "[VORN] Function " + std::to_string(c.n) + refusal)
          << c.name;
    }
    *c.number = kept;
    EXPECT_EQ(checkLine(s, c.n), "") << c.name;
  }

  // A gathered node whose squared radius underflows is tested by its distance: its bound
  // is infinite on purpose.
  s.shepardNodes[5]->node[7].farSq = HUGE_VAL;
  EXPECT_EQ(checkLine(s, 5), "");
}

}  // namespace
}  // namespace vorn::test
