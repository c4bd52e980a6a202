#include "tests/support/process.h"

#include <cstdio>

#ifdef _WIN32
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#else
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace vorn::test {

#ifdef _WIN32
ProcessResult runProcess(const std::string& program, const std::vector<std::string>& args,
                         const std::string& cwd) {
  // _spawn with redirected handles is awkward; go through the command interpreter into a
  // file, read back in binary.
  const std::filesystem::path outFile = std::filesystem::path(cwd) / "vorn-test-stdout.bin";
  std::string command = "cd /d \"" + cwd + "\" && \"" + program + "\"";
  for (const std::string& a : args) command += " \"" + a + "\"";
  command += " > \"" + outFile.string() + "\" 2>NUL";
  ProcessResult result;
  result.exitStatus = std::system(("\"" + command + "\"").c_str());
  std::ifstream in(outFile, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  result.out = bytes.str();
  in.close();
  std::filesystem::remove(outFile);
  return result;
}
#else
ProcessResult runProcess(const std::string& program, const std::vector<std::string>& args,
                         const std::string& cwd) {
  ProcessResult result;
  int pipeFds[2];
  if (pipe(pipeFds) != 0) return result;
  std::fflush(nullptr);
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(pipeFds[1], 1);
    close(pipeFds[0]);
    close(pipeFds[1]);
    const int devNull = open("/dev/null", O_WRONLY);
    if (devNull >= 0) dup2(devNull, 2);
    if (chdir(cwd.c_str()) != 0) _exit(127);
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(program.c_str(), argv.data());
    _exit(127);
  }
  close(pipeFds[1]);
  char buffer[4096];
  ssize_t n;
  while ((n = read(pipeFds[0], buffer, sizeof buffer)) > 0)
    result.out.append(buffer, static_cast<std::size_t>(n));
  close(pipeFds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  result.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}
#endif

std::string toolPath() { return VORN_TOOL_PATH; }
std::string libraryPath() { return VORN_LIBRARY_PATH; }
std::string probePath() { return VORN_PROBE_PATH; }

ProcessResult runProbe(const std::string& cwd, const std::vector<std::string>& evalArgs) {
  std::vector<std::string> args{libraryPath()};
  args.insert(args.end(), evalArgs.begin(), evalArgs.end());
  return runProcess(probePath(), args, cwd);
}

}  // namespace vorn::test
