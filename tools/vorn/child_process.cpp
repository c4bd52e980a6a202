#include "tools/vorn/child_process.h"

#include <cstdio>

#include "tools/loader/library.h"
#include "tools/vorn/arguments.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/wait.h>

#include <cerrno>
#include <unistd.h>
#endif

namespace vorn::tool {
namespace {

#ifdef _WIN32
constexpr const char* toolFileName = "vorn.exe";

// One argument quoted for CommandLineToArgvW and the C runtime's parser: backslashes are
// literal unless they precede a quote.
std::string quoted(const std::string& arg) {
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
  return out + "\"";
}
#else
constexpr const char* toolFileName = "vorn";
#endif

}  // namespace

#ifdef _WIN32
ChildResult runSelf(const std::vector<std::string>& args) {
  const std::string program = executableFolder() + toolFileName;
  std::string commandLine = quoted(program);
  for (const std::string& arg : args) commandLine += " " + quoted(arg);

  SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  HANDLE readEnd = nullptr;
  HANDLE writeEnd = nullptr;
  if (!CreatePipe(&readEnd, &writeEnd, &inherit, 0))
    throw ToolError("cannot create a pipe for " + program, 1);
  SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);

  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
  startup.hStdOutput = writeEnd;
  startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
  PROCESS_INFORMATION child{};
  std::fflush(nullptr);
  const BOOL started = CreateProcessA(program.c_str(), commandLine.data(), nullptr, nullptr,
                                      TRUE, 0, nullptr, nullptr, &startup, &child);
  CloseHandle(writeEnd);
  if (!started) {
    CloseHandle(readEnd);
    throw ToolError("cannot start " + program, 1);
  }
  ChildResult result;
  char buffer[4096];
  DWORD n = 0;
  while (ReadFile(readEnd, buffer, sizeof buffer, &n, nullptr) && n > 0)
    result.out.append(buffer, n);
  CloseHandle(readEnd);
  WaitForSingleObject(child.hProcess, INFINITE);
  DWORD status = 0;
  if (GetExitCodeProcess(child.hProcess, &status)) result.exitStatus = static_cast<int>(status);
  CloseHandle(child.hProcess);
  CloseHandle(child.hThread);
  return result;
}
#else
ChildResult runSelf(const std::vector<std::string>& args) {
  const std::string program = executableFolder() + toolFileName;
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);

  int pipeFds[2];
  if (pipe(pipeFds) != 0) throw ToolError("cannot create a pipe for " + program, 1);
  std::fflush(nullptr);
  const pid_t pid = fork();
  if (pid < 0) {
    close(pipeFds[0]);
    close(pipeFds[1]);
    throw ToolError("cannot start " + program, 1);
  }
  if (pid == 0) {
    dup2(pipeFds[1], 1);
    close(pipeFds[0]);
    close(pipeFds[1]);
    execv(program.c_str(), argv.data());
    _exit(127);
  }
  close(pipeFds[1]);
  ChildResult result;
  char buffer[4096];
  for (;;) {
    const ssize_t n = read(pipeFds[0], buffer, sizeof buffer);
    if (n > 0)
      result.out.append(buffer, static_cast<std::size_t>(n));
    else if (n == 0 || errno != EINTR)
      break;
  }
  close(pipeFds[0]);
  int status = 0;
  pid_t waited;
  do {
    waited = waitpid(pid, &status, 0);
  } while (waited < 0 && errno == EINTR);
  if (waited == pid && WIFEXITED(status)) result.exitStatus = WEXITSTATUS(status);
  return result;
}
#endif

}  // namespace vorn::tool
