// The messages of the Hermite derivative setting, in one table: PCHIC and its parts only
// return their IERR codes, and this turns PCHIC's failure code into the lines that tell
// the modeller what failed. A part's failure shows as the part's own line, then the line
// of each routine that passed it on; the last line is the fatal one.
#include <iterator>
#include <string>

#include "core/messages.h"
#include "numerics/pchic.h"

namespace vorn {
namespace {

struct PchicLine {
  const char* text;  // followed by the IERR value it reports
  int IERR;
};

struct PchicFailure {
  int IERR;                 // PCHIC's code
  PchicLine reported[2];    // lines written before the fatal one (text nullptr: none)
  PchicLine fatalLine;      // IERR 0: PCHIC's own code
};

constexpr PchicFailure failures[] = {
    {-1, {}, {"PCHIC NUMBER OF DATA POINTS LESS THAN TWO. IERR=", 0}},
    {-2, {}, {"PCHIC INCREMENT LESS THAN ONE. IERR=", 0}},
    {-3, {}, {"PCHIC X-ARRAY NOT STRICTLY INCREASING. IERR=", 0}},
    {-4, {}, {"PCHIC IC OUT OF RANGE. IERR=", 0}},
    {-5, {}, {"PCHIC IC OUT OF RANGE. IERR=", 0}},
    {-6, {}, {"PCHIC IC OUT OF RANGE. IERR=", 0}},
    {-7, {}, {"PCHIC WORK ARRAY TOO SMALL. IERR=", 0}},
    // PCHSW refused the derivatives of an extremum's interval; PCHCS passed it on.
    {-8, {{"PCHSW D1 AND/OR D2 INVALID. IERR=", -1}}, {"PCHIC ERROR RETURN FROM PCHCS. IERR=", 0}},
    // PCHDF was given fewer than three points; PCHCE passed it on.
    {-9,
     {{"PCHDF K LESS THAN THREE. IERR=", -1}, {"PCHCE ERROR RETURN FROM PCHDF. IERR=", -1}},
     {"PCHIC ERROR RETURN FROM PCHCE. IERR=", 0}},
    // PCHSW's radical came out negative (by rounding only): its own line is the fatal one.
    {-10, {}, {"PCHSW NEGATIVE RADICAL. IERR=", -2}},
};

std::string lineOf(const PchicLine& line, int IERR) {
  return line.text + formatInt(line.IERR != 0 ? line.IERR : IERR);
}

}  // namespace

void failPCHIC(int IERR) {
  for (const PchicFailure& failure : failures) {
    if (failure.IERR != IERR) continue;
    for (const PchicLine& line : failure.reported)
      if (line.text != nullptr) writeVornLine(lineOf(line, IERR));
    fatal(lineOf(failure.fatalLine, IERR));
  }
  // Not a failure code of PCHIC: no caller passes one.
  fatal("PCHIC IERR=" + formatInt(IERR));
}

}  // namespace vorn
