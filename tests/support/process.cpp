#include "tests/support/process.h"

#include <cstdio>
#include <filesystem>

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace vorn::test {

#ifdef _WIN32
namespace {

// One argument as the C runtime of the child splits its command line: in quotes, with
// the backslashes before a quote (or before the closing quote) doubled.
std::string quotedArgument(const std::string& arg) {
  std::string out = "\"";
  std::size_t backslashes = 0;
  for (const char c : arg) {
    if (c == '\\') {
      ++backslashes;
      continue;
    }
    out.append(c == '"' ? 2 * backslashes + 1 : backslashes, '\\');
    backslashes = 0;
    out += c;
  }
  out.append(2 * backslashes, '\\');
  out += '"';
  return out;
}

// Closes a handle when it goes out of scope.
struct HandleGuard {
  HANDLE handle;
  ~HandleGuard() {
    if (handle != nullptr && handle != INVALID_HANDLE_VALUE) CloseHandle(handle);
  }
};

}  // namespace

ProcessResult runProcess(const std::string& program, const std::vector<std::string>& args,
                         const std::string& cwd) {
  ProcessResult result;
  SECURITY_ATTRIBUTES inheritable{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  HANDLE readEnd = nullptr;
  HANDLE writeEnd = nullptr;
  if (!CreatePipe(&readEnd, &writeEnd, &inheritable, 0)) return result;
  HandleGuard readGuard{readEnd};
  HandleGuard writeGuard{writeEnd};
  SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);
  // Standard input reads nothing, standard error is discarded.
  HandleGuard nul{CreateFileA("NUL", GENERIC_READ | GENERIC_WRITE,
                              FILE_SHARE_READ | FILE_SHARE_WRITE, &inheritable, OPEN_EXISTING,
                              0, nullptr)};

  std::string commandLine = quotedArgument(program);
  for (const std::string& a : args) commandLine += " " + quotedArgument(a);
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = nul.handle;
  startup.hStdOutput = writeEnd;
  startup.hStdError = nul.handle;
  PROCESS_INFORMATION child{};
  std::fflush(nullptr);
  if (!CreateProcessA(program.c_str(), commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr,
                      cwd.c_str(), &startup, &child))
    return result;
  HandleGuard processGuard{child.hProcess};
  HandleGuard threadGuard{child.hThread};
  // Only the child holds the write end now: the reads below end when it exits.
  CloseHandle(writeEnd);
  writeGuard.handle = nullptr;

  char buffer[4096];
  DWORD n = 0;
  while (ReadFile(readEnd, buffer, sizeof buffer, &n, nullptr) && n > 0) result.out.append(buffer, n);
  WaitForSingleObject(child.hProcess, INFINITE);
  DWORD code = 0;
  GetExitCodeProcess(child.hProcess, &code);
  // Codes from 0xC0000000 on are exceptions that ended the process (access violation,
  // stack overflow, abort...), not an exit status.
  result.exitStatus = code >= 0xC0000000u ? -1 : static_cast<int>(code);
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

namespace {

// The build's programs, made absolute once at start-up, before any test changes the
// current folder: a Windows build run under Wine names them from the Linux root
// ("/work/..."), which Windows resolves against the drive of the current folder.
const std::string toolFile = std::filesystem::absolute(VORN_TOOL_PATH).string();
const std::string libraryFile = std::filesystem::absolute(VORN_LIBRARY_PATH).string();
const std::string probeFile = std::filesystem::absolute(VORN_PROBE_PATH).string();

}  // namespace

std::string toolPath() { return toolFile; }
std::string libraryPath() { return libraryFile; }
std::string probePath() { return probeFile; }

ProcessResult runProbe(const std::string& cwd, const std::vector<std::string>& evalArgs) {
  std::vector<std::string> args{libraryPath()};
  args.insert(args.end(), evalArgs.begin(), evalArgs.end());
  return runProcess(probePath(), args, cwd);
}

}  // namespace vorn::test
