# Reads ctest's JUnit report (--output-junit): prints "PASSED FAILED SKIPPED", appends a
# "skip<TAB>test<TAB>reason" line to the file `summary` for every skipped test, and shows
# the output of every failed test to the file `failures`.
#   awk -v summary=FILE -v failures=FILE -f junit.awk REPORT
function attribute(line, name,    rest) {
  if (!match(line, name "=\"[^\"]*\"")) return ""
  rest = substr(line, RSTART + length(name) + 2, RLENGTH - length(name) - 3)
  return unescape(rest)
}
function unescape(text) {
  gsub(/&lt;/, "<", text); gsub(/&gt;/, ">", text); gsub(/&quot;/, "\"", text)
  gsub(/&apos;/, "'", text); gsub(/&amp;/, "\\&", text)
  return text
}
function finish() {
  if (name == "") return
  if (status == "run") {
    ++passed
  } else if (status == "disabled" || (status == "notrun" && skipMessage ~ /^SKIP_/)) {
    ++skipped
    if (reason == "") reason = status == "disabled" ? "disabled" : skipMessage
    printf "skip\t%s\t%s\n", name, reason >> summary
  } else {
    ++failed
    printf "---- FAILED: %s (%s)\n%s", name, status == "notrun" ? skipMessage : "failed", output > failures
  }
  name = ""
}
BEGIN { passed = failed = skipped = 0 }
/<testcase / {
  finish()
  name = attribute($0, "name"); status = attribute($0, "status")
  skipMessage = reason = output = ""; inOutput = afterSkipped = 0
}
/<skipped / { skipMessage = attribute($0, "message") }
/<system-out>/ { inOutput = 1; sub(/.*<system-out>/, "") }
inOutput {
  line = $0
  if (sub(/<\/system-out>.*/, "", line)) inOutput = 0
  line = unescape(line)
  output = output line "\n"
  if (afterSkipped && reason == "" && line !~ /^\[/) reason = line
  afterSkipped = line ~ /: Skipped$/
}
END {
  finish()
  print passed, failed, skipped
}
